/*
 * Implements a tooltip window that holds a list of tools. Each tool is a whole window, or a
 * rectangle in a window's client area, with fixed text or text asked for by callback. Mouse
 * messages reach onRelayEvent either from the owner through TTM_RELAYEVENT or from
 * subclassProcedure, which is installed on TTF_SUBCLASS tool windows and records the tooltip and
 * the replaced procedure as window properties. Moving onto a new tool sets current_ and starts
 * ShowTimer. When that timer fires, show sizes and places the popup, starts PopTimer and
 * LeaveTimer, and sends TTN_SHOW. hide is reached from clicks, leaving, PopTimer, TTM_POP and
 * deactivation; it kills those two timers, hides the window and sends TTN_POP.
 */
#include "platform/controls/Tooltip.h"

#include "platform/gdi/StylePainter.h"

#include <algorithm>
#include <cstring>

namespace lumo::controls {

namespace {

// Timer ids are used by SetTimer, KillTimer and onTimer; they must stay distinct, because one
// tooltip window owns all three timers.
constexpr UINT_PTR ShowTimer = 1;
constexpr UINT_PTR PopTimer = 2;
constexpr UINT_PTR LeaveTimer = 3;
// How often a shown tip checks that the pointer is still over its tool.
constexpr UINT LeaveCheck = 100;
// Properties of a subclassed tool window: the tooltip and the procedure it replaced.
constexpr const char* TipProperty = "LumoTooltip";
constexpr const char* ProcedureProperty = "LumoTooltipProc";

// Copies each mouse message of a subclassed window to its tooltip as a MSG whose point is the
// cursor's screen position, then passes every message to the procedure it replaced, or to
// DefWindowProcA if none was recorded. On WM_NCDESTROY it takes its properties off the window.
LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, ProcedureProperty));
    if (HWND tip = static_cast<HWND>(GetPropA(window, TipProperty));
        tip && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE)) {
        MSG relayed {window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        GetCursorPos(&relayed.pt);
        SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    if (message == WM_NCDESTROY) {
        // The old procedure is put back only while this procedure is still the one installed, so a
        // later subclasser stays in the chain.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == subclassProcedure && previous)
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, TipProperty);
        RemovePropA(window, ProcedureProperty);
    }
    return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}
// Space between the frame and the text.
constexpr int Padding = 3;
// The tip sits this far below the pointer, clear of the arrow cursor.
constexpr int BelowPointer = 20;

} // namespace

LRESULT Tooltip::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return onPaint();
    case WM_DESTROY: return onDestroy();
    case WM_ERASEBKGND: return 1;
    // Hit tests pass through the tip to the window beneath it, and a click never activates the
    // tip.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_TIMER: return onTimer(wParam);
    case WM_SETFONT: return onSetFont(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case TTM_ACTIVATE: return onActivate(wParam);
    case TTM_SETDELAYTIME: return onSetDelayTime(wParam, lParam);
    case TTM_ADDTOOLA: return onAddTool(lParam);
    case TTM_DELTOOLA: return onDelTool(lParam);
    case TTM_NEWTOOLRECTA: return onNewToolRect(lParam);
    case TTM_RELAYEVENT: return onRelayEvent(lParam);
    case TTM_GETTOOLINFOA: return onGetToolInfo(lParam);
    case TTM_GETTEXTA: return onGetText(lParam);
    case TTM_UPDATETIPTEXTA: return onUpdateTipText(lParam);
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(tools_.size());
    case TTM_SETMAXTIPWIDTH: return onSetMaxTipWidth(lParam);
    case TTM_GETMAXTIPWIDTH: return maxWidth_;
    case TTM_POP: return onPop();
    default: return defaultProcedure(message, wParam, lParam);
    }
}

// ------------------------------------------------------------ tools

Tooltip::Tool* Tooltip::find(const TOOLINFOA* info)
{
    // Reuses the const lookup; the pointer points into tools_ and is valid only until tools_
    // changes.
    return const_cast<Tool*>(static_cast<const Tooltip*>(this)->find(info));
}

const Tooltip::Tool* Tooltip::find(const TOOLINFOA* info) const
{
    if (!info)
        return nullptr;
    // A tool is keyed by its (hwnd, uId) pair; a null info matches nothing.
    for (const Tool& tool : tools_)
        if (tool.window == info->hwnd && tool.id == info->uId)
            return &tool;
    return nullptr;
}

