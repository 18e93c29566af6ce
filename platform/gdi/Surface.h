// A rectangle of 32-bit pixels (0xAARRGGBB, rows top-down) that device
// contexts draw into. It either owns its memory or wraps memory that a
// display shares with the windowing system.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <vector>

namespace lumo::gdi {

// COLORREF keeps red in the low byte; pixels keep blue there.
inline std::uint32_t pixelFromColor(COLORREF c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF colorFromPixel(std::uint32_t p)
{
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, std::uint32_t fill = 0xFF000000u);
    // Owned pixels kept bottom row first in memory, as bottom-up DIB
    // sections lay them out; rows are still addressed top-down.
    static Surface bottomUp(int width, int height, std::uint32_t fill);
    // Wraps foreign memory; the caller keeps it alive while the surface lives.
    static Surface wrap(std::uint32_t* pixels, int width, int height, int stridePixels);

    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface clone() const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    RECT bounds() const { return {0, 0, m_width, m_height}; }

    std::uint32_t* row(int y) { return m_data + static_cast<std::ptrdiff_t>(y) * m_stride; }
    const std::uint32_t* row(int y) const { return m_data + static_cast<std::ptrdiff_t>(y) * m_stride; }
    // The top row; rows follow at `stride` pixels, which is negative for
    // bottom-up surfaces.
    std::uint32_t* data() { return m_data; }
    const std::uint32_t* data() const { return m_data; }
    // The lowest address of the pixels, as DIB section callers see them.
    std::uint32_t* memory() { return m_stride < 0 ? row(m_height - 1) : m_data; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, std::uint32_t p) { row(y)[x] = p; }
    void fill(std::uint32_t p);

private:
    std::vector<std::uint32_t> m_owned;
    std::ptrdiff_t m_offset = 0; // of the top row within m_owned
    std::uint32_t* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
};

} // namespace lumo::gdi
