// Shared pieces of the owner-drawn menu tests: the headless display, a
// memory canvas to draw items into, and the menu font's measurements.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>

namespace ownermenu::test {

void openDisplay();

// A 32-bit bitmap in a memory context, filled with one colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fillColour);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    // Whether any pixel of the rectangle differs from `colour`.
    bool anyOtherThan(const RECT& area, COLORREF colour) const;
    bool anyOf(const RECT& area, COLORREF colour) const;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// The width of a text in the menu font, as the menu measures it.
int menuTextWidth(const std::string& utf8);

} // namespace ownermenu::test
