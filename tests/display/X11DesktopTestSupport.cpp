/*
 * Brings up one Xvfb server with openbox for the whole test program and gives tests ways to drive
 * and inspect it. SetUp records the environment in instance before anything else, so
 * LUMO_REQUIRE_X11_DESKTOP can read it even when setup stops early; only missing tools set
 * skipReason, while a server or window manager that fails to start leaves probe null and makes the
 * tests fail instead. pump runs our message loop, the property readers and clientNamed see the
 * desktop through probe as another program would, and typeKey and clickAt inject input through
 * XTEST.
 */
#include "X11DesktopTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>

namespace lumo::test {

X11DesktopEnvironment* X11DesktopEnvironment::instance = nullptr;

void X11DesktopEnvironment::SetUp()
{
    instance = this;
    if (!XvfbServer::installed() || !WindowManagerProcess::installed()) {
        skipReason = "Xvfb or openbox is not installed";
        return;
    }
    server = std::make_unique<XvfbServer>("1024x768x24");
    if (server->display().empty())
        return;
    manager = std::make_unique<WindowManagerProcess>(server->display());
    if (!manager->running())
        return;
    // Our library's first window opens the display DISPLAY names, so it must point at this server
    // before any test creates one.
    setenv("DISPLAY", server->display().c_str(), 1);
    unsetenv("LUMO_DISPLAY");
    probe = XOpenDisplay(server->display().c_str());
}

void X11DesktopEnvironment::TearDown()
{
    // The probe connection closes before the window manager and the server are released.
    if (probe)
        XCloseDisplay(probe);
    probe = nullptr;
    manager.reset();
    server.reset();
}

void pump(int milliseconds)
{
    // pump(0) or less returns without dispatching anything.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG msg;
    while (std::chrono::steady_clock::now() < end) {
        // Waits at most 10 ms for input, then drains every queued message, so the deadline is
        // overshot by little more than one dispatch round.
        MsgWaitForInput(10);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

std::vector<unsigned long> longProperty(Display* display, ::Window window, const char* name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // Asks for up to 1 << 20 items of 32 bits; Xlib hands format-32 data back as longs, which is
    // why the items are read as unsigned long. Any other format, or a missing property, yields an
    // empty vector.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        out.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return out;
}

std::string stringProperty(Display* display, ::Window window, const char* name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string out;
    // Reads up to 1 << 16 four-byte units; only 8-bit data is copied, so a missing or differently
    // formatted property yields an empty string.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 8)
        out.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return out;
}

::Window clientNamed(Display* display, const std::string& title)
{
    // _NET_CLIENT_LIST is kept by the window manager, so only windows it manages are found, and
    // the first with a matching WM_NAME wins.
    for (unsigned long window : longProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST")) {
        char* name = nullptr;
        const bool match = XFetchName(display, window, &name) && name && title == name;
        if (name)
            XFree(name);
        if (match)
            return window;
    }
    return 0;
}

void typeKey(Display* display, KeySym symbol, bool shift)
{
    // Keycodes come from the server's current mapping, so a layout switched by setxkbmap changes
    // which key a symbol resolves to; a symbol with no key gives code 0.
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    XFlush(display);
}

void clickAt(Display* display, int x, int y)
{
    // Screen -1 moves the pointer on the current screen to root coordinates before button 1 goes
    // down and up.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

} // namespace lumo::test
