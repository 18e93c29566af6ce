// The X11 display under Xvfb: a framed window appears with the same caption
// pixels as headless, and a click sent through the server reaches it.
#include "platform/display/Desktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/support/MessagePump.h"
#include "tests/support/XvfbServer.h"

// gtest first: Xlib's macros (None, Bool, ...) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int g_clicks = 0;
std::string g_typed;

LRESULT CALLBACK smokeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        ++g_clicks;
    if (message == WM_CHAR)
        g_typed += static_cast<char>(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

void sendKey(Display* display, ::Window target, KeySym symbol)
{
    XEvent event {};
    event.xkey.type = KeyPress;
    event.xkey.display = display;
    event.xkey.window = target;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, symbol);
    event.xkey.same_screen = True;
    XSendEvent(display, target, False, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    XSendEvent(display, target, False, KeyReleaseMask, &event);
}

COLORREF rootPixel(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return CLR_INVALID;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

TEST(DisplayX11, FramedWindowShowsAndTakesAClick)
{
    if (!lumo::test::XvfbServer::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    lumo::test::XvfbServer server("800x600x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("LUMO_DISPLAY");
    WNDCLASSA cls {};
    cls.lpfnWndProc = smokeProc;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    cls.lpszClassName = "Smoke";
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, "Smoke", "Smoke", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    // The first window opened the display the environment names.
    ASSERT_NE(lumo::display::Desktop::ifOpen(), nullptr);
    auto& desktop = *lumo::display::Desktop::ifOpen();
    ASSERT_STREQ(desktop.driver().name(), "x11");
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    lumo::test::pumpMessagesFor(300);
    desktop.driver().flush();

    Display* probe = XOpenDisplay(server.display().c_str());
    ASSERT_TRUE(probe);
    // Our frame, not a window manager's: the caption colour right inside the border.
    EXPECT_EQ(rootPixel(probe, 104, 85), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(rootPixel(probe, 100, 80), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(rootPixel(probe, 200, 150), GetSysColor(COLOR_WINDOW));

    // A press sent through the server arrives as WM_LBUTTONDOWN.
    ::Window child = 0;
    int wx = 0, wy = 0;
    ::Window target = 0;
    // The X window under the point is ours.
    XTranslateCoordinates(probe, DefaultRootWindow(probe), DefaultRootWindow(probe), 200, 150, &wx, &wy, &child);
    target = child;
    ASSERT_NE(target, 0u);
    XEvent event {};
    event.xbutton.type = ButtonPress;
    event.xbutton.window = target;
    event.xbutton.root = DefaultRootWindow(probe);
    event.xbutton.x = 100;
    event.xbutton.y = 70;
    event.xbutton.x_root = 200;
    event.xbutton.y_root = 150;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    event.xbutton.time = CurrentTime;
    XSendEvent(probe, target, False, ButtonPressMask, &event);
    event.xbutton.type = ButtonRelease;
    XSendEvent(probe, target, False, ButtonReleaseMask, &event);
    XFlush(probe);
    lumo::test::pumpMessagesFor(300);
    EXPECT_EQ(g_clicks, 1);

    // Keys sent through the server type characters into the focus window.
    SetFocus(window);
    sendKey(probe, target, XStringToKeysym("o"));
    sendKey(probe, target, XStringToKeysym("k"));
    XFlush(probe);
    lumo::test::pumpMessagesFor(300);
    EXPECT_EQ(g_typed, "ok");

    // The X window carries the title for the desktop's task list.
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(probe, target, &name));
    EXPECT_STREQ(name, "Smoke");
    XFree(name);

    // Moved by someone else (as a window manager would): the window follows.
    XMoveWindow(probe, target, 300, 200);
    XFlush(probe);
    RECT moved {};
    for (int i = 0; i < 50 && moved.left != 300; ++i) {
        lumo::test::pumpMessagesFor(20);
        GetWindowRect(window, &moved);
    }
    EXPECT_EQ(moved.left, 300);
    EXPECT_EQ(moved.top, 200);
    EXPECT_EQ(moved.right - moved.left, 300);
    desktop.driver().flush();
    EXPECT_EQ(rootPixel(probe, 304, 205), GetSysColor(COLOR_ACTIVECAPTION));

    // Hiding unmaps: the desktop shows through.
    ShowWindow(window, SW_HIDE);
    lumo::test::pumpMessagesFor(100);
    desktop.driver().flush();
    EXPECT_NE(rootPixel(probe, 304, 205), GetSysColor(COLOR_ACTIVECAPTION));
    XCloseDisplay(probe);
    DestroyWindow(window);
}

} // namespace