LRESULT Tooltip::onAddTool(LPARAM info)
{
    const auto* source = reinterpret_cast<const TOOLINFOA*>(info);
    // Rejects a null info, or one whose cbSize does not reach past the rect field (cbSize and
    // uFlags, hwnd, uId, rect). A duplicate key is rejected as well.
    if (!source || source->cbSize < sizeof(UINT) * 2 + sizeof(HWND) + sizeof(UINT_PTR) + sizeof(RECT))
        return FALSE;
    if (find(source))
        return FALSE;
    // FIXME: resource texts (hinst with a number) are not loaded.
    Tool tool;
    tool.flags = source->uFlags;
    tool.window = source->hwnd;
    tool.id = source->uId;
    tool.rect = source->rect;
    // LPSTR_TEXTCALLBACKA marks callback text; a null text or an integer resource leaves the text
    // empty.
    tool.callback = source->lpszText == LPSTR_TEXTCALLBACKA;
    tool.param = source->lParam;
    if (source->lpszText && !tool.callback && !IS_INTRESOURCE(source->lpszText))
        tool.text = source->lpszText;
    if (tool.flags & TTF_SUBCLASS)
        subclass(tool.flags & TTF_IDISHWND ? reinterpret_cast<HWND>(tool.id) : tool.window);
    tools_.push_back(std::move(tool));
    return TRUE;
}

void Tooltip::subclass(HWND window)
{
    // FIXME: a window serves one subclassing tooltip; a second one must relay.
    if (!IsWindow(window) || GetPropA(window, TipProperty))
        return;
    const auto previous = GetWindowLongPtrA(window, GWLP_WNDPROC);
    SetPropA(window, ProcedureProperty, reinterpret_cast<HANDLE>(previous));
    SetPropA(window, TipProperty, handle());
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProcedure));
    // subclassed_ lets onDestroy undo each subclass this tooltip made.
    subclassed_.push_back(window);
}

void Tooltip::unsubclass(HWND window)
{
    // Only windows tagged with this tooltip's handle are touched.
    if (!IsWindow(window) || GetPropA(window, TipProperty) != handle())
        return;
    // Someone may have subclassed the window after us; then our procedure
    // stays in the chain, passing messages on without relaying them.
    RemovePropA(window, TipProperty);
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == subclassProcedure) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(window, ProcedureProperty)));
        RemovePropA(window, ProcedureProperty);
    }
}

LRESULT Tooltip::onDestroy()
{
    for (HWND window : subclassed_)
        unsubclass(window);
    subclassed_.clear();
    return 0;
}

LRESULT Tooltip::onDelTool(LPARAM info)
{
    const Tool* tool = find(reinterpret_cast<const TOOLINFOA*>(info));
    if (!tool)
        return 0;
    // The index is recovered from the pointer before erasing. Deleting the current tool hides the
    // tip first, so TTN_POP still names it, and deleting an earlier tool shifts current_ down. For
    // example, with current_ 3, deleting index 1 leaves current_ 2, which is the same tool.
    const int index = static_cast<int>(tool - tools_.data());
    if (index == current_) {
        hide();
        current_ = -1;
    } else if (index < current_) {
        --current_;
    }
    tools_.erase(tools_.begin() + index);
    return 0;
}

LRESULT Tooltip::onNewToolRect(LPARAM info)
{
    const auto* source = reinterpret_cast<const TOOLINFOA*>(info);
    // Only the rectangle changes; an unknown tool is ignored.
    if (Tool* tool = find(source))
        tool->rect = source->rect;
    return 0;
}

LRESULT Tooltip::onGetToolInfo(LPARAM info) const
{
    // The caller's TOOLINFOA is both the key, through hwnd and uId, and the output.
    auto* out = reinterpret_cast<TOOLINFOA*>(info);
    const Tool* tool = find(out);
    if (!tool)
        return FALSE;
    out->uFlags = tool->flags;
    out->rect = tool->rect;
    // The caller's buffer, if any, gets the text; the original asks for 80 characters.
    if (out->lpszText && !IS_INTRESOURCE(out->lpszText) && out->lpszText != LPSTR_TEXTCALLBACKA) {
        // At most 79 bytes plus the terminator are written, so longer texts are cut; callback
        // tools store no text, so they copy an empty string.
        const std::size_t n = std::min<std::size_t>(tool->text.size(), 79);
        std::memcpy(out->lpszText, tool->text.data(), n);
        out->lpszText[n] = '\0';
    }
    return TRUE;
}

