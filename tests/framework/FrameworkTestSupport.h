// Helpers shared by the framework tests: temporary folders and a plain
// window class standing in for a platform control.
#pragma once

#include "platform/user/User.h"

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace lumo::test {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);

// A control of a class the framework knows nothing about: it records every
// message and answers WM_USER + 5 with 77 and everything else as the
// default procedure does.
struct StandInControl {
    static constexpr UINT Probe = WM_USER + 5;
    static constexpr LRESULT ProbeAnswer = 77;
    static LPCSTR className();
    static WNDPROC procedure();
    // Messages the control's own procedure saw, of any stand-in control.
    static std::vector<UINT>& seen();
};

// A window with no parent that needs no display.
HWND createMessageOnlyWindow(LPCSTR className);
HWND createChild(LPCSTR className, HWND parent, int id);

} // namespace lumo::test
