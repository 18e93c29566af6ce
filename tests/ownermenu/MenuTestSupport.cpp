/*
 * Helpers for the owner-drawn menu tests. openDisplay opens the headless display once per process
 * and ignores failure. Canvas owns a memory context with a 32-bit bitmap selected into it, and
 * undoes the selection and frees both on destruction. menuTextWidth measures text in the system's
 * menu font.
 */
#include "MenuTestSupport.h"

#include "platform/display/Headless.h"

namespace ownermenu::test {

void openDisplay()
{
    // The result is not checked here, and a failed open is not retried.
    static const bool opened = lumo::display::Headless::open();
    (void)opened;
}

Canvas::Canvas(int width, int height, COLORREF fillColour)
    : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(width, height, 1, 32, nullptr)),
      old_(SelectObject(dc_, bitmap_))
{
    RECT all {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fillColour);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

Canvas::~Canvas()
{
    // Puts the old bitmap back before deleting ours, because a bitmap still selected into a
    // context should not be deleted.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

bool Canvas::anyOtherThan(const RECT& area, COLORREF colour) const
{
    // Stops at the first pixel that differs. An empty rectangle gives false.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (at(x, y) != colour)
                return true;
    return false;
}

bool Canvas::anyOf(const RECT& area, COLORREF colour) const
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (at(x, y) == colour)
                return true;
    return false;
}

int menuTextWidth(const std::string& utf8)
{
    HDC dc = GetDC(GetDesktopWindow());
    NONCLIENTMETRICSA metrics {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Uses the menu font from the non-client metrics, the font the tests expect menus to use. Its
    // length is the string's byte count.
    HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size {0, 0};
    GetTextExtentPoint32A(dc, utf8.c_str(), static_cast<int>(utf8.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(GetDesktopWindow(), dc);
    return size.cx;
}

} // namespace ownermenu::test
