/*
 * Keeps a region as a list of pairwise disjoint rectangles and does the set operations on it with
 * rectangle arithmetic. appendDifference splits one rectangle around a cut into at most four
 * pieces, and both subtraction and union are built on it. Intersection keeps every nonempty
 * pairwise overlap, and the overlaps of disjoint rectangles stay disjoint. Rectangles are never
 * merged or sorted, so the same area can be stored as different lists; that is why equals compares
 * by subtracting both ways. No operation ever stores an empty rectangle.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace lumo::gdi {

bool rectIsEmpty(const RECT& r)
{
    // Inverted rectangles count as empty too, e.g. {10, 0, 5, 5}.
    return r.right <= r.left || r.bottom <= r.top;
}

RECT rectIntersection(const RECT& a, const RECT& b)
{
    // Disjoint inputs give an inverted rectangle rather than a zero one, so callers must test the
    // result with rectIsEmpty.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

namespace {

// Appends the parts of `r` that lie outside `cut`: at most four pieces.
void appendDifference(std::vector<RECT>& out, const RECT& r, const RECT& cut)
{
    const RECT i = rectIntersection(r, cut);
    if (rectIsEmpty(i)) {
        out.push_back(r);
        return;
    }
    // The top and bottom strips take the full width, and the side pieces take only the rows of the
    // overlap, so no two pieces overlap. For example, r = {0,0,10,10} cut by {3,3,6,6} gives
    // {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
    if (i.top > r.top)
        out.push_back({r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom)
        out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (i.left > r.left)
        out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right)
        out.push_back({i.right, i.top, r.right, i.bottom});
}

} // namespace

Region::Region(const RECT& r) : GdiObject(ObjectKind::Region)
{
    setRect(r);
}

int Region::complexity() const
{
    if (m_rects.empty())
        return NULLREGION;
    // Counts stored rectangles, so an area stored as two pieces that could form one rectangle
    // still reports COMPLEXREGION.
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::bounds() const
{
    // An empty region reports all-zero bounds.
    if (m_rects.empty())
        return {0, 0, 0, 0};
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const
{
    for (const RECT& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool Region::intersects(const RECT& rect) const
{
    for (const RECT& r : m_rects)
        if (!rectIsEmpty(rectIntersection(r, rect)))
            return true;
    return false;
}

bool Region::equals(const Region& other) const
{
    // Lists are not canonical, so two regions are equal when neither leaves anything after
    // subtracting the other.
    Region a = *this;
    a.subtract(other);
    Region b = other;
    b.subtract(*this);
    return a.isEmpty() && b.isEmpty();
}

void Region::setRect(const RECT& r)
{
    m_rects.clear();
    // An empty or inverted rectangle leaves the region empty.
    if (!rectIsEmpty(r))
        m_rects.push_back(r);
}

void Region::offset(int dx, int dy)
{
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

void Region::intersect(const RECT& clip)
{
    std::vector<RECT> out;
    for (const RECT& r : m_rects) {
        const RECT i = rectIntersection(r, clip);
        if (!rectIsEmpty(i))
            out.push_back(i);
    }
    m_rects = std::move(out);
}

void Region::intersect(const Region& other)
{
    std::vector<RECT> out;
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects) {
            const RECT i = rectIntersection(a, b);
            if (!rectIsEmpty(i))
                out.push_back(i);
        }
    m_rects = std::move(out);
}

void Region::unite(const Region& other)
{
    for (const RECT& add : other.m_rects) {
        // Only the part of `add` not yet covered is appended, so the
        // rectangles stay disjoint.
        std::vector<RECT> pieces{add};
        // Each rectangle already held carves away what it covers from the pieces. The loop stops
        // early once nothing of `add` is left.
        for (const RECT& have : m_rects) {
            std::vector<RECT> next;
            for (const RECT& p : pieces)
                appendDifference(next, p, have);
            pieces = std::move(next);
            if (pieces.empty())
                break;
        }
        m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    }
}

void Region::subtract(const RECT& cut)
{
    std::vector<RECT> out;
    for (const RECT& r : m_rects)
        appendDifference(out, r, cut);
    m_rects = std::move(out);
}

void Region::subtract(const Region& other)
{
    for (const RECT& cut : other.m_rects)
        subtract(cut);
}

void Region::exclusiveOr(const Region& other)
{
    // The part only in `other` must be taken before this region is cut; reversing the steps would
    // subtract the already-reduced region.
    Region onlyOther = other;
    onlyOther.subtract(*this);
    subtract(other);
    unite(onlyOther);
}

} // namespace lumo::gdi
