// An area made of non-overlapping rectangles: clip regions, visible
// regions of windows, and the region objects behind HRGN.
#pragma once

#include "platform/gdi/GdiObject.h"

#include <vector>

namespace lumo::gdi {

class Region : public GdiObject {
public:
    Region() : GdiObject(ObjectKind::Region) {}
    explicit Region(const RECT& r);
    Region(const Region&) = default;
    Region& operator=(const Region&) = default;

    const std::vector<RECT>& rects() const { return m_rects; }
    bool isEmpty() const { return m_rects.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;
    RECT bounds() const;
    bool contains(int x, int y) const;
    bool intersects(const RECT& r) const;
    bool equals(const Region& other) const;

    void setRect(const RECT& r);
    void offset(int dx, int dy);
    void intersect(const RECT& r);
    void intersect(const Region& other);
    void unite(const Region& other);
    void subtract(const RECT& r);
    void subtract(const Region& other);
    void exclusiveOr(const Region& other);

private:
    std::vector<RECT> m_rects;
};

bool rectIsEmpty(const RECT& r);
RECT rectIntersection(const RECT& a, const RECT& b);

} // namespace lumo::gdi
