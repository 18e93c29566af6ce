// The application object. The program defines exactly one, as a global;
// AfxWinMain finds it, names it after the executable, and runs it.
#pragma once

#include "framework/CCmdTarget.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CString.h"
// Gdi.h maps LoadIcon and LoadCursor to their A names; the members below
// must see the same mapping in every file.
#include "platform/gdi/Gdi.h"

#include <string>

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // Without a name the application is called after its executable file,
    // without the extension.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    // FALSE ends the program without entering the message loop.
    virtual BOOL InitInstance();
    // The program's exit code.
    virtual int ExitInstance();
    // The message loop; ends with WM_QUIT and returns ExitInstance().
    virtual int Run();
    // Takes and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Offers a message to the windows from its target up to the main window.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Runs when the queue is empty; TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG count);

    // The application profile: an INI file of this application in the
    // user's configuration folder. Missing values read as the default.
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    // Creates the file and its folder when needed.
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    UINT GetProfileIntA(LPCSTR section, LPCSTR entry, int defaultValue)
    {
        return GetProfileInt(section, entry, defaultValue);
    }
    CString GetProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr)
    {
        return GetProfileString(section, entry, defaultValue);
    }
    BOOL WriteProfileIntA(LPCSTR section, LPCSTR entry, int value) { return WriteProfileInt(section, entry, value); }
    BOOL WriteProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR value)
    {
        return WriteProfileString(section, entry, value);
    }

    // Icons and cursors of the program's resources, or the system's own.
    HICON LoadIcon(UINT id) const;
    HICON LoadIcon(LPCSTR name) const;
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadStandardCursor(LPCSTR name) const;
    HICON LoadStandardIcon(LPCSTR name) const;

    // Runs the parser over the process's arguments after the program name.
    void ParseCommandLine(CCommandLineInfo& info);

    // The platform draws every control in the look of its style painter,
    // so there is no three-dimensional control library to switch on.
    BOOL Enable3dControls() { return TRUE; }

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    // The full path of the profile file.
    LPCSTR m_pszProfileName = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 1;
    MSG m_msgCur {};

private:
    friend BOOL AfxWinInit(int argc, char** argv);
    void initNames();
    bool ensureProfileFolder() const;

    std::string m_appName;
    std::string m_exeName;
    std::string m_profileName;
    std::string m_commandTail;
};

// The one application object, or null before it is constructed.
CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
CWnd* AfxGetMainWnd();
// Takes and dispatches one message the way the application's loop does
// (through PreTranslateMessage); FALSE on WM_QUIT.
BOOL AfxPumpMessage();
// The message the last AfxPumpMessage took.
const MSG* AfxGetCurrentMessage();
// Sets the process's arguments, the application's names and profile path.
BOOL AfxWinInit(int argc, char** argv);
// The program's body: AfxWinInit, InitInstance, then the message loop; when
// InitInstance fails, ExitInstance straight away. Returns the exit code.
int AfxWinMain(int argc, char** argv);
// ActiveX controls cannot be hosted here and the converter hosts none, so
// switching on control-container support has nothing to do.
inline void AfxEnableControlContainer() {}
