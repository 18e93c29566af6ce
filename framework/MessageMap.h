// Message maps: a static table per class that binds messages, commands and
// notifications to member handlers. A table names its base class's table,
// so a search runs from the most derived class up to CCmdTarget and the
// first matching entry wins; a derived class overrides a handler simply by
// listing the same message.
//
// A class with a table declares
//     static const MessageMap* messageMap();
//     const MessageMap* GetMessageMap() const override { return messageMap(); }
// and defines it with entries built by the templates in namespace On:
//     const MessageMap* MainDialog::messageMap()
//     {
//         static constexpr MessageMapEntry entries[] = {
//             On::Command<&MainDialog::onAdd>(1002),
//             On::Control<&MainDialog::onFormatChange>(CBN_SELCHANGE, 1066),
//             On::Message<&MainDialog::onEncoderMessage>(0x720),
//         };
//         static constexpr MessageMap map {&CDialog::messageMap, entries};
//         return &map;
//     }
// Each template checks the handler's signature at compile time.
#pragma once

#include "framework/CPoint.h"
#include "platform/base/Messages.h"
#include "platform/base/Types.h"
#include "platform/controls/Controls.h"

#include <span>
#include <type_traits>

class CCmdTarget;
class CWnd;
class CDC;
struct CREATESTRUCTA;

// A child's notification as it comes back to the child itself.
constexpr UINT ReflectedMessage(UINT message)
{
    return OCM__BASE + message;
}

// The control-colour messages share one entry: WM_CTLCOLOR, the number the
// family had before it was split by control type.
constexpr UINT WM_CTLCOLOR_FAMILY = 0x0019;

// The control types of the family, as a control-colour handler gets them.
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

// What a control-colour entry is handed: the family's messages differ only
// in the control type, which is message - WM_CTLCOLORMSGBOX.
struct CtlColorArgs {
    HDC dc;
    HWND control;
    UINT ctlType;
};

// Calls the handler; false when the handler declined (the search goes on).
using MessageThunk = bool (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam, LRESULT& result);

struct MessageMapEntry {
    UINT message;
    UINT code;    // notification code, for commands and notifications
    UINT firstId; // id range, for commands and notifications
    UINT lastId;
    MessageThunk thunk;
};

struct MessageMap {
    const MessageMap* (*base)(); // null for the root
    std::span<const MessageMapEntry> entries;
};

namespace On {

namespace detail {

template <typename Member>
struct MemberTraits;
template <typename C, typename R, typename... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
};
template <auto F>
using ClassOf = typename MemberTraits<decltype(F)>::Class;

template <typename C, typename Signature>
struct MemberOfType;
template <typename C, typename R, typename... A>
struct MemberOfType<C, R(A...)> {
    using type = R (C::*)(A...);
};

// The handler F has exactly this signature.
template <auto F, typename Signature>
concept Handler = std::is_same_v<decltype(F), typename MemberOfType<ClassOf<F>, Signature>::type>;

template <auto F>
ClassOf<F>& target(CCmdTarget& t)
{
    return static_cast<ClassOf<F>&>(t);
}

// Temporary objects for the handles a message carries; defined with CWnd
// and CDC so this header needs neither.
CWnd* windowFromHandle(HWND window);
CDC* dcFromHandle(HDC dc);

// Reflected entries answer to whichever control the notification came from.
constexpr UINT AnyId = 0xFFFFFFFFu;

} // namespace detail

// -------------------------------------------------------------- messages

// Any message, raw parameters.
template <auto F>
    requires detail::Handler<F, LRESULT(WPARAM, LPARAM)>
constexpr MessageMapEntry Message(UINT message)
{
    return {message, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                r = (detail::target<F>(t).*F)(w, l);
                return true;
            }};
}

// ------------------------------------------------------------- commands

// WM_COMMAND with code 0 (menu item, accelerator, button click) from id.
template <auto F>
    requires detail::Handler<F, void()>
constexpr MessageMapEntry Command(UINT id)
{
    return {WM_COMMAND, 0, id, id, [](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)();
                r = 0;
                return true;
            }};
}

