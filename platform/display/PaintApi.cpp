// Update areas and paint contexts: InvalidateRect, ValidateRect,
// RedrawWindow, UpdateWindow, BeginPaint and EndPaint.
#include "platform/display/Desktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiTarget.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/WindowGeometry.h"

#include <cstring>
#include <optional>

using lumo::Window;
using lumo::WindowGeometry;
using lumo::display::Desktop;
namespace gdi = lumo::gdi;

namespace {

// Returns the live window for a handle but refuses message-only windows, setting
// ERROR_INVALID_WINDOW_HANDLE for them. A null result from WindowGeometry::live is passed through
// without setting an error here.
std::shared_ptr<Window> paintable(HWND handle)
{
    auto window = WindowGeometry::live(handle);
    if (window && window->messageOnly) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window;
}

// A region object's area, copied; null when the handle is no region.
std::optional<gdi::Region> regionOf(HRGN region)
{
    // The region is looked up by kind, so a handle of any other object kind also gives nullopt.
    // The area is returned by value, so the caller gets its own gdi::Region rather than the
    // table's object.
    auto object = gdi::GdiHandleTable::instance().get<gdi::Region>(region, gdi::ObjectKind::Region);
    if (!object)
        return std::nullopt;
    return *object;
}

// Every program that paints links this file, so the display it needs
// opens by itself with its first window.
void openDesktop()
{
    Desktop::instance();
}
// Runs at static initialisation: the comma expression registers openDesktop with
// lumo::setDisplayOpener and then yields true for the constant.
const bool g_openerRegistered = (lumo::setDisplayOpener(&openDesktop), true);

} // namespace

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    // A null handle stands for the whole screen: each top-level window in z-order is invalidated
    // in full by a recursive call. The result is TRUE whatever those calls return.
    if (!handle) {
        // The whole screen: every top-level window.
        for (HWND top : lumo::WindowTable::instance().zOrder())
            InvalidateRect(top, nullptr, erase);
        return TRUE;
    }
    auto window = paintable(handle);
    if (!window)
        return FALSE;
    auto& desktop = Desktop::instance();
    if (rect) {
        const gdi::Region area(*rect);
        // Children are invalidated along with the window only when it lacks WS_CLIPCHILDREN. The
        // final false means no frame repaint, unlike RedrawWindow, which passes RDW_FRAME in that
        // place.
        desktop.invalidate(*window, &area, erase != FALSE, !(window->style & WS_CLIPCHILDREN), false);
    } else {
        desktop.invalidate(*window, nullptr, erase != FALSE, !(window->style & WS_CLIPCHILDREN), false);
    }
    return TRUE;
}

