// Device contexts: creation, selection, saved states, window contexts,
// clipping, origins, modes and capabilities.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/ApiSupport.h"
#include "platform/gdi/GdiTarget.h"
#include "platform/gdi/SystemMetrics.h"

#include <algorithm>
#include <atomic>

using namespace lumo::gdi;

namespace {

// Set from outside and read by the GetDC family and DeleteDC; while it is null, only the null
// window gets a context.
std::atomic<WindowSurfaceProvider*> g_provider{nullptr};

// A null context passes through as a null handle; otherwise the context is given its own handle
// once it is in the table.
HDC addDC(std::shared_ptr<DeviceContext> dc)
{
    if (!dc)
        return nullptr;
    HDC handle = static_cast<HDC>(GdiHandleTable::instance().add(dc));
    dc->setHandle(handle);
    return handle;
}

// A screen context for measuring when no display is there.
std::shared_ptr<Surface> screenStandIn()
{
    // Created once and shared by every screen context made without a display.
    static auto surface = std::make_shared<Surface>(1, 1, 0xFFFFFFFFu);
    return surface;
}

} // namespace

namespace lumo::gdi {

void SetWindowSurfaceProvider(WindowSurfaceProvider* provider)
{
    g_provider = provider;
}

HDC CreateTargetDC(const DeviceContextTarget& target)
{
    return addDC(DeviceContext::createForTarget(target));
}

// False for unknown handles and for memory contexts, which have no target; target is left
// untouched then.
bool GetTargetOfDC(HDC dc, DeviceContextTarget& target)
{
    auto object = DeviceContext::fromHandle(dc);
    if (!object || object->isMemory())
        return false;
    target = object->target();
    return true;
}

} // namespace lumo::gdi

// ---------------------------------------------------------- device contexts

HDC CreateCompatibleDC(HDC dc)
{
    // A null dc is allowed, but a non-null handle that is not a context fails with
    // ERROR_INVALID_HANDLE; the new memory context takes nothing from dc.
    if (dc && !dcOrFail(dc))
        return nullptr;
    return addDC(DeviceContext::createMemory());
}

