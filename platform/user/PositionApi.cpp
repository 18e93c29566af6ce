// Position, size, visibility and z-order of windows, and the relations
// between them.
#include "platform/kernel/Kernel.h"
#include "platform/user/InputRouter.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

using lumo::Window;
using lumo::WindowGeometry;
using lumo::WindowTable;

namespace {

void notifyChanged(Window& window, const RECT& oldRect, bool wasVisible)
{
    // The observer gets the rectangle and visibility from before the change and compares them with
    // the window's current state.
    if (auto* observer = lumo::windowObserver())
        observer->windowChanged(window, oldRect, wasVisible);
}

// Owned windows stay above their owner, as on the original: raising a
// window raises what it owns over it, keeping their order.
void raiseWithOwned(HWND handle, int depth = 0)
{
    auto& table = WindowTable::instance();
    if (depth > 32)
        return; // owners set through window data may form a loop
    // Raises the window first, then walks a fresh z-order snapshot from its back end. Owned
    // windows lower in the order are raised first and higher ones after them, so they end up above
    // the owner in their old relative order. Each recursive call lifts that window's own owned
    // windows over it.
    table.raise(handle);
    const auto order = table.zOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto other = table.find(*it); other && other->owner == handle && *it != handle)
            raiseWithOwned(*it, depth + 1);
}

// For a child, only its place in the parent's children list changes. HWND_TOP and both topmost
// values put it at the front, HWND_BOTTOM at the end, and a sibling handle right after that
// sibling. A handle that is not a sibling puts it at the front. Only top-level windows get
// WS_EX_TOPMOST set or cleared.
void placeInZOrder(Window& window, HWND insertAfter)
{
    if (window.parent) {
        auto parent = WindowTable::instance().find(window.parent);
        if (!parent)
            return;
        auto& siblings = parent->children;
        // Erasing first keeps the handle unique and makes the search see the list without it. For
        // siblings {A,B,C} with B placed after C: erasing gives {A,C}, C is found at index 1, and
        // it+1 is the end, so the result is {A,C,B}.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
        auto it = siblings.begin();
        if (insertAfter == HWND_BOTTOM)
            it = siblings.end();
        else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
            it = std::find(siblings.begin(), siblings.end(), insertAfter);
            it = it == siblings.end() ? siblings.begin() : it + 1;
        }
        siblings.insert(it, window.handle);
        return;
    }
    auto& table = WindowTable::instance();
    if (insertAfter == HWND_TOPMOST)
        window.exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
        window.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (insertAfter == HWND_BOTTOM)
        table.lower(window.handle);
    else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
        raiseWithOwned(window.handle);
    else
        table.placeBelow(window.handle, insertAfter);
}

