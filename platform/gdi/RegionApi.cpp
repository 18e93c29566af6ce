// Region objects.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/ApiSupport.h"

#include <algorithm>

using namespace lumo::gdi;

// ---------------------------------------------------------------- regions

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners are normalised, so swapped coordinates give the same region. Equal edges give an
    // empty region that still has a valid handle.
    return static_cast<HRGN>(GdiHandleTable::instance().add(
        std::make_shared<Region>(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                      std::max(top, bottom)})));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect) {
        // A null rectangle sets the last error and creates no region.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    if (!region)
        return FALSE;
    // Normalises the corners in the same way as CreateRectRgn.
    region->setRect({std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode)
{
    auto d = objectOrFail<Region>(dest, ObjectKind::Region);
    auto a = objectOrFail<Region>(source1, ObjectKind::Region);
    if (!d || !a)
        return ERROR;
    // RGN_COPY never looks at source2, so a null second handle is accepted for it.
    if (mode == RGN_COPY) {
        *d = *a;
        return d->complexity();
    }
    auto b = objectOrFail<Region>(source2, ObjectKind::Region);
    // Modes outside the four combining modes return ERROR and leave dest unchanged.
    if (!b || mode < RGN_AND || mode > RGN_DIFF)
        return ERROR;
    // Works on a copy and assigns at the end, so dest may be the same handle as either source.
    Region result = *a;
    switch (mode) {
    case RGN_AND: result.intersect(*b); break;
    case RGN_OR: result.unite(*b); break;
    case RGN_XOR: result.exclusiveOr(*b); break;
    case RGN_DIFF: result.subtract(*b); break;
    }
    *d = result;
    // The result is NULLREGION, SIMPLEREGION or COMPLEXREGION, taken from the number of rectangles
    // stored.
    return d->complexity();
}

int OffsetRgn(HRGN handle, int dx, int dy)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    if (!region)
        return ERROR;
    region->offset(dx, dy);
    return region->complexity();
}

int GetRgnBox(HRGN handle, LPRECT rect)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    if (!region || !rect)
        return ERROR;
    *rect = region->bounds();
    // An empty region writes a zero rectangle and returns NULLREGION.
    return region->complexity();
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    // An invalid handle gives FALSE rather than an error code.
    return region && region->contains(x, y);
}

BOOL RectInRegion(HRGN handle, const RECT* rect)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    // True for any overlap at all, not only when the rectangle lies fully inside; a null rectangle
    // gives FALSE.
    return region && rect && region->intersects(*rect);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    auto ra = objectOrFail<Region>(a, ObjectKind::Region);
    auto rb = objectOrFail<Region>(b, ObjectKind::Region);
    return ra && rb && ra->equals(*rb);
}

