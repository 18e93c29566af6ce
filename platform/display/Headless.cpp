/*
 * Drives the headless display from tests. Each input helper stamps its event with a clock that
 * only tests move and hands it to the InputRouter, which queues it like device input. Compound
 * gestures such as click, drag and typeText are built from the single-event calls in order. open()
 * installs a HeadlessDisplay in the Desktop, and the calls that read the screen, run the loop or
 * drop files call it first, so they work without a separate setup. Snapshots come from the
 * Desktop's composed screen or a window's surface and can be written as PNG.
 */
#include "platform/display/Headless.h"

#include "platform/display/Desktop.h"
#include "platform/display/FileDrop.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PngCodec.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Keyboard.h"
#include "platform/user/WindowGeometry.h"

#include <atomic>
#include <cstring>

namespace lumo::display {

namespace {

// The input clock: starts at the tick count when first read and moves only
// when a test says so.
std::atomic<DWORD>& clock()
{
    // Set once, on the first call, from the real tick count; after that only advanceTime changes
    // it.
    static std::atomic<DWORD> ticks {GetTickCount()};
    return ticks;
}

} // namespace

bool Headless::open()
{
    if (Desktop::open(std::make_unique<HeadlessDisplay>()))
        return true;
    // Opening fails when a display is already in place. That still counts as success when that
    // display is the headless one, so repeated opens are harmless.
    return std::strcmp(Desktop::instance().driver().name(), "headless") == 0;
}

HeadlessDisplay& Headless::driver()
{
    // Opens on demand, so a test may ask for the driver before anything else.
    open();
    return static_cast<HeadlessDisplay&>(Desktop::instance().driver());
}

DWORD Headless::now()
{
    return clock().load();
}

void Headless::advanceTime(DWORD milliseconds)
{
    clock() += milliseconds;
}

void Headless::mouseMove(int x, int y)
{
    InputRouter::instance().injectMouseMove(POINT {x, y}, now());
}

void Headless::mouseDown(Button button)
{
    InputRouter::instance().injectButton(button, true, now());
}

void Headless::mouseUp(Button button)
{
    InputRouter::instance().injectButton(button, false, now());
}

void Headless::click(int x, int y, Button button)
{
    // Press and release share one time stamp, since the clock does not move between them.
    mouseMove(x, y);
    mouseDown(button);
    mouseUp(button);
}

void Headless::doubleClick(int x, int y)
{
    // Both clicks carry the same clock time, so the second always falls within the double-click
    // interval.
    click(x, y);
    click(x, y);
}

void Headless::drag(POINT from, POINT to, int steps)
{
    mouseMove(from.x, from.y);
    mouseDown();
    // A step count under one is treated as one, so the pointer always reaches `to` before the
    // release. From (0,0) to (10,0) in 4 steps the moves go to x 2, 5, 7 and 10, by integer
    // division.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        mouseMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    mouseUp();
}

void Headless::wheel(int delta)
{
    InputRouter::instance().injectWheel(delta, now());
}

void Headless::keyDown(UINT key)
{
    InputRouter::instance().injectKey(key, true, now());
}

void Headless::keyUp(UINT key)
{
    InputRouter::instance().injectKey(key, false, now());
}

void Headless::pressKey(UINT key)
{
    keyDown(key);
    keyUp(key);
}

void Headless::typeText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        UINT key = 0;
        bool shift = false;
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Characters no US key types arrive as a layout would send them:
            // a key press that carries its text.
            std::size_t end = i + 1;
            // Continuation bytes have 10 as their top bits, so this takes one whole UTF-8
            // sequence; for "é" the packet carries both of its bytes.
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            InputRouter::instance().injectKey(PacketKey, true, now(), std::string(text.substr(i, end - i)));
            InputRouter::instance().injectKey(PacketKey, false, now());
            // The loop's ++i then lands on the first byte after the sequence.
            i = end - 1;
            continue;
        }
        // ASCII characters that the keyboard table has no key for are skipped silently.
        if (!Keyboard::keyFor(c, key, shift))
            continue;
        // Shift is held around this single key press only.
        if (shift)
            keyDown(VK_SHIFT);
        pressKey(key);
        if (shift)
            keyUp(VK_SHIFT);
    }
}

bool Headless::dropUris(POINT screen, const std::string& uriList)
{
    open();
    int area = HTNOWHERE;
    // The drop goes to the top-level window of whatever is under the point; if nothing is there,
    // no drop happens.
    auto window = WindowGeometry::live(WindowGeometry::hitTest(screen, &area));
    auto top = window ? WindowGeometry::root(window) : nullptr;
    return top && FileDrop::deliver(top->handle, screen, uriList);
}

int Headless::runUntilIdle()
{
    open();
    int count = 0;
    MSG msg;
    // Peeks before removing, so a WM_QUIT stays queued for the caller's own loop.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

gdi::Surface Headless::screen()
{
    open();
    return Desktop::instance().composeScreen();
}

COLORREF Headless::screenPixel(int x, int y)
{
    const auto s = screen();
    return s.contains(x, y) ? gdi::colorFromPixel(s.pixel(x, y)) : CLR_INVALID;
}

gdi::Surface Headless::window(HWND handle)
{
    // This does not call open(); an unknown handle gives an empty surface.
    auto window = WindowTable::instance().find(handle);
    if (!window)
        return gdi::Surface();
    POINT offset {0, 0};
    // surfaceOf sets `offset` to where the window's pixels start in the returned surface, and the
    // window's own rectangle is copied out from there.
    auto surface = Desktop::instance().surfaceOf(*window, offset);
    if (!surface)
        return gdi::Surface();
    const int width = window->rect.right - window->rect.left, height = window->rect.bottom - window->rect.top;
    gdi::Surface out(width, height);
    // Pixels that fall outside the source surface keep the new surface's initial value instead of
    // being read.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surface->contains(offset.x + x, offset.y + y))
                out.setPixel(x, y, surface->pixel(offset.x + x, offset.y + y));
    return out;
}

bool Headless::writeScreenPng(const std::string& path)
{
    return gdi::PngCodec::writeFile(path, screen());
}

bool Headless::writeWindowPng(HWND handle, const std::string& path)
{
    const auto pixels = window(handle);
    // An empty snapshot, from an unknown window or one with no surface, writes no file.
    return !pixels.isEmpty() && gdi::PngCodec::writeFile(path, pixels);
}

} // namespace lumo::display