// Builds the WINDOWPOS and lets the window procedure edit it through WM_WINDOWPOSCHANGING. It then
// applies rectangle, client, visibility and z-order, notifies the observer and sends
// WM_WINDOWPOSCHANGED. It always returns true.
bool setWindowPos(const std::shared_ptr<Window>& window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WINDOWPOS pos {window->handle, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        pos.x = window->rect.left;
        pos.y = window->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = window->rect.right - window->rect.left;
        pos.cy = window->rect.bottom - window->rect.top;
    }
    // The window procedure may rewrite pos through the pointer, including hwndInsertAfter. That is
    // why placeInZOrder reads pos.hwndInsertAfter rather than insertAfter.
    if (!(flags & SWP_NOSENDCHANGING))
        window->call(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // Clamping happens after the handler, so whatever it wrote still leaves right >= left and
    // bottom >= top.
    pos.cx = std::max(0, pos.cx);
    pos.cy = std::max(0, pos.cy);

    const RECT oldRect = window->rect;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const RECT oldClient = window->client;
    window->rect = RECT {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    const bool sized = pos.cx != oldRect.right - oldRect.left || pos.cy != oldRect.bottom - oldRect.top;
    const bool moved = pos.x != oldRect.left || pos.y != oldRect.top;
    // A pure move leaves window->client untouched; only a size change or SWP_FRAMECHANGED
    // recomputes it.
    if (sized || (flags & SWP_FRAMECHANGED))
        WindowGeometry::recalcClient(*window);
    if (flags & SWP_SHOWWINDOW)
        window->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (!(flags & SWP_NOZORDER))
        placeInZOrder(*window, pos.hwndInsertAfter);

    // The message tells what really changed.
    pos.flags = flags;
    // SWP_NOMOVE and SWP_NOSIZE are added when nothing of that kind changed, even if the caller
    // did not pass them. Flags the caller passed are never removed.
    if (!moved && window->client.left == oldClient.left && window->client.top == oldClient.top)
        pos.flags |= SWP_NOMOVE;
    if (!sized && window->client.right - window->client.left == oldClient.right - oldClient.left &&
        window->client.bottom - window->client.top == oldClient.bottom - oldClient.top)
        pos.flags |= SWP_NOSIZE;
    // The observer hears of the change before the window procedure receives WM_WINDOWPOSCHANGED.
    notifyChanged(*window, oldRect, wasVisible);
    window->call(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // Activation happens only for a visible top-level window shown through SWP_SHOWWINDOW in this
    // call. A plain move or reorder never activates, even without SWP_NOACTIVATE.
    if (!(flags & SWP_NOACTIVATE) && !window->parent && (window->style & WS_VISIBLE) &&
        (flags & (SWP_SHOWWINDOW)))
        SetActiveWindow(window->handle);
    return true;
}

// Owned windows go away while their owner is minimised and come back with it.
void showOwnedWindows(HWND owner, bool show)
{
    // Child windows and windows being destroyed are skipped. Hiding sets hiddenWithOwner, so
    // showing brings back only the windows this hid, not ones hidden by their own code.
    for (const auto& other : WindowTable::instance().all()) {
        if (other->owner != owner || other->destroying || other->parent)
            continue;
        if (!show && (other->style & WS_VISIBLE)) {
            other->hiddenWithOwner = true;
            other->call(WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
            setWindowPos(other, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (show && other->hiddenWithOwner) {
            other->hiddenWithOwner = false;
            other->call(WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
            setWindowPos(other, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

std::shared_ptr<Window> sameThreadWindow(HWND handle)
{
    // Returns null both for a dead handle (setting no error itself) and for another thread's
    // window, which sets ERROR_ACCESS_DENIED.
    auto window = WindowGeometry::live(handle);
    if (window && window->threadId != GetCurrentThreadId()) {
        // FIXME: positioning a window of another thread should go through its queue.
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window;
}

} // namespace

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    auto window = sameThreadWindow(handle);
    if (!window)
        return FALSE;
    return setWindowPos(window, insertAfter, x, y, width, height, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND handle)
{
    // Going through HWND_TOP means a top-level window also lifts the windows it owns above it.
    return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND handle, int command)
{
    auto window = sameThreadWindow(handle);
    if (!window)
        return FALSE;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool minimized = (window->style & WS_MINIMIZE) != 0;
    // Computed before the switch: true only for top-level windows and commands that neither hide,
    // minimise nor ask not to activate. The minimise branch returns without reading it.
    const bool activate = !window->parent && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                          command != SW_SHOWMINNOACTIVE && command != SW_HIDE && command != SW_MINIMIZE;
    switch (command) {
    case SW_HIDE:
        // Hiding a window that is already hidden sends nothing and returns FALSE. In every branch
        // the result is the visibility before the call.
        if (!wasVisible)
            return FALSE;
        window->call(WM_SHOWWINDOW, FALSE, 0);
        setWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        lumo::InputRouter::instance().windowHidden(handle);
        return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        // Minimising keeps rect and saves it in restoreRect. It sets WS_VISIBLE directly rather
        // than through setWindowPos, so no WM_WINDOWPOSCHANGING or WM_WINDOWPOSCHANGED is sent,
        // and WM_SIZE carries a zero size.
        if (!minimized) {
            const RECT old = window->rect;
            window->restoreRect = window->rect;
            window->style |= WS_MINIMIZE;
            window->style |= WS_VISIBLE;
            if (!wasVisible)
                window->call(WM_SHOWWINDOW, TRUE, 0);
            notifyChanged(*window, old, wasVisible);
            window->call(WM_SIZE, SIZE_MINIMIZED, 0);
            showOwnedWindows(handle, false);
            lumo::InputRouter::instance().windowHidden(handle);
        }
        return wasVisible ? TRUE : FALSE;
    }
    default: {
        // Only these four commands leave the minimised state; SW_SHOW or SW_SHOWNA on a minimised
        // window keep it minimised. The rectangle comes back from restoreRect.
        if (minimized && (command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT ||
                          command == SW_SHOWMAXIMIZED)) {
            const RECT old = window->rect;
            window->style &= ~static_cast<DWORD>(WS_MINIMIZE);
            window->rect = window->restoreRect;
            WindowGeometry::recalcClient(*window);
            notifyChanged(*window, old, wasVisible);
            const RECT& c = window->client;
            // WM_SIZE carries the client size: a client of {8,30,808,630} gives MAKELPARAM(800,
            // 600).
            window->call(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
            showOwnedWindows(handle, true);
        }
        if (!wasVisible) {
            window->call(WM_SHOWWINDOW, TRUE, 0);
            setWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (activate)
            SetActiveWindow(handle);
        return wasVisible ? TRUE : FALSE;
    }
    }
}

BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    auto window = WindowGeometry::live(handle);
    // ERROR_INVALID_PARAMETER is set only when the window exists but rect is null; a bad handle
    // sets no error here.
    if (!window || !rect) {
        if (window)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = WindowGeometry::screenRect(*window);
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect)
{
    auto window = WindowGeometry::live(handle);
    if (!window || !rect) {
        if (window)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = RECT {0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point)
{
    auto window = WindowGeometry::live(handle);
    if (!window || !point)
        return FALSE;
    // Adds the offset WindowGeometry::clientOrigin gives for the window; ScreenToClient below
    // subtracts the same offset.
    const POINT o = WindowGeometry::clientOrigin(*window);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point)
{
    auto window = WindowGeometry::live(handle);
    if (!window || !point)
        return FALSE;
    const POINT o = WindowGeometry::clientOrigin(*window);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    // A null window is the screen.
    POINT a {0, 0}, b {0, 0};
    if (from) {
        auto window = WindowGeometry::live(from);
        if (!window)
            return 0;
        a = WindowGeometry::clientOrigin(*window);
    }
    if (to) {
        auto window = WindowGeometry::live(to);
        if (!window)
            return 0;
        b = WindowGeometry::clientOrigin(*window);
    }
    // Moving from a window whose client origin is (100,50) to one at (20,10) gives dx=80 and
    // dy=40, so every point is shifted by that and the result is MAKELONG(80,40). Each delta is
    // cut to 16 bits, so dx=-5 becomes the low word 0xFFFB.
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The error is cleared so that a caller can tell a zero offset from a failure that returned 0.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

HWND WindowFromPoint(POINT point)
{
    return WindowGeometry::hitTest(point, nullptr);
}

HWND ChildWindowFromPoint(HWND parentHandle, POINT point)
{
    auto parent = WindowGeometry::live(parentHandle);
    if (!parent)
        return nullptr;
    // The point is tested against the parent's client size, then against each child's rect in
    // children order, and the first hit wins. Only children being destroyed are skipped; hidden or
    // disabled ones still match. With no hit, the parent itself is returned.
    const RECT client {0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top};
    if (!WindowGeometry::contains(client, point))
        return nullptr;
    for (HWND handle : parent->children) {
        auto child = WindowTable::instance().find(handle);
        if (child && !child->destroying && WindowGeometry::contains(child->rect, point))
            return handle;
    }
    return parentHandle;
}

HWND GetParent(HWND handle)
{
    auto window = WindowGeometry::live(handle);
    if (!window)
        return nullptr;
    // Children have their parent; popups their owner; overlapped windows nothing.
    if (window->style & WS_CHILD)
        return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND SetParent(HWND handle, HWND newParent)
{
    auto window = WindowGeometry::live(handle);
    // Only a window that already has a parent can be moved; a top-level window or a bad handle
    // sets ERROR_INVALID_PARAMETER.
    if (!window || !window->parent) {
        // FIXME: turning top-level windows into children (and back) is not needed yet.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto parent = WindowGeometry::live(newParent);
    // Refuses the window itself or one of its descendants as the new parent, since either would
    // make a cycle; this returns null without setting an error.
    if (!parent || newParent == handle || lumo::isDescendant(handle, newParent))
        return nullptr;
    const HWND old = window->parent;
    if (auto oldParent = WindowTable::instance().find(old)) {
        auto& siblings = oldParent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
    window->parent = newParent;
    // Goes to the front of the new parent's children, the same place HWND_TOP gives. The rectangle
    // is kept, and the observer gets the current rect as the old one.
    parent->children.insert(parent->children.begin(), handle);
    notifyChanged(*window, window->rect, (window->style & WS_VISIBLE) != 0);
    return old;
}

namespace {

std::vector<HWND> siblingsOf(const Window& window)
{
    if (window.parent) {
        auto parent = WindowTable::instance().find(window.parent);
        return parent ? parent->children : std::vector<HWND> {};
    }
    // Top-level windows are ordered by the global z-order, whose front is the top.
    return WindowTable::instance().zOrder();
}

} // namespace

HWND GetWindow(HWND handle, UINT relation)
{
    auto window = WindowGeometry::live(handle);
    if (!window)
        return nullptr;
    switch (relation) {
    case GW_CHILD:
        return window->children.empty() ? nullptr : window->children.front();
    case GW_OWNER:
        return window->owner;
    case GW_ENABLEDPOPUP:
        // The enabled, showing popup the window owns, topmost first.
        for (HWND other : WindowTable::instance().zOrder()) {
            auto popup = WindowTable::instance().find(other);
            if (popup && popup->owner == handle && !popup->destroying && (popup->style & WS_VISIBLE) &&
                !(popup->style & WS_DISABLED))
                return other;
        }
        return nullptr;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        const auto siblings = siblingsOf(*window);
        if (siblings.empty())
            return nullptr;
        if (relation == GW_HWNDFIRST)
            return siblings.front();
        if (relation == GW_HWNDLAST)
            return siblings.back();
        auto it = std::find(siblings.begin(), siblings.end(), handle);
        if (it == siblings.end())
            return nullptr;
        // NEXT steps toward the end (lower) and PREV toward the front, with null at either end.
        // For siblings {A,B,C}, NEXT of C is null and PREV of B is A.
        if (relation == GW_HWNDNEXT)
            return it + 1 == siblings.end() ? nullptr : *(it + 1);
        return it == siblings.begin() ? nullptr : *(it - 1);
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetTopWindow(HWND handle)
{
    // A null handle stands for the desktop, as GetDesktopWindow returns null, so the answer is the
    // top window of the global z-order.
    if (!handle) {
        const auto order = WindowTable::instance().zOrder();
        return order.empty() ? nullptr : order.front();
    }
    return GetWindow(handle, GW_CHILD);
}

HWND GetAncestor(HWND handle, UINT flags)
{
    auto window = WindowGeometry::live(handle);
    if (!window)
        return nullptr;
    switch (flags) {
    case GA_PARENT: return window->parent;
    case GA_ROOT: return WindowGeometry::root(window)->handle;
    case GA_ROOTOWNER: {
        auto w = WindowGeometry::root(window);
        // Climbs owners from the top-level ancestor and stops at the first owner handle that no
        // longer resolves.
        while (w->owner)
            if (auto owner = WindowTable::instance().find(w->owner))
                w = owner;
            else
                break;
        return w->handle;
    }
    default: return nullptr;
    }
}

HWND GetDesktopWindow()
{
    // The desktop is not a window of ours; the screen stands for it as null.
    return nullptr;
}

BOOL IsChild(HWND parent, HWND window)
{
    return lumo::isDescendant(parent, window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle)
{
    auto window = WindowTable::instance().find(handle);
    if (!window || window->destroying)
        return FALSE;
    // Visible only when the window and every ancestor have WS_VISIBLE. A parent handle that no
    // longer resolves ends the walk as visible.
    for (auto w = window; w; w = w->parent ? WindowTable::instance().find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL IsWindowEnabled(HWND handle)
{
    auto window = WindowTable::instance().find(handle);
    return window && !window->destroying && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND handle)
{
    auto window = WindowTable::instance().find(handle);
    // Unlike IsWindowVisible, this still reports a window that is being destroyed.
    return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle)
{
    auto window = WindowTable::instance().find(handle);
    return window && (window->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    auto window = WindowGeometry::live(dialog);
    if (!window)
        return nullptr;
    // Searches direct children only, and the first child with a matching id wins.
    for (HWND child : window->children)
        if (auto c = WindowTable::instance().find(child); c && c->id == id)
            return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    auto window = WindowGeometry::live(handle);
    // Top-level windows always report 0, whatever id they hold.
    return window && window->parent ? static_cast<int>(window->id) : 0;
}