// WM_COMMAND with code 0 from any id in [first, last]; the handler gets the id.
template <auto F>
    requires detail::Handler<F, void(UINT)>
constexpr MessageMapEntry CommandRange(UINT first, UINT last)
{
    return {WM_COMMAND, 0, first, last, [](CCmdTarget& t, WPARAM w, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)(LOWORD(w));
                r = 0;
                return true;
            }};
}

// A control's notification code through WM_COMMAND (CBN_SELCHANGE, ...).
template <auto F>
    requires detail::Handler<F, void()>
constexpr MessageMapEntry Control(UINT code, UINT id)
{
    return {WM_COMMAND, code, id, id, [](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)();
                r = 0;
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, void(UINT)>
constexpr MessageMapEntry ControlRange(UINT code, UINT first, UINT last)
{
    return {WM_COMMAND, code, first, last, [](CCmdTarget& t, WPARAM w, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)(LOWORD(w));
                r = 0;
                return true;
            }};
}

// WM_NOTIFY with that code from id; the handler may set the result.
template <auto F>
    requires detail::Handler<F, void(NMHDR*, LRESULT*)>
constexpr MessageMapEntry Notify(UINT code, UINT id)
{
    return {WM_NOTIFY, code, id, id, [](CCmdTarget& t, WPARAM, LPARAM l, LRESULT& r) {
                r = 0;
                (detail::target<F>(t).*F)(reinterpret_cast<NMHDR*>(l), &r);
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, void(UINT, NMHDR*, LRESULT*)>
constexpr MessageMapEntry NotifyRange(UINT code, UINT first, UINT last)
{
    return {WM_NOTIFY, code, first, last, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                r = 0;
                (detail::target<F>(t).*F)(static_cast<UINT>(w), reinterpret_cast<NMHDR*>(l), &r);
                return true;
            }};
}

// --------------------------------------------------- reflected to a child

// The control's own WM_COMMAND notification coming back to it. A void
// handler takes it away from the parent; a BOOL handler that returns FALSE
// lets the parent handle it as well.
template <auto F>
    requires detail::Handler<F, void()>
constexpr MessageMapEntry ReflectedCommand(UINT code)
{
    return {ReflectedMessage(WM_COMMAND), code, 0, detail::AnyId, [](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)();
                r = 0;
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, BOOL()>
constexpr MessageMapEntry ReflectedCommand(UINT code)
{
    return {ReflectedMessage(WM_COMMAND), code, 0, detail::AnyId, [](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
                r = 0;
                return (detail::target<F>(t).*F)() != FALSE;
            }};
}

template <auto F>
    requires detail::Handler<F, void(NMHDR*, LRESULT*)>
constexpr MessageMapEntry ReflectedNotify(UINT code)
{
    return {ReflectedMessage(WM_NOTIFY), code, 0, detail::AnyId,
            [](CCmdTarget& t, WPARAM, LPARAM l, LRESULT& r) {
                r = 0;
                (detail::target<F>(t).*F)(reinterpret_cast<NMHDR*>(l), &r);
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, BOOL(NMHDR*, LRESULT*)>
constexpr MessageMapEntry ReflectedNotify(UINT code)
{
    return {ReflectedMessage(WM_NOTIFY), code, 0, detail::AnyId,
            [](CCmdTarget& t, WPARAM, LPARAM l, LRESULT& r) {
                r = 0;
                return (detail::target<F>(t).*F)(reinterpret_cast<NMHDR*>(l), &r) != FALSE;
            }};
}

// Any WM_CTLCOLOR* coming back to the control: the handler gets the control
// type and returns the brush for its background. A null brush leaves the
// message to the parent.
template <auto F>
    requires detail::Handler<F, HBRUSH(CDC*, UINT)>
constexpr MessageMapEntry ReflectedCtlColor()
{
    return {ReflectedMessage(WM_CTLCOLOR_FAMILY), 0, 0, 0, [](CCmdTarget& t, WPARAM, LPARAM l, LRESULT& r) {
                const auto* args = reinterpret_cast<const CtlColorArgs*>(l);
                HBRUSH brush = (detail::target<F>(t).*F)(detail::dcFromHandle(args->dc), args->ctlType);
                r = reinterpret_cast<LRESULT>(brush);
                return brush != nullptr;
            }};
}

// ------------------------------------------------ common messages, cracked

template <auto F>
    requires detail::Handler<F, HBRUSH(CDC*, CWnd*, UINT)>
constexpr MessageMapEntry CtlColor()
{
    return {WM_CTLCOLOR_FAMILY, 0, 0, 0, [](CCmdTarget& t, WPARAM, LPARAM l, LRESULT& r) {
                const auto* args = reinterpret_cast<const CtlColorArgs*>(l);
                r = reinterpret_cast<LRESULT>((detail::target<F>(t).*F)(
                    detail::dcFromHandle(args->dc), detail::windowFromHandle(args->control), args->ctlType));
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, void(int, DRAWITEMSTRUCT*)>
constexpr MessageMapEntry DrawItem()
{
    return {WM_DRAWITEM, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(static_cast<int>(w), reinterpret_cast<DRAWITEMSTRUCT*>(l));
                r = TRUE;
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, void(int, MEASUREITEMSTRUCT*)>
constexpr MessageMapEntry MeasureItem()
{
    return {WM_MEASUREITEM, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(static_cast<int>(w), reinterpret_cast<MEASUREITEMSTRUCT*>(l));
                r = TRUE;
                return true;
            }};
}

// Messages whose handler takes nothing and returns nothing.
template <auto F, UINT Msg>
    requires detail::Handler<F, void()>
constexpr MessageMapEntry Plain()
{
    return {Msg, 0, 0, 0, [](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)();
                r = 0;
                return true;
            }};
}
template <auto F> constexpr MessageMapEntry Paint() { return Plain<F, WM_PAINT>(); }
template <auto F> constexpr MessageMapEntry Destroy() { return Plain<F, WM_DESTROY>(); }
template <auto F> constexpr MessageMapEntry NcDestroy() { return Plain<F, WM_NCDESTROY>(); }
template <auto F> constexpr MessageMapEntry Close() { return Plain<F, WM_CLOSE>(); }
template <auto F> constexpr MessageMapEntry CancelMode() { return Plain<F, WM_CANCELMODE>(); }
template <auto F> constexpr MessageMapEntry SysColorChange() { return Plain<F, WM_SYSCOLORCHANGE>(); }

template <auto F>
    requires detail::Handler<F, int(CREATESTRUCTA*)>
constexpr MessageMapEntry Create()
{
    return {WM_CREATE, 0, 0, 0, [](CCmdTarget& t, WPARAM, LPARAM l, LRESULT& r) {
                r = (detail::target<F>(t).*F)(reinterpret_cast<CREATESTRUCTA*>(l));
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, void(UINT_PTR)>
constexpr MessageMapEntry Timer()
{
    return {WM_TIMER, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)(static_cast<UINT_PTR>(w));
                r = 0;
                return true;
            }};
}

// Mouse messages: key flags and the point in client coordinates.
template <auto F, UINT Msg>
    requires detail::Handler<F, void(UINT, CPoint)>
constexpr MessageMapEntry Mouse()
{
    return {Msg, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(static_cast<UINT>(w), CPoint(l));
                r = 0;
                return true;
            }};
}
template <auto F> constexpr MessageMapEntry MouseMove() { return Mouse<F, WM_MOUSEMOVE>(); }
template <auto F> constexpr MessageMapEntry LButtonDown() { return Mouse<F, WM_LBUTTONDOWN>(); }
template <auto F> constexpr MessageMapEntry LButtonUp() { return Mouse<F, WM_LBUTTONUP>(); }
template <auto F> constexpr MessageMapEntry LButtonDblClk() { return Mouse<F, WM_LBUTTONDBLCLK>(); }
template <auto F> constexpr MessageMapEntry RButtonDown() { return Mouse<F, WM_RBUTTONDOWN>(); }
template <auto F> constexpr MessageMapEntry RButtonUp() { return Mouse<F, WM_RBUTTONUP>(); }

// Focus changes: the window that loses or gains the focus, or null.
template <auto F, UINT Msg>
    requires detail::Handler<F, void(CWnd*)>
constexpr MessageMapEntry Focus()
{
    return {Msg, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)(detail::windowFromHandle(reinterpret_cast<HWND>(w)));
                r = 0;
                return true;
            }};
}
template <auto F> constexpr MessageMapEntry SetFocus() { return Focus<F, WM_SETFOCUS>(); }
template <auto F> constexpr MessageMapEntry KillFocus() { return Focus<F, WM_KILLFOCUS>(); }

template <auto F>
    requires detail::Handler<F, BOOL(CWnd*, UINT, UINT)>
constexpr MessageMapEntry SetCursor()
{
    return {WM_SETCURSOR, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                r = (detail::target<F>(t).*F)(detail::windowFromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l));
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, BOOL(CDC*)>
constexpr MessageMapEntry EraseBkgnd()
{
    return {WM_ERASEBKGND, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM, LRESULT& r) {
                r = (detail::target<F>(t).*F)(detail::dcFromHandle(reinterpret_cast<HDC>(w)));
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, void(UINT, LPARAM)>
constexpr MessageMapEntry SysCommand()
{
    return {WM_SYSCOMMAND, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(static_cast<UINT>(w), l);
                r = 0;
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, void(BOOL)>
constexpr MessageMapEntry Enable()
{
    return {WM_ENABLE, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM, LRESULT& r) {
                (detail::target<F>(t).*F)(static_cast<BOOL>(w));
                r = 0;
                return true;
            }};
}

// The new state, the other window and whether this one is minimised.
template <auto F>
    requires detail::Handler<F, void(UINT, CWnd*, BOOL)>
constexpr MessageMapEntry Activate()
{
    return {WM_ACTIVATE, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(LOWORD(w), detail::windowFromHandle(reinterpret_cast<HWND>(l)), HIWORD(w) != 0);
                r = 0;
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, UINT()>
constexpr MessageMapEntry GetDlgCode()
{
    return {WM_GETDLGCODE, 0, 0, 0, [](CCmdTarget& t, WPARAM, LPARAM, LRESULT& r) {
                r = static_cast<LRESULT>((detail::target<F>(t).*F)());
                return true;
            }};
}

// Scroll requests from a scroll bar or a trackbar: the request code, the
// position it carries and the control (null for the window's own bars).
template <auto F, UINT Msg>
    requires detail::Handler<F, void(UINT, UINT, CWnd*)>
constexpr MessageMapEntry Scroll()
{
    return {Msg, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(LOWORD(w), HIWORD(w), detail::windowFromHandle(reinterpret_cast<HWND>(l)));
                r = 0;
                return true;
            }};
}
template <auto F> constexpr MessageMapEntry HScroll() { return Scroll<F, WM_HSCROLL>(); }
template <auto F> constexpr MessageMapEntry VScroll() { return Scroll<F, WM_VSCROLL>(); }

// The size kind and the new client width and height.
template <auto F>
    requires detail::Handler<F, void(UINT, int, int)>
constexpr MessageMapEntry Size()
{
    return {WM_SIZE, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(static_cast<UINT>(w), LOWORD(l), HIWORD(l));
                r = 0;
                return true;
            }};
}

// The window clicked and the point in screen coordinates.
template <auto F>
    requires detail::Handler<F, void(CWnd*, CPoint)>
constexpr MessageMapEntry ContextMenu()
{
    return {WM_CONTEXTMENU, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(detail::windowFromHandle(reinterpret_cast<HWND>(w)), CPoint(l));
                r = 0;
                return true;
            }};
}

template <auto F>
    requires detail::Handler<F, void(BOOL, UINT)>
constexpr MessageMapEntry ShowWindow()
{
    return {WM_SHOWWINDOW, 0, 0, 0, [](CCmdTarget& t, WPARAM w, LPARAM l, LRESULT& r) {
                (detail::target<F>(t).*F)(static_cast<BOOL>(w), static_cast<UINT>(l));
                r = 0;
                return true;
            }};
}

} // namespace On
