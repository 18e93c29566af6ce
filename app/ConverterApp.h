// The application object: prepares the process (skin, Tip of the Day), runs
// the main window modally and ends the program when it closes.
#pragma once

#include "app/TerminationSignals.h"
#include "framework/CWinApp.h"

#include <memory>

class ConverterApp : public CWinApp {
public:
    ConverterApp();
    ~ConverterApp() override;

    BOOL InitInstance() override;
    // The process's exit status: 0 after a close, 1 when it could not start.
    int ExitInstance() override;

private:
    // A desktop program started where there is no display says so and
    // ends, instead of running unseen.
    bool displayAvailable() const;
    void showTipAtStartup();

    std::unique_ptr<TerminationSignals> signals_;
    int exitCode_ = 0;
};
