// The help viewer, bound on first use: the module registered for the help
// viewer's class, or else the one found by name, and its entry point
// export 14. Once binding has failed it is never tried again, and every
// call returns none.
#pragma once

#include "platform/base/Types.h"

#define HH_DISPLAY_TOPIC 0x0000

class HtmlHelpBinding {
public:
    // The viewer's window, or none (also when the viewer cannot be reached).
    HWND call(HWND owner, LPCSTR file, UINT command, DWORD_PTR data);

    bool failed() const { return failed_; }
    HMODULE module() const { return module_; }

    // The process's binding, made at most once and never released.
    static HtmlHelpBinding& process();

private:
    using Entry = HWND (*)(HWND owner, LPCSTR file, UINT command, DWORD_PTR data);

    void loadModule();

    HMODULE module_ = nullptr;
    Entry entry_ = nullptr;
    bool failed_ = false;
};

// The help viewer's entry point through the process's binding.
HWND HtmlHelpA(HWND owner, LPCSTR file, UINT command, DWORD_PTR data);

// Opens the overview topic of the help file beside the program. Nothing is
// reported when the viewer cannot be reached.
void ShowHelpContent();
