/*
 * Implements CRect's edge arithmetic and set operations. Inflate, deflate and offset move edges in
 * place. IntersectRect, UnionRect and SubtractRect copy their inputs before writing, so the output
 * may be one of the inputs, and the compound operators pass this as the first input.
 */
#include "framework/CRect.h"

#include <algorithm>

// Positive amounts push every edge outward: (10,10,20,20) inflated by 2 and 3 becomes (8,7,22,23).
void CRect::InflateRect(int dx, int dy)
{
    InflateRect(dx, dy, dx, dy);
}

void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

// A null pointer leaves the rectangle unchanged; DeflateRect does the same.
void CRect::InflateRect(LPCRECT amounts)
{
    if (amounts)
        InflateRect(amounts->left, amounts->top, amounts->right, amounts->bottom);
}

void CRect::DeflateRect(LPCRECT amounts)
{
    if (amounts)
        DeflateRect(amounts->left, amounts->top, amounts->right, amounts->bottom);
}

void CRect::OffsetRect(int dx, int dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

// (0,0,10,10) and (5,5,20,20) overlap in (5,5,10,10). (0,0,10,10) and (10,0,20,10) only touch, so
// the overlap has width 0, counts as empty and gives FALSE.
BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b)
{
    const CRect first(a), second(b);
    CRect overlap(std::max(first.left, second.left), std::max(first.top, second.top),
                  std::min(first.right, second.right), std::min(first.bottom, second.bottom));
    if (first.IsRectEmpty() || second.IsRectEmpty() || overlap.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = overlap;
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b)
{
    const CRect first(a), second(b);
    // An empty input is ignored rather than stretched to: (0,0,0,0) with (5,5,8,8) gives
    // (5,5,8,8), not (0,0,8,8).
    if (first.IsRectEmpty() && second.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    if (first.IsRectEmpty())
        *this = second;
    else if (second.IsRectEmpty())
        *this = first;
    else
        *this = CRect(std::min(first.left, second.left), std::min(first.top, second.top),
                      std::max(first.right, second.right), std::max(first.bottom, second.bottom));
    return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT a, LPCRECT b)
{
    CRect result(a);
    const CRect cut(b);
    CRect overlap;
    // Only a cut spanning a whole side of a shrinks it: (0,0,10,10) less (0,0,10,4) is
    // (0,4,10,10), while less (2,2,5,5) it stays whole, since a hole cannot be one rectangle.
    if (overlap.IntersectRect(result, cut)) {
        const bool fullWidth = overlap.left == result.left && overlap.right == result.right;
        const bool fullHeight = overlap.top == result.top && overlap.bottom == result.bottom;
        if (fullWidth && fullHeight)
            result.SetRectEmpty();
        else if (fullWidth && overlap.top == result.top)
            result.top = overlap.bottom;
        else if (fullWidth && overlap.bottom == result.bottom)
            result.bottom = overlap.top;
        else if (fullHeight && overlap.left == result.left)
            result.left = overlap.right;
        else if (fullHeight && overlap.right == result.right)
            result.right = overlap.left;
    }
    *this = result;
    // TRUE unless the result is empty.
    return !IsRectEmpty();
}

CRect& CRect::operator+=(POINT point)
{
    OffsetRect(point);
    return *this;
}

CRect& CRect::operator+=(SIZE size)
{
    OffsetRect(size);
    return *this;
}

CRect& CRect::operator-=(POINT point)
{
    OffsetRect(-point.x, -point.y);
    return *this;
}

CRect& CRect::operator-=(SIZE size)
{
    OffsetRect(-size.cx, -size.cy);
    return *this;
}

CRect& CRect::operator+=(LPCRECT amounts)
{
    InflateRect(amounts);
    return *this;
}

CRect& CRect::operator-=(LPCRECT amounts)
{
    DeflateRect(amounts);
    return *this;
}

CRect& CRect::operator&=(const RECT& other)
{
    // Passing this as an input works because IntersectRect copies both inputs first.
    IntersectRect(this, &other);
    return *this;
}

CRect& CRect::operator|=(const RECT& other)
{
    UnionRect(this, &other);
    return *this;
}

CRect CRect::operator+(POINT point) const
{
    CRect out(*this);
    return out += point;
}

CRect CRect::operator+(SIZE size) const
{
    CRect out(*this);
    return out += size;
}

CRect CRect::operator-(POINT point) const
{
    CRect out(*this);
    return out -= point;
}

CRect CRect::operator-(SIZE size) const
{
    CRect out(*this);
    return out -= size;
}

CRect CRect::operator&(const RECT& other) const
{
    CRect out(*this);
    return out &= other;
}

CRect CRect::operator|(const RECT& other) const
{
    CRect out(*this);
    return out |= other;
}
