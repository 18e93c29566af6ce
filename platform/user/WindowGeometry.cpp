/*
 * Answers where a window sits on screen and whether it shows or takes input, by walking the parent
 * chain through WindowTable lookups. A window's rect is relative to its parent's client area, and
 * its client rect is relative to its own rect, so windowOrigin and clientOrigin recurse into each
 * other up to the top level. recalcClient fills that client rect from the window's own
 * WM_NCCALCSIZE answer. hitTest scans top-level windows in z-order, then descends through their
 * children, asking each one with WM_NCHITTEST.
 */
#include "platform/user/WindowGeometry.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>

namespace lumo {

std::shared_ptr<Window> WindowGeometry::live(HWND handle)
{
    // A window that is still listed while it is being destroyed counts as gone, the same as a
    // handle the table does not know.
    auto window = WindowTable::instance().find(handle);
    if (!window || window->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window;
}

POINT WindowGeometry::windowOrigin(const Window& window)
{
    // A top-level window's rect is already in screen coordinates; a parent the table no longer
    // finds falls back to the same rule.
    if (!window.parent)
        return {window.rect.left, window.rect.top};
    auto parent = WindowTable::instance().find(window.parent);
    if (!parent)
        return {window.rect.left, window.rect.top};
    // Example: a parent client origin of (104, 74) and rect.left/top of (10, 5) give a window
    // origin of (114, 79).
    const POINT base = clientOrigin(*parent);
    return {base.x + window.rect.left, base.y + window.rect.top};
}

POINT WindowGeometry::clientOrigin(const Window& window)
{
    const POINT origin = windowOrigin(window);
    return {origin.x + window.client.left, origin.y + window.client.top};
}

RECT WindowGeometry::screenRect(const Window& window)
{
    const POINT o = windowOrigin(window);
    // Only the origin moves; the width and height are taken from rect unchanged.
    return {o.x, o.y, o.x + (window.rect.right - window.rect.left), o.y + (window.rect.bottom - window.rect.top)};
}

RECT WindowGeometry::clientScreenRect(const Window& window)
{
    const POINT o = clientOrigin(window);
    return {o.x, o.y, o.x + (window.client.right - window.client.left), o.y + (window.client.bottom - window.client.top)};
}

bool WindowGeometry::isShowing(const Window& window)
{
    const Window* w = &window;
    // holder keeps the current ancestor alive while w points into it; reassigning it releases the
    // previous one.
    std::shared_ptr<Window> holder;
    for (;;) {
        if (!(w->style & WS_VISIBLE) || w->destroying)
            return false;
        // Only the top-level window's WS_MINIMIZE is checked; an ancestor the table cannot find
        // makes the window count as hidden.
        if (!w->parent)
            return !(w->style & WS_MINIMIZE);
        holder = WindowTable::instance().find(w->parent);
        if (!holder)
            return false;
        w = holder.get();
    }
}

bool WindowGeometry::acceptsInput(const Window& window)
{
    const Window* w = &window;
    std::shared_ptr<Window> holder;
    for (;;) {
        if (w->style & WS_DISABLED)
            return false;
        if (!w->parent)
            return true;
        holder = WindowTable::instance().find(w->parent);
        if (!holder)
            return false;
        w = holder.get();
    }
}

std::shared_ptr<Window> WindowGeometry::root(const std::shared_ptr<Window>& window)
{
    auto w = window;
    // If a parent lookup fails, w becomes null and the loop ends, so the result is null rather
    // than the last window found.
    while (w && w->parent)
        w = WindowTable::instance().find(w->parent);
    return w;
}

void WindowGeometry::recalcClient(Window& window)
{
    NCCALCSIZE_PARAMS params {};
    params.rgrc[0] = window.rect;
    // The window procedure gets the window rect in parent coordinates and may rewrite it in place;
    // with FALSE, only the first rectangle is passed.
    window.call(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params.rgrc[0]));
    RECT c = params.rgrc[0];
    // The client area never leaves the window nor turns inside out.
    c.left = std::max(c.left, window.rect.left);
    c.top = std::max(c.top, window.rect.top);
    // Example: rect {0,0,100,80} and an answer of {120,10,90,70} give left 120 and right max(120,
    // 90) = 120, so the client becomes empty rather than negative.
    c.right = std::max(c.left, std::min(c.right, window.rect.right));
    c.bottom = std::max(c.top, std::min(c.bottom, window.rect.bottom));
    // Stored relative to the window rect, which clientOrigin relies on.
    window.client = offset(c, -window.rect.left, -window.rect.top);
}

namespace {

int askHitTest(Window& window, POINT screen)
{
    // MAKELPARAM keeps only the low 16 bits of each coordinate.
    return static_cast<int>(SendMessageA(window.handle, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

// Descends into the children under the point; returns the deepest taker.
HWND descend(const std::shared_ptr<Window>& window, POINT screen, int* area)
{
    if (*area != HTCLIENT)
        return window->handle;
    // A copy, so the loop keeps a stable list even if a window procedure run by WM_NCHITTEST
    // changes the children.
    const auto children = window->children;
    for (HWND handle : children) {
        auto child = WindowTable::instance().find(handle);
        if (!child || child->destroying || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED))
            continue;
        if (!WindowGeometry::contains(WindowGeometry::screenRect(*child), screen))
            continue;
        const int childArea = askHitTest(*child, screen);
        if (childArea == HTTRANSPARENT)
            continue;
        *area = childArea;
        // The first matching child in list order wins, and its area replaces the parent's; descent
        // stops once an area other than HTCLIENT is reported.
        return descend(child, screen, area);
    }
    return window->handle;
}

} // namespace

HWND WindowGeometry::hitTest(POINT screen, int* area)
{
    int ignored = 0;
    if (!area)
        area = &ignored;
    *area = HTNOWHERE;
    // Top-level rects are tested directly as screen coordinates, and earlier z-order entries win.
    for (HWND handle : WindowTable::instance().zOrder()) {
        auto window = WindowTable::instance().find(handle);
        if (!window || !isShowing(*window) || !contains(window->rect, screen))
            continue;
        const int hit = askHitTest(*window, screen);
        if (hit == HTTRANSPARENT || hit == HTNOWHERE)
            continue;
        *area = hit;
        return descend(window, screen, area);
    }
    return nullptr;
}

} // namespace lumo
