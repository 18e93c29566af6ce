// A position: a POINT with arithmetic. Adding a size moves the point; the
// difference of two points is a size.
#pragma once

#include "framework/CSize.h"

class CPoint : public POINT {
public:
    constexpr CPoint()
        : POINT {0, 0}
    {
    }
    constexpr CPoint(int x_, int y_)
        : POINT {x_, y_}
    {
    }
    constexpr CPoint(POINT point)
        : POINT(point)
    {
    }
    // Explicit, so a size never turns into a point implicitly; cx becomes x and cy becomes y.
    constexpr explicit CPoint(SIZE size)
        : POINT {size.cx, size.cy}
    {
    }
    // From the packed coordinates of a mouse message: two signed 16-bit values.
    constexpr explicit CPoint(LPARAM packed)
        : POINT {static_cast<short>(packed & 0xffff), static_cast<short>((packed >> 16) & 0xffff)}
    {
    }

    // Offset and the compound operators change this point in place, while the binary operators
    // return a new point.
    constexpr void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    constexpr void Offset(SIZE size) { Offset(size.cx, size.cy); }

    // Takes any POINT, so a CPoint equals a plain POINT with the same coordinates.
    constexpr bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
    constexpr CPoint& operator+=(SIZE size)
    {
        Offset(size);
        return *this;
    }
    constexpr CPoint& operator-=(SIZE size)
    {
        Offset(-size.cx, -size.cy);
        return *this;
    }
    constexpr CPoint& operator+=(POINT point)
    {
        Offset(point.x, point.y);
        return *this;
    }
    constexpr CPoint& operator-=(POINT point)
    {
        Offset(-point.x, -point.y);
        return *this;
    }
    constexpr CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    constexpr CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    constexpr CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // Subtracting a point gives a CSize rather than a point: (5,7) minus (2,3) is the size (3,4).
    // Subtracting a size instead moves the point.
    constexpr CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
};
