/*
 * Drives the headless display for the hover tests. openDisplay opens it and registers the controls
 * and artwork once per process. pump drains the queue through the framework's preview tree.
 * clientPixel reads from a composed screen image that is kept until the next pump. pumpUntil
 * repeats pump with 10 ms sleeps so timers get real time to fire.
 */
#include "HoverTestSupport.h"

#include "framework/CWnd.h"
#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"
#include "platform/user/User.h"
#include "res/ConverterResources.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

namespace lumo::test {

void openDisplay()
{
    // The lambda runs once, and its result is kept. A failed open is remembered, so every later
    // call throws as well.
    static const bool opened = [] {
        if (!display::Headless::open())
            return false;
        InitCommonControls();
        RegisterConverterResources();
        return true;
    }();
    if (!opened)
        throw std::runtime_error("no headless display");
}

namespace {

// The composed screen, taken once per look: composing it is dear.
std::optional<gdi::Surface>& screenShot()
{
    static std::optional<gdi::Surface> shot;
    return shot;
}

} // namespace

void pump()
{
    // Drops the cached shot, so clientPixel composes afresh and sees what the dispatched messages
    // drew.
    screenShot().reset();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message that the preview tree takes is neither translated nor dispatched.
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool pumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        pump();
        if (condition())
            return true;
        // The condition is tested before the deadline, so one that holds at the last pump still
        // counts. A limit of 0 ms still pumps once.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

POINT screenPoint(HWND window, int x, int y)
{
    POINT p {x, y};
    ClientToScreen(window, &p);
    return p;
}

COLORREF clientPixel(HWND window, int x, int y)
{
    const POINT p = screenPoint(window, x, y);
    if (!screenShot())
        screenShot() = display::Headless::screen();
    // A point that falls off the composed screen gives CLR_INVALID instead of a colour.
    return screenShot()->contains(p.x, p.y) ? gdi::colorFromPixel(screenShot()->pixel(p.x, p.y)) : CLR_INVALID;
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace lumo::test
