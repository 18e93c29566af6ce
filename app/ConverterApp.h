// The application object: prepares the process (skin, Tip of the Day), runs
// the main window modally and ends the program when it closes.
#pragma once

#include "framework/CWinApp.h"

class ConverterApp : public CWinApp {
public:
    ConverterApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    void showTipAtStartup();
};
