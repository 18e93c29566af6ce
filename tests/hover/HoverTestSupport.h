// The headless display for the tool button and Tip of the Day tests: a
// message pump that gives every window its preview as the framework's own
// loop does, pixel helpers in client coordinates, and temporary folders.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <string>

#include "tests/support/TempFolder.h"

namespace lumo::test {

// Opens the display and registers the program's artwork, once.
void openDisplay();

// Takes and dispatches what is queued, each message offered to the
// framework's preview first.
void pump();
// Pumps (in real time, as timers run) until the condition holds; false
// after a few seconds.
bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 5000);

// The screen pixel at a point of the window's client area, as the screen
// stood after the last pump.
COLORREF clientPixel(HWND window, int x, int y);
POINT screenPoint(HWND window, int x, int y);

void writeFile(const std::string& path, const std::string& text);

} // namespace lumo::test
