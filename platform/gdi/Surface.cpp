/*
 * Builds, moves, copies and fills pixel surfaces. An owned surface keeps its pixels in m_owned,
 * with m_data pointing at the top row (m_offset elements in) and m_stride as the signed step from
 * one row to the next. A wrapped surface points at outside memory and leaves m_owned empty.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cstring>

namespace lumo::gdi {

// Negative sizes clamp to zero, and the stride equals the width, so rows lie top-down with no
// padding.
Surface::Surface(int width, int height, std::uint32_t fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_stride(std::max(width, 0))
{
    m_owned.assign(static_cast<std::size_t>(m_width) * m_height, fill);
    m_data = m_owned.data();
}

Surface Surface::bottomUp(int width, int height, std::uint32_t fill)
{
    Surface s(width, height, fill);
    // Width 4 and height 3 give offset 8 and stride -4, so row(0) starts at element 8 and row(2)
    // at element 0; with height 0 or 1 both layouts are the same.
    if (s.m_height > 1) {
        s.m_offset = static_cast<std::ptrdiff_t>(s.m_height - 1) * s.m_width;
        s.m_data = s.m_owned.data() + s.m_offset;
        s.m_stride = -s.m_width;
    }
    return s;
}

Surface Surface::wrap(std::uint32_t* pixels, int width, int height, int stridePixels)
{
    Surface s;
    s.m_data = pixels;
    s.m_width = width;
    s.m_height = height;
    s.m_stride = stridePixels;
    return s;
}

Surface::Surface(Surface&& other) noexcept
{
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this == &other)
        return *this;
    // Tests whether other's pointer lies in its own vector; if so, it is rebuilt from the moved
    // vector and offset, and otherwise the foreign pointer is copied as it is.
    const bool owned = !other.m_owned.empty() && other.m_data == other.m_owned.data() + other.m_offset;
    m_owned = std::move(other.m_owned);
    m_offset = owned ? other.m_offset : 0;
    m_data = owned ? m_owned.data() + m_offset : other.m_data;
    m_width = other.m_width;
    m_height = other.m_height;
    m_stride = other.m_stride;
    other.m_data = nullptr;
    other.m_width = other.m_height = other.m_stride = 0;
    return *this;
}

Surface Surface::clone() const
{
    // The copy is always owned and top-down; copying row by row handles negative or padded strides
    // in the source.
    Surface copy(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        std::memcpy(copy.row(y), row(y), sizeof(std::uint32_t) * m_width);
    return copy;
}

void Surface::fill(std::uint32_t p)
{
    // Goes row by row so that any padding between rows of wrapped memory is left untouched.
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row(y), m_width, p);
}

} // namespace lumo::gdi
