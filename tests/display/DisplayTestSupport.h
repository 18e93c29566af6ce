// A headless desktop for display tests: a probe window class that logs
// what it receives and paints its client area in the colour kept in its
// user data, and a fixture that cleans up after each test.
#pragma once

#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lumo::test {

// One message as probeProc received it, appended to messageLog in arrival order.
struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    RECT paint; // rcPaint for WM_PAINT
};

// A function-local static, so every window and every test in the process shares one log; the
// fixture clears it in both SetUp and TearDown.
inline std::vector<Logged>& messageLog()
{
    static std::vector<Logged> log;
    return log;
}

// WM_PAINT is logged after painting so that the entry carries rcPaint. Other messages are logged
// before DefWindowProcA, so any message DefWindowProcA sends from inside comes after this one.
inline LRESULT CALLBACK probeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Logged entry {window, message, wParam, lParam, {}};
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        entry.paint = ps.rcPaint;
        // User data 0 means no fill, so black cannot be asked for; RGB(200, 10, 10) fills the
        // whole client area, not just the update rectangle.
        if (const auto color = GetWindowLongA(window, GWL_USERDATA)) {
            HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color));
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &ps);
        messageLog().push_back(entry);
        // WM_PAINT is answered here and never reaches DefWindowProcA.
        return 0;
    }
    messageLog().push_back(entry);
    return DefWindowProcA(window, message, wParam, lParam);
}

class DisplayTest : public ::testing::Test {
protected:
    // Runs once per suite: it opens the headless display and registers three probe classes that
    // differ only in class style and cursor.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(display::Headless::open());
        registerProbe("Probe", 0, nullptr);
        registerProbe("ProbeDbl", CS_DBLCLKS, nullptr);
        registerProbe("ProbeHand", 0, LoadCursorA(nullptr, IDC_HAND));
    }

    static void registerProbe(const char* name, UINT style, HCURSOR cursor)
    {
        WNDCLASSA cls {};
        cls.style = style;
        cls.lpfnWndProc = probeProc;
        cls.hCursor = cursor;
        // A system colour index plus one is the Win32 way to name a system colour as a class
        // brush.
        cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
        cls.lpszClassName = name;
        RegisterClassA(&cls);
    }

    void SetUp() override
    {
        // The pointer rests on the empty desktop between tests.
        display::Headless::mouseMove(1010, 750);
        display::Headless::advanceTime(5000);
        // Delivers whatever the pointer move caused before the log is cleared, so none of it shows
        // up in the test's log.
        display::Headless::runUntilIdle();
        messageLog().clear();
    }

    void TearDown() override
    {
        // Releases capture in case a test ended in the middle of a drag.
        ReleaseCapture();
        // Later windows (children, owned popups) are destroyed first; IsWindow skips handles that
        // are already gone with their parent or were destroyed by the test.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsWindow(*it))
                DestroyWindow(*it);
        display::Headless::runUntilIdle();
        messageLog().clear();
    }

    HWND topLevel(int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW, const char* cls = "Probe",
                  const char* title = "Probe")
    {
        // No parent, so the window is top-level; the default style lacks WS_VISIBLE, so show() is
        // needed before any pixel or hit check.
        HWND window = CreateWindowExA(0, cls, title, style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
        made_.push_back(window);
        return window;
    }

    HWND child(HWND parent, int x, int y, int w, int h, DWORD style = 0, const char* cls = "Probe", int id = 0)
    {
        // The id travels in the menu slot as the child's control ID, which GetDlgItem and
        // GetDlgCtrlID read back.
        HWND window = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                      reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
        made_.push_back(window);
        return window;
    }

    static void show(HWND window)
    {
        ShowWindow(window, SW_SHOW);
        // Runs until idle so painting has finished before anyone reads pixels.
        display::Headless::runUntilIdle();
    }

    static std::vector<Logged> taken(HWND window, UINT message)
    {
        std::vector<Logged> out;
        for (const auto& e : messageLog())
            if (e.window == window && e.message == message)
                out.push_back(e);
        return out;
    }

    // Keeps only the listed messages, in the order they arrived, so tests can check their
    // sequence.
    static std::vector<UINT> messagesOf(HWND window, std::initializer_list<UINT> interesting)
    {
        std::vector<UINT> out;
        for (const auto& e : messageLog())
            if (e.window == window && std::find(interesting.begin(), interesting.end(), e.message) != interesting.end())
                out.push_back(e.message);
        return out;
    }

    static POINT screenOf(HWND window, int x, int y)
    {
        POINT p {x, y};
        ClientToScreen(window, &p);
        return p;
    }

    // Every window created through the helpers; tests push windows they create directly so
    // TearDown destroys them as well.
    std::vector<HWND> made_;
};

} // namespace lumo::test
