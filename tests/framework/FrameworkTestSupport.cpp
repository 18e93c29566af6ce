#include "FrameworkTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumo::test {

std::string readFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // The temporary stream writes the text and closes the file at the end of this statement.
    std::ofstream(path, std::ios::binary) << text;
}

bool fileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

namespace {

LRESULT standInProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message is recorded before it is answered, so the probe shows up in seen() too.
    StandInControl::seen().push_back(message);
    if (message == StandInControl::Probe)
        return StandInControl::ProbeAnswer;
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

LPCSTR StandInControl::className()
{
    // The lambda runs only on the first call, so the class is registered once. Every call returns
    // the same string literal, which lives as long as the program.
    static const char* name = [] {
        WNDCLASSEXA info {};
        info.cbSize = sizeof info;
        info.lpfnWndProc = &standInProcedure;
        info.lpszClassName = "FrameworkTestStandIn";
        RegisterClassExA(&info);
        return "FrameworkTestStandIn";
    }();
    return name;
}

WNDPROC StandInControl::procedure()
{
    return &standInProcedure;
}

std::vector<UINT>& StandInControl::seen()
{
    static std::vector<UINT> messages;
    return messages;
}

HWND createMessageOnlyWindow(LPCSTR className)
{
    // With HWND_MESSAGE as parent, the window only receives messages and is never shown.
    return CreateWindowExA(0, className, "", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

HWND createChild(LPCSTR className, HWND parent, int id)
{
    // A child window's id travels in the menu-handle argument, so the int is widened and cast to
    // HMENU.
    return CreateWindowExA(0, className, "child", WS_CHILD, 0, 0, 50, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

} // namespace lumo::test
