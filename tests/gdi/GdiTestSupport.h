// A memory context over a 32-bit bitmap, for tests that look at pixels.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace lumo::gdi::test {

class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255))
        : m_width(width), m_height(height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_bitmap = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        fill(background);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void fill(COLORREF c)
    {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, m_width, m_height};
        FillRect(m_dc, &r, b);
        DeleteObject(b);
    }
    // Reads the surface directly, so clipping and origins do not hide pixels.
    COLORREF at(int x, int y) const
    {
        return colorFromPixel(DeviceContext::fromHandle(m_dc)->surface().pixel(x, y));
    }
    const Surface& surface() const { return DeviceContext::fromHandle(m_dc)->surface(); }
    // The pixels of the canvas as rows of characters: a legend maps colours.
    int count(COLORREF c, RECT area) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += at(x, y) == c;
        return n;
    }
    int count(COLORREF c) const { return count(c, {0, 0, m_width, m_height}); }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace lumo::gdi::test
