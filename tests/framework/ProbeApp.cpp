// A program on the framework for the application tests: reports what the
// framework made of its name, profile and command line, then ends the way
// LUMO_PROBE_MODE asks ("fail": InitInstance returns FALSE; "run": the
// message loop runs until a posted quit). Its main() is the framework's.
#include "framework/CWinApp.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class ProbeApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CCommandLineInfo info;
        ParseCommandLine(info);
        std::printf("name=%s\nexe=%s\nprofile=%s\nsplash=%d\nembedded=%d\nautomated=%d\nfile=%s\nglobal=%s\n",
                    m_pszAppName, m_pszExeName, m_pszProfileName, info.m_bShowSplash, info.m_bRunEmbedded,
                    info.m_bRunAutomated, static_cast<const char*>(info.m_strFileName), AfxGetAppName());
        WriteProfileInt("Tip", "StartUp", 1);
        const char* mode = std::getenv("LUMO_PROBE_MODE");
        if (mode && std::strcmp(mode, "run") == 0) {
            PostQuitMessage(3);
            return TRUE;
        }
        return FALSE;
    }

    int ExitInstance() override
    {
        std::printf("exit\n");
        return CWinApp::ExitInstance() + 40;
    }
};

ProbeApp theApp;

} // namespace
