// Driving the headless display from tests: synthetic input, running the
// message loop until nothing is left to do, and snapshots.
//
// Input is queued like a device's: each event gets its window only when the
// queue takes it, so capture and focus set by earlier messages count. Input
// times come from a clock of the display that moves only with advanceTime,
// so double-click timing is exact.
#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Surface.h"
#include "platform/user/InputRouter.h"

#include <string>
#include <string_view>

namespace lumo::display {

class Headless {
public:
    using Button = InputRouter::Button;

    // Opens the headless display for this process (the calling thread
    // runs it); false when another display is already open.
    static bool open();
    static HeadlessDisplay& driver();

    static void mouseMove(int x, int y);
    static void mouseDown(Button button = Button::Left);
    static void mouseUp(Button button = Button::Left);
    static void click(int x, int y, Button button = Button::Left);
    static void doubleClick(int x, int y);
    // Presses at `from`, moves in steps to `to` and releases there.
    static void drag(POINT from, POINT to, int steps = 4);
    static void wheel(int delta);
    static void keyDown(UINT virtualKey);
    static void keyUp(UINT virtualKey);
    static void pressKey(UINT virtualKey);
    // Types the characters as key presses (shift where needed); UTF-8
    // characters beyond ASCII as a keyboard layout that has them would.
    static void typeText(std::string_view text);
    static void advanceTime(DWORD milliseconds);
    // Drops a text/uri-list at a screen point as a file manager would;
    // false when the window there takes no files now.
    static bool dropUris(POINT screen, const std::string& uriList);

    // Takes and dispatches messages (painting included) until none is left;
    // returns how many there were. Stops at WM_QUIT, leaving it queued.
    static int runUntilIdle();

    static gdi::Surface screen();
    // The pixel of the screen as COLORREF.
    static COLORREF screenPixel(int x, int y);
    // The window's pixels, frame included (its own part for a child).
    static gdi::Surface window(HWND window);
    static bool writeScreenPng(const std::string& path);
    static bool writeWindowPng(HWND window, const std::string& path);

private:
    static constexpr UINT PacketKey = 0xE7;
    static DWORD now();
};

} // namespace lumo::display