LRESULT Tooltip::onGetText(LPARAM info) const
{
    // The result of the lookup is dropped; this message returns 0 whether or not the tool is
    // found.
    onGetToolInfo(info);
    return 0;
}

LRESULT Tooltip::onUpdateTipText(LPARAM info)
{
    const auto* source = reinterpret_cast<const TOOLINFOA*>(info);
    Tool* tool = find(source);
    if (!tool)
        return 0;
    // A null pointer, a resource number or the callback marker all become empty text. The callback
    // flag is updated before the comparison, so it changes even when the text is the same.
    std::string text = source->lpszText && !IS_INTRESOURCE(source->lpszText) && source->lpszText != LPSTR_TEXTCALLBACKA
                           ? std::string(source->lpszText)
                           : std::string();
    tool->callback = source->lpszText == LPSTR_TEXTCALLBACKA;
    if (text == tool->text)
        return 0;
    tool->text = std::move(text);
    // Re-running show for the visible tool re-measures the tip and resizes it with the new text.
    if (showing_ && current_ == static_cast<int>(tool - tools_.data()))
        show();
    return 0;
}

LRESULT Tooltip::onSetMaxTipWidth(LPARAM width)
{
    const int old = maxWidth_;
    // A width of zero or less means single-line tips in tipSize and onPaint.
    maxWidth_ = static_cast<int>(width);
    return old;
}

LRESULT Tooltip::onSetDelayTime(WPARAM kind, LPARAM milliseconds)
{
    // A negative time goes back to the default.
    const UINT value = milliseconds < 0 ? 0 : static_cast<UINT>(milliseconds);
    switch (kind) {
    case TTDT_INITIAL: initialDelay_ = value; break;
    case TTDT_AUTOPOP: autoPopDelay_ = value; break;
    case TTDT_RESHOW: reshowDelay_ = value; break;
    // The automatic setting derives all three times: 500 gives initial 500, auto-pop 5000 and
    // reshow 100, while 0 resets all to their defaults. The max with 1 keeps a small value like 3
    // from giving reshow 0, which would mean the default.
    case TTDT_AUTOMATIC:
        initialDelay_ = value;
        autoPopDelay_ = value ? value * 10 : 0;
        reshowDelay_ = value ? std::max(1u, value / 5) : 0;
        break;
    default: break;
    }
    return 0;
}

LRESULT Tooltip::onActivate(WPARAM active)
{
    active_ = active != 0;
    // Deactivating forgets the current tool, and relayed events are ignored until the tooltip is
    // activated again.
    if (!active_) {
        KillTimer(handle(), ShowTimer);
        hide();
        current_ = -1;
    }
    return 0;
}

LRESULT Tooltip::onPop()
{
    // current_ is kept, so moves within the same tool leave the tip hidden until the pointer
    // reaches another tool.
    KillTimer(handle(), ShowTimer);
    hide();
    return 0;
}

// ------------------------------------------------------------ hovering

