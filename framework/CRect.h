// A rectangle: a RECT with the usual members. Right and bottom are
// exclusive; a rectangle whose width or height is not positive is empty.
#pragma once

#include "framework/CPoint.h"
#include "framework/CSize.h"

class CRect : public RECT {
public:
    constexpr CRect()
        : RECT {0, 0, 0, 0}
    {
    }
    constexpr CRect(int l, int t, int r, int b)
        : RECT {l, t, r, b}
    {
    }
    constexpr CRect(const RECT& rect)
        : RECT(rect)
    {
    }
    constexpr CRect(const RECT* rect)
        : RECT(rect ? *rect : RECT {0, 0, 0, 0})
    {
    }
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT {topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}
    {
    }
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {
    }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    constexpr BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Inside means left <= x < right and top <= y < bottom.
    constexpr BOOL PtInRect(POINT point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    constexpr void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    constexpr void SetRectEmpty() { *this = CRect(); }
    constexpr void CopyRect(LPCRECT source) { *this = CRect(source); }
    constexpr BOOL EqualRect(LPCRECT other) const { return other && *this == *other; }

    void InflateRect(int dx, int dy);
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    void InflateRect(int l, int t, int r, int b);
    void InflateRect(LPCRECT amounts);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(LPCRECT amounts);
    void OffsetRect(int dx, int dy);
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // Swaps the edges so that left <= right and top <= bottom.
    void NormalizeRect();

    // The overlap of a and b; when they do not overlap the result is the
    // null rectangle and the return is FALSE.
    BOOL IntersectRect(LPCRECT a, LPCRECT b);
    // The smallest rectangle holding both; an empty one does not count.
    // FALSE when both are empty.
    BOOL UnionRect(LPCRECT a, LPCRECT b);
    // a less b, where b covers a whole side of a; otherwise a itself.
    BOOL SubtractRect(LPCRECT a, LPCRECT b);

    constexpr bool operator==(const RECT& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    CRect& operator+=(POINT point);
    CRect& operator+=(SIZE size);
    CRect& operator-=(POINT point);
    CRect& operator-=(SIZE size);
    CRect& operator+=(LPCRECT amounts); // inflates
    CRect& operator-=(LPCRECT amounts); // deflates
    CRect& operator&=(const RECT& other);
    CRect& operator|=(const RECT& other);
    CRect operator+(POINT point) const;
    CRect operator+(SIZE size) const;
    CRect operator-(POINT point) const;
    CRect operator-(SIZE size) const;
    CRect operator&(const RECT& other) const;
    CRect operator|(const RECT& other) const;
};