BOOL InvalidateRgn(HWND handle, HRGN region, BOOL erase)
{
    // A null region means the whole window, so it takes InvalidateRect's path, including the
    // screen-wide case when the handle is null too.
    if (!region)
        return InvalidateRect(handle, nullptr, erase);
    auto window = paintable(handle);
    auto area = regionOf(region);
    // Both a bad window and a bad region report ERROR_INVALID_HANDLE. This overrides the code that
    // paintable set for a message-only window.
    if (!window || !area) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Desktop::instance().invalidate(*window, &*area, erase != FALSE, !(window->style & WS_CLIPCHILDREN), false);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect)
{
    auto window = paintable(handle);
    if (!window)
        return FALSE;
    if (rect) {
        const gdi::Region area(*rect);
        Desktop::instance().validate(*window, &area);
    } else {
        Desktop::instance().validate(*window, nullptr);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase)
{
    auto window = paintable(handle);
    if (!window)
        return FALSE;
    auto& s = Desktop::state(*window);
    const bool any = !s.update.isEmpty();
    if (rect)
        *rect = any ? s.update.bounds() : RECT {0, 0, 0, 0};
    // Erasing happens only if there is an update area, the caller asked for it and an erase is
    // still pending. The pending flag is cleared only when WM_ERASEBKGND returns nonzero.
    if (any && erase && s.erase) {
        // Erasing now, as the original does when asked.
        HDC dc = GetDC(handle);
        auto clip = s.update;
        // CreateRectRgn gives an empty region, which is then filled with the update area through
        // the handle table, so the erase is clipped to exactly that area.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        if (auto object = gdi::GdiHandleTable::instance().get<gdi::Region>(region, gdi::ObjectKind::Region))
            *object = clip;
        SelectClipRgn(dc, region);
        DeleteObject(region);
        if (SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0))
            s.erase = false;
        ReleaseDC(handle, dc);
    }
    return any ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle)
{
    auto window = paintable(handle);
    if (!window)
        return FALSE;
    Desktop::instance().updateNow(*window, true);
    return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN region, UINT flags)
{
    auto window = paintable(handle);
    if (!window)
        return FALSE;
    auto& desktop = Desktop::instance();
    std::optional<gdi::Region> area;
    if (region) {
        area = regionOf(region);
        if (!area) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    } else if (rect) {
        area = gdi::Region(*rect);
    }
    // RDW_ALLCHILDREN always includes children. Without it, children are included unless
    // RDW_NOCHILDREN is set or the window has WS_CLIPCHILDREN.
    const bool children = (flags & RDW_ALLCHILDREN) ||
                          (!(flags & RDW_NOCHILDREN) && !(window->style & WS_CLIPCHILDREN));
    auto& s = Desktop::state(*window);
    if (flags & RDW_INTERNALPAINT)
        s.internal = true;
    // RDW_INVALIDATE wins over RDW_VALIDATE. The RDW_NO* flags that clear pending state take
    // effect only on the validate branch.
    if (flags & RDW_INVALIDATE) {
        desktop.invalidate(*window, area ? &*area : nullptr, (flags & RDW_ERASE) != 0, children,
                           (flags & RDW_FRAME) != 0);
    } else if (flags & RDW_VALIDATE) {
        desktop.validate(*window, area ? &*area : nullptr);
        if (flags & RDW_NOFRAME)
            s.frame = false;
        if (flags & RDW_NOERASE)
            s.erase = false;
        if (flags & RDW_NOINTERNALPAINT)
            s.internal = false;
    }
    // Either flag leads to the same full update, children included when the rule above says so.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        desktop.updateNow(*window, children);
    return TRUE;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    auto window = paintable(handle);
    if (!window || !paint) {
        if (window)
            SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& desktop = Desktop::instance();
    auto& s = Desktop::state(*window);
    // A pending frame repaint is sent first as WM_NCPAINT with wParam 1, and its flag is cleared
    // before the call.
    if (s.frame) {
        s.frame = false;
        window->call(WM_NCPAINT, 1, 0);
    }
    // The update area becomes the paint clip and is validated.
    const gdi::Region area = s.update;
    // The update area and the erase flag are read before validate works on the same state.
    const bool erase = s.erase;
    desktop.validate(*window, nullptr);

    // Zeroing comes before the target lookup, so a failed call leaves a cleared PAINTSTRUCT.
    std::memset(paint, 0, sizeof *paint);
    gdi::DeviceContextTarget target;
    if (!desktop.targetFor(handle, false, target))
        return nullptr;
    gdi::Region clip = area;
    // The update area is in window coordinates. It is shifted by the target origin to match the
    // target's visible region, which then limits all drawing to it.
    clip.offset(target.origin.x, target.origin.y);
    target.visible.intersect(clip);
    HDC dc = gdi::CreateTargetDC(target);
    if (!dc)
        return nullptr;
    paint->hdc = dc;
    paint->rcPaint = area.isEmpty() ? RECT {0, 0, 0, 0} : area.bounds();
    // fErase is TRUE only when an erase was pending and WM_ERASEBKGND returned zero.
    paint->fErase = erase ? !SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) : FALSE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    // The window handle is not used: the context alone identifies the paint.
    if (!paint || !paint->hdc)
        return FALSE;
    // Deleting the context tells the display to show the new pixels.
    DeleteDC(paint->hdc);
    return TRUE;
}