int Tooltip::toolAt(HWND window, POINT point) const
{
    // The first match in the order tools were added wins. TTF_IDISHWND tools match anywhere in
    // their window; the others need the same window and a point inside rect in client coordinates.
    for (std::size_t i = 0; i < tools_.size(); ++i) {
        const Tool& tool = tools_[i];
        if (tool.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(tool.id) == window)
                return static_cast<int>(i);
        } else if (tool.window == window && PtInRect(&tool.rect, point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

LRESULT Tooltip::onRelayEvent(LPARAM message)
{
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (!msg || !active_)
        return 0;
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // A click puts the tip away until the pointer leaves the tool.
        KillTimer(handle(), ShowTimer);
        hide();
        // clicked_ is set only over a tool; it stops the show path until the pointer changes tool
        // or leaves.
        clicked_ = current_ >= 0;
        return 0;
    case WM_MOUSELEAVE:
        KillTimer(handle(), ShowTimer);
        hide();
        current_ = -1;
        clicked_ = false;
        return 0;
    case WM_MOUSEMOVE: break;
    default: return 0;
    }
    const POINT point {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    const int tool = toolAt(msg->hwnd, point);
    // Staying on the same tool, or on no tool, changes nothing, so a pending timer keeps running.
    if (tool == current_)
        return 0;
    const bool wasShowing = showing_;
    KillTimer(handle(), ShowTimer);
    hide();
    current_ = tool;
    clicked_ = false;
    if (tool < 0)
        return 0;
    const UINT initial = initialDelay_ ? initialDelay_ : GetDoubleClickTime();
    const UINT reshow = reshowDelay_ ? reshowDelay_ : std::max(1u, initial / 5);
    // Moving from a visible tip to another tool uses the shorter reshow delay; with a 500 ms
    // double-click time, the tip appears after 100 ms instead of 500 ms.
    SetTimer(handle(), ShowTimer, wasShowing ? reshow : initial, nullptr);
    return 0;
}

bool Tooltip::pointerOverCurrentTool() const
{
    if (current_ < 0 || current_ >= static_cast<int>(tools_.size()))
        return false;
    const Tool& tool = tools_[static_cast<std::size_t>(current_)];
    HWND window = tool.flags & TTF_IDISHWND ? reinterpret_cast<HWND>(tool.id) : tool.window;
    POINT p {};
    GetCursorPos(&p);
    HWND under = WindowFromPoint(p);
    // The window under the cursor must be the tool's window, or, for TTF_TRANSPARENT tools, the
    // tip itself.
    if (under != window && !((tool.flags & TTF_TRANSPARENT) && under == handle()))
        return false;
    if (tool.flags & TTF_IDISHWND)
        return true;
    // Rectangle tools are compared in the tool window's client coordinates.
    ScreenToClient(window, &p);
    return PtInRect(&tool.rect, p) != FALSE;
}

LRESULT Tooltip::onTimer(WPARAM id)
{
    // LeaveTimer repeats every LeaveCheck milliseconds while the tip shows, and stops only once
    // the pointer is off the tool.
    if (id == LeaveTimer) {
        if (!pointerOverCurrentTool()) {
            KillTimer(handle(), ShowTimer);
            KillTimer(handle(), LeaveTimer);
            hide();
            current_ = -1;
            clicked_ = false;
        }
        return 0;
    }
    // Killing the timer here makes ShowTimer and PopTimer fire only once.
    KillTimer(handle(), id);
    if (id == ShowTimer && current_ >= 0 && active_ && !clicked_) {
        // The pointer may have left for a window whose moves nobody relays.
        if (pointerOverCurrentTool())
            show();
        else
            current_ = -1;
    } else if (id == PopTimer) {
        hide();
    }
    return 0;
}

// ------------------------------------------------------------ showing

SIZE Tooltip::tipSize(const std::string& text) const
{
    SIZE size {0, 0};
    HDC dc = GetDC(handle());
    if (!dc)
        return size;
    HGDIOBJ old = SelectObject(dc, font());
    // Without a maximum width, the text is measured on one line in a 10000-pixel box; DT_CALCRECT
    // only updates r and draws nothing.
    RECT r {0, 0, maxWidth_ > 0 ? maxWidth_ : 10000, 0};
    const UINT format = DT_CALCRECT | DT_EXPANDTABS | ((style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0)
                        | (maxWidth_ > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SelectObject(dc, old);
    ReleaseDC(handle(), dc);
    // Padding goes on both sides, plus 2 pixels in width for the 1-pixel shift onPaint makes; for
    // example, text of 60 by 13 gives a tip of 68 by 19.
    size.cx = r.right - r.left + 2 * Padding + 2;
    size.cy = r.bottom - r.top + 2 * Padding;
    return size;
}

std::string Tooltip::textOf(const Tool& tool) const
{
    if (!tool.callback)
        return tool.text;
    // A callback tool's window answers TTN_GETDISPINFOA, either with a pointer in lpszText or by
    // filling szText; without a window the text is empty.
    NMTTDISPINFOA info {};
    info.hdr.hwndFrom = handle();
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_GETDISPINFOA;
    info.uFlags = tool.flags;
    info.lParam = tool.param;
    if (!tool.window)
        return std::string();
    SendMessageA(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    // FIXME: string resource numbers in the answer are not loaded.
    if (info.lpszText && !IS_INTRESOURCE(info.lpszText) && info.lpszText != LPSTR_TEXTCALLBACKA)
        return info.lpszText;
    // Forcing the last byte to zero keeps the read inside szText.
    info.szText[sizeof(info.szText) - 1] = '\0';
    return info.szText;
}

void Tooltip::show()
{
    if (current_ < 0 || current_ >= static_cast<int>(tools_.size()))
        return;
    const int index = current_;
    // textOf may send a message, and the answer can add, remove or change tools before control
    // returns, so the index is checked again.
    std::string text = textOf(tools_[static_cast<std::size_t>(index)]);
    // The answer may have changed the tools.
    if (index != current_ || index >= static_cast<int>(tools_.size()))
        return;
    const Tool& tool = tools_[static_cast<std::size_t>(index)];
    // An empty text shows no tip.
    if (text.empty()) {
        hide();
        return;
    }
    shown_ = std::move(text);
    // The anchor is taken only when the tip is not yet visible, so new text for a visible tip
    // keeps it in place.
    if (!showing_)
        GetCursorPos(&anchor_);
    const SIZE size = tipSize(shown_);
    int x = anchor_.x, y = anchor_.y + BelowPointer;
    // TTF_CENTERTIP centres the tip horizontally under the tool window's bottom edge.
    if (tool.flags & TTF_CENTERTIP) {
        RECT r {};
        GetWindowRect(tool.flags & TTF_IDISHWND ? reinterpret_cast<HWND>(tool.id) : tool.window, &r);
        x = (r.left + r.right - size.cx) / 2;
        y = r.bottom;
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The tip is clamped to the screen width. If it runs off the bottom, it flips above the
    // pointer: on a screen 1024 high, anchor y 1000 and height 19 give 1039, so y becomes 979.
    x = std::clamp(x, 0, std::max(0, screenWidth - static_cast<int>(size.cx)));
    if (y + size.cy > screenHeight)
        y = std::max(0, static_cast<int>(anchor_.y - size.cy - 2));
    SetWindowPos(handle(), HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    showing_ = true;
    invalidate();
    const UINT initial = initialDelay_ ? initialDelay_ : GetDoubleClickTime();
    // The default auto-pop time is ten times the initial delay, for example 5000 ms.
    SetTimer(handle(), PopTimer, autoPopDelay_ ? autoPopDelay_ : initial * 10, nullptr);
    SetTimer(handle(), LeaveTimer, LeaveCheck, nullptr);
    NMHDR header {};
    header.hwndFrom = handle();
    header.idFrom = tool.id;
    header.code = TTN_SHOW;
    if (tool.window)
        SendMessageA(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

void Tooltip::hide()
{
    // The timers are killed even when no tip shows, so stale ones stop; TTN_POP is sent only if a
    // tip was visible.
    KillTimer(handle(), PopTimer);
    KillTimer(handle(), LeaveTimer);
    if (!showing_)
        return;
    showing_ = false;
    ShowWindow(handle(), SW_HIDE);
    if (current_ >= 0 && current_ < static_cast<int>(tools_.size()) && tools_[static_cast<std::size_t>(current_)].window) {
        const Tool& tool = tools_[static_cast<std::size_t>(current_)];
        NMHDR header {};
        header.hwndFrom = handle();
        header.idFrom = tool.id;
        header.code = TTN_POP;
        SendMessageA(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
    }
}

LRESULT Tooltip::onPaint()
{
    PaintScope paint(handle(), font());
    if (!paint)
        return 0;
    HDC dc = paint.dc();
    auto& painter = gdi::StylePainter::current();
    const RECT client = clientRect();
    painter.drawTooltipFrame(*paint.context(), client);
    const std::string& text = shown_;
    RECT area = client;
    // The inset matches the padding in tipSize, and the extra pixel on the left uses the 2 pixels
    // added to the width.
    InflateRect(&area, -Padding, -Padding);
    area.left += 1;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, painter.color(COLOR_INFOTEXT));
    const UINT format = DT_EXPANDTABS | ((style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0)
                        | (maxWidth_ > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    return 0;
}

} // namespace lumo::controls
