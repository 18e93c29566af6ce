// Window classes, window creation and destruction, window data and the
// default window procedure (the part that needs no display).
#include "platform/kernel/Kernel.h"
#include "platform/user/InputRouter.h"
#include "platform/user/MessageChannel.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/User.h"
#include "platform/user/Window.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <cstring>

using lumo::Window;
using lumo::WindowTable;

namespace {

// A window stays a window until WM_NCDESTROY has been handled, as on the
// original: its handlers of WM_DESTROY may still read and change its data.
std::shared_ptr<Window> ownWindow(HWND handle)
{
    // windows_ holds only handles that insert built with this process's id, so a handle of another
    // process fails here with ERROR_INVALID_WINDOW_HANDLE.
    auto window = WindowTable::instance().find(handle);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

void detachFromParent(Window& window)
{
    if (!window.parent)
        return;
    // If the parent is no longer in the table there is no list to detach from.
    if (auto parent = WindowTable::instance().find(window.parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
    }
}

// Children get WM_DESTROY after their parent and WM_NCDESTROY before it, as
// on the original.
void destroyTree(const std::shared_ptr<Window>& window)
{
    // Set before WM_DESTROY, so a DestroyWindow call made from a handler returns TRUE without
    // starting again. CreateWindowExA also checks this flag after WM_CREATE.
    window->destroying = true;
    window->call(WM_DESTROY, 0, 0);
    // Copied because each child's destroyTree calls detachFromParent, which erases from the vector
    // being walked.
    const auto children = window->children;
    for (HWND child : children)
        if (auto c = WindowTable::instance().find(child))
            destroyTree(c);
    // The window stays in the table until erase, so WM_NCDESTROY handlers and the observer can
    // still look it up.
    window->call(WM_NCDESTROY, 0, 0);
    if (auto* observer = lumo::windowObserver())
        observer->windowDestroyed(*window);
    detachFromParent(*window);
    WindowTable::instance().erase(window->handle);
    if (window->queue)
        window->queue->forgetWindow(window->handle);
}

LONG_PTR* extraSlot(Window& window, int index)
{
    // The index plus one pointer-sized value must fit in the extra bytes. With cbWndExtra 16 and
    // 8-byte values, indexes 0 to 8 are accepted and 9 is refused, since it would need 17 bytes.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window.extra.size())
        return nullptr;
    return reinterpret_cast<LONG_PTR*>(window.extra.data() + index);
}

LRESULT onWindowPosChanged(Window& window, const WINDOWPOS& pos)
{
    const RECT& c = window.client;
    // The size comes from window.client, so the client rectangle must be updated before
    // WM_WINDOWPOSCHANGED arrives. No WM_SIZE is sent while the window is minimised.
    if (!(pos.flags & SWP_NOSIZE) && !(window.style & WS_MINIMIZE))
        window.call(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    if (!(pos.flags & SWP_NOMOVE))
        window.call(WM_MOVE, 0, MAKELPARAM(window.rect.left + c.left, window.rect.top + c.top));
    return 0;
}

LRESULT onSetCursor(Window& window, HWND target, LPARAM lParam)
{
    // The parent may decide first, as on the original.
    if (window.parent && SendMessageA(window.parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), lParam))
        return TRUE;
    // The low word of lParam is the hit-test code. It is read as signed so that HTERROR and
    // HTTRANSPARENT come through negative.
    const auto area = static_cast<SHORT>(LOWORD(lParam));
    // Inside the client area the class cursor wins when the class has one.
    if (area == HTCLIENT && window.windowClass->info.hCursor) {
        SetCursor(window.windowClass->info.hCursor);
        return TRUE;
    }
    // Outside the client area, top-level windows fall back to the arrow but still return FALSE.
    if (area != HTCLIENT && !window.parent)
        SetCursor(lumo::InputRouter::instance().arrowCursor());
    return FALSE;
}

LRESULT onMouseActivate(Window& window, WPARAM wParam, LPARAM lParam)
{
    // A zero answer from the parent means it has no opinion, so the window answers MA_ACTIVATE
    // itself.
    if (window.parent)
        if (const LRESULT how = SendMessageA(window.parent, WM_MOUSEACTIVATE, wParam, lParam))
            return how;
    return MA_ACTIVATE;
}

LRESULT onActivate(Window& window, WPARAM state)
{
    // An activated window that is not minimised takes the keyboard.
    if (LOWORD(state) != WA_INACTIVE && !HIWORD(state))
        SetFocus(window.handle);
    return 0;
}

LRESULT onCancelMode(Window& window)
{
    if (GetCapture() == window.handle)
        ReleaseCapture();
    return 0;
}

LRESULT onMouseWheel(Window& window, WPARAM wParam, LPARAM lParam)
{
    // Children pass the wheel on to their parent.
    return window.parent ? SendMessageA(window.parent, WM_MOUSEWHEEL, wParam, lParam) : 0;
}

LRESULT onSystemMenu(Window& window, WPARAM command, LPARAM lParam)
{
    auto tracker = lumo::systemMenuTracker();
    // The system menu is shown only for top-level windows, and only once the menu layer has
    // registered a tracker.
    if (!tracker || window.parent)
        return 0;
    // By mouse the menu opens where the icon was pressed; by key under the icon.
    POINT at {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Masking off the low four bits matches the command whatever those bits carry.
    if ((command & 0xFFF0) == SC_KEYMENU) {
        // For the key case the menu opens at the client area's top-left corner in screen
        // coordinates.
        const POINT origin = lumo::WindowGeometry::windowOrigin(window);
        at = POINT {origin.x + window.client.left, origin.y + window.client.top};
    }
    tracker(window.handle, at);
    return 0;
}

LRESULT onSysCommand(Window& window, WPARAM command, LPARAM lParam)
{
    switch (command & 0xFFF0) {
    case SC_CLOSE: return SendMessageA(window.handle, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: ShowWindow(window.handle, SW_MINIMIZE); return 0;
    case SC_RESTORE: ShowWindow(window.handle, SW_RESTORE); return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU: return onSystemMenu(window, command, lParam);
    default: return 0;
    }
}

LRESULT onSysKeyDown(Window& window, WPARAM key, LPARAM lParam)
{
    // Bit 29 of lParam is set when Alt is held with the key.
    const bool alt = (lParam & (1 << 29)) != 0;
    if (alt && key == VK_F4) {
        // Alt+F4 pressed in a child closes its top-level window. The message is posted, so the
        // close runs after the current key message has returned.
        auto root = lumo::WindowGeometry::root(WindowTable::instance().find(window.handle));
        if (root)
            PostMessageA(root->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
}

LRESULT onSysChar(Window& window, WPARAM character, LPARAM lParam)
{
    // Alt+Space opens the system menu through SC_KEYMENU. The space passed in lParam becomes the
    // point's x, which the key case then replaces.
    if (character == ' ' && (lParam & (1 << 29)))
        SendMessageA(window.handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    return 0;
}

// The part of the default window procedure that needs no display; the
// display layer's extension handles frames, painting and cursors first.
LRESULT defaultWindowBehaviour(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: return 0; // no frame: the client area is the window
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCACTIVATE: return TRUE;
    // lParam points to the WINDOWPOS of the move.
    case WM_WINDOWPOSCHANGED: return onWindowPosChanged(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_SETCURSOR: return onSetCursor(window, reinterpret_cast<HWND>(wParam), lParam);
    case WM_MOUSEACTIVATE: return onMouseActivate(window, wParam, lParam);
    case WM_ACTIVATE: return onActivate(window, wParam);
    case WM_CANCELMODE: return onCancelMode(window);
    case WM_MOUSEWHEEL: return onMouseWheel(window, wParam, lParam);
    case WM_SYSCOMMAND: return onSysCommand(window, wParam, lParam);
    case WM_SYSKEYDOWN: return onSysKeyDown(window, wParam, lParam);
    case WM_SYSCHAR: return onSysChar(window, wParam, lParam);
    case WM_QUERYOPEN: return TRUE;
    case WM_PAINT: return 0;
    // Every message not handled above answers 0.
    default: return 0;
    }
}

} // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WindowTable::instance().registerClass(*windowClass, false);
}

ATOM RegisterClassA(const WNDCLASSA* c)
{
    if (!c) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The short form is widened field by field, with no small icon.
    WNDCLASSEXA ex {sizeof(WNDCLASSEXA), c->style, c->lpfnWndProc, c->cbClsExtra, c->cbWndExtra, c->hInstance,
                    c->hIcon, c->hCursor, c->hbrBackground, c->lpszMenuName, c->lpszClassName, nullptr};
    return RegisterClassExA(&ex);
}

// The instance is ignored: one class name is unique across the whole process.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    if (!WindowTable::instance().unregisterClass(className)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out)
{
    auto cls = WindowTable::instance().findClass(className);
    if (!cls || !out) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    const auto& i = cls->info;
    *out = WNDCLASSA {i.style, i.lpfnWndProc, i.cbClsExtra, i.cbWndExtra, i.hInstance, i.hIcon, i.hCursor,
                      i.hbrBackground, i.lpszMenuName, cls->name.c_str()};
    return TRUE;
}

int GetClassNameA(HWND handle, LPSTR className, int size)
{
    auto window = ownWindow(handle);
    if (!window || !className || size <= 0)
        return 0;
    const std::string& name = window->windowClass->name;
    // Copies at most size - 1 bytes plus the terminator. For "Button" with size 4 it copies "But"
    // and returns 3.
    const int n = std::min<int>(static_cast<int>(name.size()), size - 1);
    std::memcpy(className, name.data(), static_cast<std::size_t>(n));
    className[n] = '\0';
    return n;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto cls = WindowTable::instance().findClass(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Message-only windows never cause the display to be opened.
    if (parent != HWND_MESSAGE)
        lumo::ensureDisplay();
    auto window = std::make_shared<Window>();
    window->windowClass = cls;
    window->proc = cls->info.lpfnWndProc;
    // The window is made hidden and shown once WM_CREATE has run.
    const bool showAfterCreate = (style & WS_VISIBLE) != 0;
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    window->style = style;
    window->exStyle = static_cast<DWORD>(exStyle);
    window->instance = instance;
    // A negative cbWndExtra gives no extra bytes.
    window->extra.assign(static_cast<std::size_t>(std::max(0, cls->info.cbWndExtra)), 0);
    if (parent == HWND_MESSAGE) {
        window->messageOnly = true;
    } else if (style & WS_CHILD) {
        // A child's parent must be a window in this process's table; ownWindow has already set the
        // error.
        if (!ownWindow(parent))
            return nullptr;
        window->parent = parent;
        window->id = reinterpret_cast<LONG_PTR>(menu);
    } else if (parent) {
        // A top-level window's "parent" is its owner: the owner's own top-level window.
        auto owner = ownWindow(parent);
        if (!owner)
            return nullptr;
        // Climbs parent links so that the owner is always a top-level window.
        while (owner->parent)
            owner = WindowTable::instance().find(owner->parent);
        window->owner = owner->handle;
    }
    // A default width replaces the height too; a default x below replaces y as well.
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
        // A top-level window nobody placed opens in the middle of the
        // monitor the user works on.
        if (!(style & WS_CHILD)) {
            POINT pointer {0, 0};
            GetCursorPos(&pointer);
            MONITORINFO info {sizeof info, {}, {}, 0};
            if (GetMonitorInfoA(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &info)) {
                // For a work area of 1920 by 1040 at the origin and the default 640 by 480, x =
                // (1920 - 640) / 2 = 640 and y = (1040 - 480) / 2 = 280.
                x = info.rcWork.left + (info.rcWork.right - info.rcWork.left - width) / 2;
                y = info.rcWork.top + (info.rcWork.bottom - info.rcWork.top - height) / 2;
            }
        }
    }
    window->rect = RECT {x, y, x + width, y + height};
    // The client area covers the whole window until recalcClient has asked WM_NCCALCSIZE.
    window->client = RECT {0, 0, width, height};
    window->restoreRect = window->rect;
    // The window belongs to the calling thread's queue. DestroyWindow refuses any other thread.
    window->queue = lumo::MessageQueue::current();
    window->threadId = window->queue->threadId();

    // insert fails only when every slot is taken.
    if (!WindowTable::instance().insert(window)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Other processes can reach the window from the moment its handle exists.
    lumo::MessageChannel::instance().listen();
    // New children go first in the parent's list, which puts them at the top of the sibling
    // z-order.
    if (window->parent)
        WindowTable::instance().find(window->parent)->children.insert(
            WindowTable::instance().find(window->parent)->children.begin(), window->handle);
    if (auto* observer = lumo::windowObserver())
        observer->windowCreated(*window);

    // CREATESTRUCTA lists cy before cx and y before x. The style passed here already lacks
    // WS_VISIBLE.
    CREATESTRUCTA create {param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                          className, static_cast<DWORD>(exStyle)};
    // A zero answer aborts creation. DefWindowProcA answers TRUE and stores the window text there.
    if (!window->call(WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        destroyTree(window);
        return nullptr;
    }
    // Message-only windows have no place on a screen, hence no geometry messages.
    if (!window->messageOnly)
        lumo::WindowGeometry::recalcClient(*window);
    // -1 from WM_CREATE aborts creation. The window still gets WM_DESTROY and WM_NCDESTROY.
    if (window->call(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        destroyTree(window);
        return nullptr;
    }
    // A handler may have destroyed the window during WM_CREATE. The caller then gets null, even
    // though destruction has already run.
    if (window->destroying)
        return nullptr;
    if (window->messageOnly)
        return window->handle;
    const RECT& c = window->client;
    // The first WM_SIZE and WM_MOVE are sent directly, because no WM_WINDOWPOSCHANGED has happened
    // yet.
    window->call(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    window->call(WM_MOVE, 0, MAKELPARAM(window->rect.left + c.left, window->rect.top + c.top));
    if (showAfterCreate && !window->destroying)
        ShowWindow(window->handle, SW_SHOW);
    return window->handle;
}

BOOL DestroyWindow(HWND handle)
{
    auto window = ownWindow(handle);
    if (!window)
        return FALSE;
    // Only the thread that created the window may destroy it.
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Owned windows go first, as on the original.
    for (const auto& other : WindowTable::instance().all())
        if (other->owner == handle && !other->destroying)
            DestroyWindow(other->handle);
    // A repeated call made during destruction reports success without doing the work again.
    if (window->destroying)
        return TRUE;
    // A visible window is hidden first, so its parent's area repaints and
    // activation and focus move on before it hears WM_DESTROY.
    if (window->style & WS_VISIBLE)
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The input router drops its references to the window before the tree is torn down.
    lumo::InputRouter::instance().windowDestroyed(handle);
    destroyTree(window);
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    // Null and wider values are refused. Numbers of this process are checked in the local table;
    // all others are asked of the message channel.
    if (!handle || reinterpret_cast<std::uintptr_t>(handle) > 0xFFFFFFFFu)
        return FALSE;
    const auto number = HandleToWindowNumber(handle);
    if (WindowTable::isOwnNumber(number)) {
        return WindowTable::instance().find(handle) ? TRUE : FALSE;
    }
    return lumo::MessageChannel::instance().windowExists(number) ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The display layer's extension sees every message first. When it handles one, the table is
    // not consulted at all.
    if (auto extension = lumo::defaultProcedureExtension()) {
        LRESULT result = 0;
        if (extension(handle, message, wParam, lParam, &result))
            return result;
    }
    auto window = WindowTable::instance().find(handle);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // An integer resource id given as the name is not taken as text.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            window->text = create->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        // A null lParam clears the text.
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (auto* observer = lumo::windowObserver())
            observer->windowTextChanged(*window);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        // wParam is the buffer size including the terminator. With text "Hello" and wParam 3 it
        // copies "He" and returns 2.
        const std::size_t n = std::min<std::size_t>(window->text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), window->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
        // Closing destroys the window by default. A procedure that handles WM_CLOSE itself can
        // keep the window alive.
        DestroyWindow(handle);
        return 0;
    default:
        return defaultWindowBehaviour(*window, message, wParam, lParam);
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null procedure answers 0; it does not fall back to the default procedure.
    return proc ? proc(window, message, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index)
{
    auto window = ownWindow(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    // Children report their parent and top-level windows their owner.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    // Styles are sign-extended through LONG, so a style with WS_POPUP set reads back as negative.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
    case GWL_USERDATA: return window->userData;
    case GWL_ID: return window->id;
    default:
        // Every other index addresses the class's extra bytes, the DWLP_ offsets included.
        if (auto* slot = extraSlot(*window, index))
            return *slot;
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    auto window = ownWindow(handle);
    if (!window)
        return 0;
    // The old value is read before anything changes. For an invalid index this call has already
    // set the error.
    LONG_PTR old = GetWindowLongPtrA(handle, index);
    switch (index) {
    case GWL_WNDPROC: window->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // The window hears of the change and may adjust the new style first.
        DWORD& field = index == GWL_STYLE ? window->style : window->exStyle;
        STYLESTRUCT change {field, static_cast<DWORD>(value)};
        // An unchanged style sends no messages.
        if (change.styleOld == change.styleNew)
            break;
        // The handler may rewrite styleNew, and its value is what gets stored.
        window->call(WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
        field = change.styleNew;
        window->call(WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
        break;
    }
    case GWL_USERDATA: window->userData = value; break;
    case GWL_ID: window->id = value; break;
    // Only the owner field changes, even for a child; the parent link stays as it was.
    case GWL_HWNDPARENT: window->owner = reinterpret_cast<HWND>(value); break;
    default:
        if (auto* slot = extraSlot(*window, index)) {
            *slot = value;
            break;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return old;
}

LONG_PTR GetWindowLongA(HWND window, int index)
{
    // Pointer-sized values are used here as well.
    return GetWindowLongPtrA(window, index);
}

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value)
{
    return SetWindowLongPtrA(window, index, value);
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId)
{
    const auto number = HandleToWindowNumber(handle);
    // For another process's window the thread id is not known here. The process id comes from the
    // handle's bits and 0 is returned.
    if (!WindowTable::isOwnNumber(number)) {
        if (!IsWindow(handle)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (processId)
            *processId = WindowTable::processOfNumber(number);
        return 0;
    }
    auto window = ownWindow(handle);
    if (!window)
        return 0;
    if (processId)
        *processId = GetCurrentProcessId();
    // The thread id is the one recorded from the creating thread's queue.
    return window->threadId;
}