BOOL DeleteDC(HDC dc)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    // The window and the kind are read before the handle leaves the table, since the context may
    // be destroyed once the local and table references are dropped.
    HWND window = context->window();
    const bool fromWindow = !context->isMemory();
    context.reset();
    GdiHandleTable::instance().remove(dc);
    // Only window contexts are reported back, after removal, so the provider can release the
    // window's surface.
    if (fromWindow)
        if (WindowSurfaceProvider* provider = g_provider.load())
            provider->released(window);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto context = dcOrFail(dc);
    if (!context)
        return nullptr;
    auto found = GdiHandleTable::instance().get(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Regions are never selected as objects; the clip path copies them instead.
    if (found->kind() == ObjectKind::Region) {
        // Selecting a region sets a copy of it as the clip region.
        const int result = SelectClipRgn(dc, static_cast<HRGN>(object));
        // The region's complexity comes back cast to a handle, e.g. SIMPLEREGION as that integer;
        // ERROR becomes GDI_ERROR.
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(result == ERROR ? GDI_ERROR : result));
    }
    return context->select(object);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    auto context = dcOrFail(dc);
    if (!context)
        return nullptr;
    // Each object type maps to the handle held in the current state; other types fail with
    // ERROR_INVALID_PARAMETER.
    const auto& s = context->state();
    switch (type) {
    case OBJ_PEN: return s.pen;
    case OBJ_BRUSH: return s.brush;
    case OBJ_FONT: return s.font;
    case OBJ_BITMAP: return s.bitmap;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

int SaveDC(HDC dc)
{
    auto context = dcOrFail(dc);
    // Zero on a bad handle, otherwise whatever the context's save returns.
    return context ? context->save() : 0;
}

BOOL RestoreDC(HDC dc, int savedDc)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    // An invalid saved-state number leaves the context unchanged and sets ERROR_INVALID_PARAMETER.
    if (!context->restore(savedDc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

HDC GetDC(HWND window)
{
    DeviceContextTarget target;
    WindowSurfaceProvider* provider = g_provider.load();
    // The provider gets the first try, with false asking for the client area; a non-null window it
    // rejects fails as an invalid window.
    if (provider && provider->targetFor(window, false, target))
        return CreateTargetDC(target);
    if (window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // For the null window with no provider answer, the context draws into the shared one-pixel
    // surface with all of it visible.
    target.surface = screenStandIn();
    target.visible = Region(target.surface->bounds());
    return CreateTargetDC(target);
}

HDC GetWindowDC(HWND window)
{
    DeviceContextTarget target;
    WindowSurfaceProvider* provider = g_provider.load();
    // As GetDC, but asking the provider with true; the null window still gets the screen context.
    if (provider && provider->targetFor(window, true, target))
        return CreateTargetDC(target);
    if (window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return GetDC(nullptr);
}

// The window argument is ignored; memory contexts are not released and give 0, window contexts are
// deleted and give 1.
int ReleaseDC(HWND, HDC dc)
{
    auto context = DeviceContext::fromHandle(dc);
    if (!context || context->isMemory())
        return 0;
    // The local reference is dropped before DeleteDC looks the handle up again.
    context.reset();
    return DeleteDC(dc) ? 1 : 0;
}

HWND WindowFromDC(HDC dc)
{
    auto context = DeviceContext::fromHandle(dc);
    // No error is set; unknown handles and memory contexts give a null window.
    return context ? context->window() : nullptr;
}

// ---------------------------------------------------------------- clipping

namespace {

int clipResult(DeviceContext& dc)
{
    // Without a clip region the context reports a simple region.
    return dc.state().clip ? dc.state().clip->complexity() : SIMPLEREGION;
}

// The clip as a region in device coordinates, the whole surface when unset.
Region currentClip(DeviceContext& dc)
{
    // Surface coordinates become device coordinates by subtracting the origin: origin (10,20)
    // turns surface rect (0,0,100,50) into (-10,-20,90,30).
    if (dc.state().clip)
        return *dc.state().clip;
    Region all = dc.surfaceClip();
    all.offset(-dc.target().origin.x, -dc.target().origin.y);
    return all;
}

RECT logicalToDevice(DeviceContext& dc, int left, int top, int right, int bottom)
{
    const POINT a = dc.toDevice(left, top);
    const POINT b = dc.toDevice(right, bottom);
    // Corners are sorted after mapping, so (10,10,0,0) at zero origins becomes (0,0,10,10).
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN handle, int mode)
{
    auto context = dcOrFail(dc);
    if (!context)
        return ERROR;
    auto& clip = context->state().clip;
    if (!handle) {
        // A null region may only clear the clip, which needs RGN_COPY.
        if (mode != RGN_COPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        clip.reset();
    } else {
        auto region = objectOrFail<Region>(handle, ObjectKind::Region);
        if (!region)
            return ERROR;
        // Clip regions are in device units, not moved by the origins.
        Region current = currentClip(*context);
        switch (mode) {
        case RGN_COPY: current = *region; break;
        case RGN_AND: current.intersect(*region); break;
        case RGN_OR: current.unite(*region); break;
        case RGN_XOR: current.exclusiveOr(*region); break;
        case RGN_DIFF: current.subtract(*region); break;
        // An unknown mode returns before the clip is assigned, leaving it unchanged.
        default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
        }
        clip = current;
    }
    // Every change is reported so the context can rebuild what it derives from the clip.
    context->clipChanged();
    return clipResult(*context);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    auto context = dcOrFail(dc);
    if (!context)
        return ERROR;
    Region current = currentClip(*context);
    // The rectangle comes in logical units and is turned into device units before it clips.
    current.intersect(logicalToDevice(*context, left, top, right, bottom));
    context->state().clip = current;
    context->clipChanged();
    return clipResult(*context);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    auto context = dcOrFail(dc);
    if (!context)
        return ERROR;
    Region current = currentClip(*context);
    // The same as IntersectClipRect, but the rectangle is cut out instead.
    current.subtract(logicalToDevice(*context, left, top, right, bottom));
    context->state().clip = current;
    context->clipChanged();
    return clipResult(*context);
}

int GetClipBox(HDC dc, LPRECT rect)
{
    auto context = dcOrFail(dc);
    if (!context || !rect)
        return ERROR;
    // The box is the bounds of the region drawing actually reaches, moved from surface to device
    // coordinates by the origin and then to logical ones.
    Region visible = context->surfaceClip();
    const RECT b = visible.bounds();
    const POINT o = context->target().origin;
    const POINT a = context->toLogical(b.left - o.x, b.top - o.y);
    const POINT c = context->toLogical(b.right - o.x, b.bottom - o.y);
    *rect = {a.x, a.y, c.x, c.y};
    return visible.complexity();
}

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    auto context = dcOrFail(dc);
    if (!context)
        return ERROR;
    // With no clip this does nothing and still reports a simple region.
    if (context->state().clip) {
        context->state().clip->offset(dx, dy);
        context->clipChanged();
    }
    return clipResult(*context);
}

int GetClipRgn(HDC dc, HRGN handle)
{
    auto context = dcOrFail(dc);
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    // -1 for a bad context or region, 0 when there is no clip (the region is left unchanged), 1
    // when the clip was copied into it.
    if (!context || !region)
        return -1;
    if (!context->state().clip)
        return 0;
    *region = *context->state().clip;
    return 1;
}

BOOL PtVisible(HDC dc, int x, int y)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    // The logical point is mapped to surface coordinates, the space surfaceClip is in.
    const POINT p = context->toSurface(x, y);
    return context->surfaceClip().contains(p.x, p.y);
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    auto context = dcOrFail(dc);
    if (!context || !rect)
        return FALSE;
    RECT r = context->toSurface(*rect);
    // Any overlap with the drawable area counts as visible.
    return context->surfaceClip().intersects(r);
}

// ---------------------------------------------------------------- state

namespace {

// Shares the handle check; the change gets the caller's pointer, which may be null.
template <class F>
BOOL withOrigin(HDC dc, LPPOINT previous, F change)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    change(*context, previous);
    return TRUE;
}

} // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return withOrigin(dc, previous, [&](DeviceContext& c, LPPOINT p) {
        // The previous origin is captured before it changes.
        if (p)
            *p = c.state().windowOrg;
        c.state().windowOrg = {x, y};
    });
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT origin)
{
    return withOrigin(dc, origin, [](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().windowOrg;
    });
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    return withOrigin(dc, previous, [&](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().windowOrg;
        c.state().windowOrg.x += dx;
        c.state().windowOrg.y += dy;
    });
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return withOrigin(dc, previous, [&](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().viewportOrg;
        c.state().viewportOrg = {x, y};
    });
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin)
{
    return withOrigin(dc, origin, [](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().viewportOrg;
    });
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    return withOrigin(dc, previous, [&](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().viewportOrg;
        c.state().viewportOrg.x += dx;
        c.state().viewportOrg.y += dy;
    });
}

int SetMapMode(HDC dc, int mode)
{
    if (!dcOrFail(dc))
        return 0;
    // Only MM_TEXT is accepted, so it is also the previous mode returned.
    if (mode != MM_TEXT) {
        // FIXME: scaled mapping modes are not needed by the program and not drawn.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return MM_TEXT;
}

int GetMapMode(HDC dc)
{
    return dcOrFail(dc) ? MM_TEXT : 0;
}

BOOL SetBrushOrgEx(HDC dc, int, int, LPPOINT previous)
{
    // Solid brushes look the same at any origin.
    if (!dcOrFail(dc))
        return FALSE;
    // The origin is never stored, so the previous one always reads as (0,0).
    if (previous)
        *previous = {0, 0};
    return TRUE;
}

int SetStretchBltMode(HDC dc, int mode)
{
    // Stretching always takes the nearest pixel.
    if (!dcOrFail(dc) || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return COLORONCOLOR;
}

COLORREF GetNearestColor(HDC dc, COLORREF color)
{
    auto context = dcOrFail(dc);
    if (!context)
        return CLR_INVALID;
    // The high byte is masked off first, and the result is the colour after a round trip through
    // the context's pixel format.
    return colorFromPixel(context->devicePixel(color & 0xFFFFFF));
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count)
{
    auto context = dcOrFail(dc);
    // A null array is allowed only with no points; a zero or negative count succeeds and changes
    // nothing.
    if (!context || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = context->toLogical(points[i].x, points[i].y);
    return TRUE;
}

BOOL LPtoDP(HDC dc, LPPOINT points, int count)
{
    auto context = dcOrFail(dc);
    if (!context || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = context->toDevice(points[i].x, points[i].y);
    return TRUE;
}

// Each setter returns the value it replaces, or failValue for a bad handle, and checks no range,
// unlike SetBkMode and SetROP2 below.
#define LUMO_DC_SETTER(name, type, field, failValue)    \
    type name(HDC dc, type value)                        \
    {                                                    \
        auto context = dcOrFail(dc);                     \
        if (!context)                                    \
            return failValue;                            \
        const type previous = context->state().field;    \
        context->state().field = value;                  \
        return previous;                                 \
    }
#define LUMO_DC_GETTER(name, type, field, failValue) \
    type name(HDC dc)                                 \
    {                                                 \
        auto context = dcOrFail(dc);                  \
        return context ? context->state().field : failValue; \
    }

LUMO_DC_SETTER(SetTextColor, COLORREF, textColor, CLR_INVALID)
LUMO_DC_GETTER(GetTextColor, COLORREF, textColor, CLR_INVALID)
LUMO_DC_SETTER(SetBkColor, COLORREF, bkColor, CLR_INVALID)
LUMO_DC_GETTER(GetBkColor, COLORREF, bkColor, CLR_INVALID)
LUMO_DC_SETTER(SetDCBrushColor, COLORREF, dcBrushColor, CLR_INVALID)
LUMO_DC_SETTER(SetDCPenColor, COLORREF, dcPenColor, CLR_INVALID)
LUMO_DC_GETTER(GetBkMode, int, bkMode, 0)
LUMO_DC_GETTER(GetROP2, int, rop2, 0)
LUMO_DC_SETTER(SetTextAlign, UINT, textAlign, GDI_ERROR)
LUMO_DC_GETTER(GetTextAlign, UINT, textAlign, GDI_ERROR)

int SetBkMode(HDC dc, int mode)
{
    auto context = dcOrFail(dc);
    if (!context)
        return 0;
    // Only the two background modes are taken; anything else leaves the mode and sets
    // ERROR_INVALID_PARAMETER.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = context->state().bkMode;
    context->state().bkMode = mode;
    return previous;
}

int SetROP2(HDC dc, int mode)
{
    auto context = dcOrFail(dc);
    if (!context)
        return 0;
    // Modes outside the R2_BLACK to R2_WHITE range are rejected the same way.
    if (mode < R2_BLACK || mode > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = context->state().rop2;
    context->state().rop2 = mode;
    return previous;
}

int GetDeviceCaps(HDC dc, int index)
{
    auto context = dcOrFail(dc);
    if (!context)
        return 0;
    const bool mono = context->isMonochrome();
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Memory contexts report their own surface size, others the screen's.
    case HORZRES: return context->isMemory() ? context->surface().width() : SystemMetrics::metric(SM_CXSCREEN);
    case VERTRES: return context->isMemory() ? context->surface().height() : SystemMetrics::metric(SM_CYSCREEN);
    // Millimetres at 96 pixels per inch: 1920 pixels give 1920*254/960 = 508.
    case HORZSIZE: return SystemMetrics::metric(SM_CXSCREEN) * 254 / 960;
    case VERTSIZE: return SystemMetrics::metric(SM_CYSCREEN) * 254 / 960;
    // Monochrome contexts report 1 bit, all others 32.
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    // Indexes not listed give 0.
    default: return 0;
    }
}

BOOL GdiFlush()
{
    return TRUE;
}

