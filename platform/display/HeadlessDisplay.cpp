/*
 * Keeps in memory what the headless display must remember: the screen size from the environment,
 * and whether each window is minimized. That state is keyed by handle and lasts from show or hide
 * until destroy.
 */
#include "platform/display/HeadlessDisplay.h"

#include <cstdio>
#include <cstdlib>

namespace lumo::display {

HeadlessDisplay::HeadlessDisplay()
{
    int width = 0, height = 0;
    // "800x600" makes the screen 800 by 600. A value that does not parse, or a side outside 1 to
    // 16384, leaves the default size.
    if (const char* size = std::getenv("LUMO_SCREEN"); size && std::sscanf(size, "%dx%d", &width, &height) == 2 &&
                                                       width > 0 && height > 0 && width <= 16384 && height <= 16384)
        screen_ = SIZE {width, height};
}

std::shared_ptr<gdi::Surface> HeadlessDisplay::createSurface(HWND, SIZE size)
{
    return std::make_shared<gdi::Surface>(size.cx, size.cy);
}

void HeadlessDisplay::showWindow(HWND window, const RECT&, DWORD, DWORD)
{
    minimized_[window] = false;
}

void HeadlessDisplay::hideWindow(HWND window, bool minimized)
{
    minimized_[window] = minimized;
}

void HeadlessDisplay::destroyWindow(HWND window)
{
    minimized_.erase(window);
}

bool HeadlessDisplay::isMinimized(HWND window) const
{
    auto it = minimized_.find(window);
    // A window that was never shown or hidden counts as not minimized.
    return it != minimized_.end() && it->second;
}

} // namespace lumo::display
