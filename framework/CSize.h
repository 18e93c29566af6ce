// An extent: a SIZE with arithmetic.
#pragma once

#include "platform/base/Types.h"

// Adds and subtracts component by component, so (3,4) plus (1,2) is (4,6). It converts implicitly
// from SIZE, so a plain SIZE works wherever a CSize is taken.
class CSize : public SIZE {
public:
    constexpr CSize()
        : SIZE {0, 0}
    {
    }
    constexpr CSize(int cx_, int cy_)
        : SIZE {cx_, cy_}
    {
    }
    constexpr CSize(SIZE size)
        : SIZE(size)
    {
    }

    // Compares with any SIZE.
    constexpr bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
    constexpr CSize& operator+=(SIZE other)
    {
        cx += other.cx;
        cy += other.cy;
        return *this;
    }
    constexpr CSize& operator-=(SIZE other)
    {
        cx -= other.cx;
        cy -= other.cy;
        return *this;
    }
    constexpr CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    constexpr CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
};
