/*
 * Runs the single registered application object through its life. AfxWinMain calls AfxWinInit,
 * which names the application after the executable and derives the profile path. It then calls
 * InitInstance and enters Run, whose loop alternates OnIdle with PumpMessage until WM_QUIT. The
 * free Afx functions read the registered object and fall back to module or thread-local state when
 * there is none. The profile calls read and write one INI file and create its folder on the first
 * write.
 */
#include "framework/CWinApp.h"

#include "framework/CDC.h"
#include "framework/CMenu.h"
#include "framework/CWnd.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/CommandLine.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Profile.h"

#include <cstdlib>
#include <vector>

namespace {

// A function-local static is initialized on first call, so global application objects can register
// in any construction order; the pointer is returned by reference so the constructor and
// destructor can set it.
CWinApp*& theApp()
{
    static CWinApp* app = nullptr;
    return app;
}

// The executable's file name without folder and extension.
std::string executableName()
{
    char path[4096] = {};
    std::string full;
    if (GetModuleFileNameA(nullptr, path, sizeof path) > 0)
        full = path;
    else if (__argc > 0 && __argv && __argv[0])
        full = __argv[0];
    // With no slash, npos plus one wraps to 0 and the whole string is kept; for example
    // "/usr/bin/app.bin" gives "app.bin", which then becomes "app".
    std::string name = full.substr(full.find_last_of('/') + 1);
    // A leading dot names a hidden file, not an extension.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config.
std::string configFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return config;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty this yields "/.config".
    return std::string(home && *home ? home : "") + "/.config";
}

bool isFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CWinApp::CWinApp(LPCSTR appName)
{
    if (appName)
        m_appName = appName;
    // The pointer points into m_appName's storage; initNames reassigns the string and then takes
    // the pointer again.
    m_pszAppName = appName ? m_appName.c_str() : nullptr;
    // Only the first application constructed registers, and the destructor unregisters only that
    // one.
    if (!theApp())
        theApp() = this;
}

CWinApp::~CWinApp()
{
    if (theApp() == this)
        theApp() = nullptr;
}

CWinApp* AfxGetApp()
{
    return theApp();
}

LPCSTR AfxGetAppName()
{
    return theApp() ? theApp()->m_pszAppName : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    if (theApp() && theApp()->m_hInstance)
        return theApp()->m_hInstance;
    return GetModuleHandleA(nullptr);
}

CWnd* AfxGetMainWnd()
{
    return theApp() ? theApp()->m_pMainWnd : nullptr;
}

void CWinApp::initNames()
{
    m_exeName = executableName();
    // A null name here means none was given to the constructor, so the executable name is used.
    if (!m_pszAppName)
        m_appName = m_exeName;
    // The pointers are taken only after the strings are assigned, since assignment can move their
    // storage.
    m_pszAppName = m_appName.c_str();
    m_pszExeName = m_exeName.c_str();
    // For example, an application "editor" with XDG_CONFIG_HOME unset and HOME=/home/u gets
    // /home/u/.config, then the fixed subfolder, then editor.ini.
    m_profileName = configFolder() + "/lumo/" + m_appName + ".ini";
    m_pszProfileName = m_profileName.c_str();
    std::vector<std::string> tail;
    for (int i = 1; i < __argc; ++i)
        tail.emplace_back(__argv[i]);
    // The arguments after the program name are joined into one string, and m_lpCmdLine points into
    // its writable storage.
    m_commandTail = lumo::CommandLine::join(tail);
    m_lpCmdLine = m_commandTail.data();
}

BOOL AfxWinInit(int argc, char** argv)
{
    SetProcessArguments(argc, argv);
    CWinApp* app = AfxGetApp();
    // Without a constructed application object nothing is named, and AfxWinMain returns -1.
    if (!app)
        return FALSE;
    app->m_hInstance = GetModuleHandleA(nullptr);
    app->initNames();
    return TRUE;
}

int AfxWinMain(int argc, char** argv)
{
    if (!AfxWinInit(argc, argv))
        return -1;
    CWinApp* app = AfxGetApp();
    // When InitInstance fails, a main window it already created is destroyed first; m_msgCur is
    // still zeroed, so the base ExitInstance returns 0.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

namespace {

// Where AfxPumpMessage keeps its message when there is no application object.
MSG& threadMessage()
{
    thread_local MSG message {};
    return message;
}

} // namespace

BOOL AfxPumpMessage()
{
    if (CWinApp* app = AfxGetApp())
        return app->PumpMessage();
    MSG& message = threadMessage();
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    // GetMessageA returns 0 for WM_QUIT and -1 on error; an error dispatches nothing but still
    // returns TRUE, so the caller keeps looping.
    if (got == 0)
        return FALSE;
    // A null stop lets the walk go up to the top-level ancestor.
    if (got > 0 && !CWnd::WalkPreTranslateTree(nullptr, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return TRUE;
}

const MSG* AfxGetCurrentMessage()
{
    // With an application, this is the message its PumpMessage stored, since AfxPumpMessage then
    // delegates to it.
    return AfxGetApp() ? &AfxGetApp()->m_msgCur : &threadMessage();
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // The code WM_QUIT carried, or 0 when no message loop ran.
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run()
{
    LONG idleCount = 0;
    for (;;) {
        MSG waiting;
        // OnIdle runs only while the queue is empty, with a count of 0, 1, 2 and so on. While it
        // returns TRUE, the loop keeps idling. Once it returns FALSE, PumpMessage blocks in
        // GetMessageA, and the count restarts at 0 after the next message.
        if (!PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idleCount++))
            continue;
        if (!PumpMessage())
            return ExitInstance();
        idleCount = 0;
    }
}

BOOL CWinApp::PumpMessage()
{
    const BOOL got = GetMessageA(&m_msgCur, nullptr, 0, 0);
    if (got == 0)
        return FALSE;
    if (got > 0 && !PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // The walk ends at the main window, so its owners and parents are not offered the message.
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, msg);
}

BOOL CWinApp::OnIdle(LONG)
{
    // Only the outermost loop idles, so no handler still holds a temporary.
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    // FALSE ends idling after one pass, until the next message arrives.
    return FALSE;
}

// -------------------------------------------------------------- resources

HICON CWinApp::LoadIcon(UINT id) const
{
    return LoadIcon(MAKEINTRESOURCEA(id));
}

HICON CWinApp::LoadIcon(LPCSTR name) const
{
    return ::LoadIconA(AfxGetInstanceHandle(), name);
}

HCURSOR CWinApp::LoadCursor(UINT id) const
{
    return ::LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id));
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const
{
    // A null instance selects the system's predefined cursors such as IDC_ARROW.
    return ::LoadCursorA(nullptr, name);
}

HICON CWinApp::LoadStandardIcon(LPCSTR name) const
{
    return ::LoadIconA(nullptr, name);
}

// ---------------------------------------------------------------- profile

bool CWinApp::ensureProfileFolder() const
{
    // The folder is the profile path up to its last slash.
    const std::string folder = m_profileName.substr(0, m_profileName.find_last_of('/'));
    // Each ancestor is created from the root down; the search starts at index 1 to skip the
    // leading slash. For /home/u/.config/x this checks /home, /home/u and /home/u/.config, and x
    // is made after the loop. Failures along the way are ignored, and only the final check decides
    // the result.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (!isFolder(folder.substr(0, slash)))
            CreateDirectoryA(folder.substr(0, slash).c_str(), nullptr);
    if (!isFolder(folder))
        CreateDirectoryA(folder.c_str(), nullptr);
    return isFolder(folder);
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    // Before AfxWinInit there is no profile path, so reads give the default and writes return
    // FALSE.
    if (!m_pszProfileName)
        return static_cast<UINT>(defaultValue);
    return GetPrivateProfileIntA(section, entry, defaultValue, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    if (!m_pszProfileName)
        return CString(defaultValue);
    // Grows the buffer until the value fits with room to spare.
    CString value;
    // The buffer doubles as 256, 512 and so on; a copy that fills size-1 characters may be
    // truncated, so the read is retried. For a 300-character value, 256 yields 255 copied, and 256
    // is not less than 256, so 512 is tried; 300 copied and 301 is less than 512, so the value is
    // returned.
    for (DWORD size = 256;; size *= 2) {
        const DWORD copied =
            GetPrivateProfileStringA(section, entry, defaultValue ? defaultValue : "", value.GetBuffer(static_cast<int>(size)), size, m_pszProfileName);
        value.ReleaseBuffer(static_cast<int>(copied));
        if (copied + 1 < size)
            return value;
    }
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    CString text;
    text.Format("%d", value);
    // The number is stored as decimal text, so the profile holds one format for both kinds of
    // entry.
    return WriteProfileString(section, entry, text);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    // The folder is created before the write because the INI writer does not create missing
    // folders.
    if (!m_pszProfileName || !ensureProfileFolder())
        return FALSE;
    return WritePrivateProfileStringA(section, entry, value, m_pszProfileName);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (int i = 1; i < __argc; ++i) {
        const char* argument = __argv[i];
        const bool flag = CCommandLineInfo::IsSwitch(argument);
        // A switch has its leading character stripped before parsing, and the last flag is set
        // only for the final argument.
        info.ParseParam(flag ? argument + 1 : argument, flag, i + 1 == __argc);
    }
}
