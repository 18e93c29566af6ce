/*
 * Runs a drop-down list combo box. The window itself is only the selection field; the list is a
 * separate ComboList popup, created when first needed, owned by the root window and kept in list_.
 * items_ holds each text and data value, and selection_ holds the chosen index, or -1 for none.
 * While the list is open, keys, letters and the wheel move its hot item, and closeDropDown(true)
 * commits that item through choose, the only path here that sends CBN_SELCHANGE. droppedHeight_
 * keeps the full height the window was given, and the list's row count is taken from it.
 */
#include "platform/controls/ComboBox.h"

#include "platform/controls/ComboList.h"
#include "platform/gdi/StylePainter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace lumo::controls {

ComboBox::~ComboBox()
{
    // The popup is owned by the root window, not a child of this one, so it is destroyed here and
    // in onDestroy. IsWindow skips a popup that is already gone.
    if (list_ && IsWindow(list_))
        DestroyWindow(list_);
}

LRESULT ComboBox::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return onCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY: return onDestroy();
    case WM_PAINT: return onPaint();
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: return onSize();
    case WM_SETFONT: return onSetFontMessage(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case WM_SETFOCUS: return onFocus(true);
    case WM_KILLFOCUS: return onFocus(false);
    case WM_ENABLE: return onEnable(wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return onButtonDown();
    case WM_KEYDOWN: return onKeyDown(wParam, lParam);
    case WM_SYSKEYDOWN: return onSysKeyDown(wParam, lParam);
    case WM_CHAR: return onChar(wParam);
    case WM_MOUSEWHEEL: return onWheel(wParam);
    case WM_GETDLGCODE: return onGetDlgCode(lParam);
    case WM_GETTEXT: return onGetText(wParam, lParam);
    case WM_GETTEXTLENGTH: return onGetTextLength();
    case CB_ADDSTRING: return onAddString(lParam);
    case CB_INSERTSTRING: return onInsertString(wParam, lParam);
    case CB_DELETESTRING: return onDeleteString(wParam);
    case CB_RESETCONTENT: return onResetContent();
    case CB_GETCOUNT: return onGetCount();
    case CB_SETCURSEL: return onSetCurSel(wParam);
    case CB_GETCURSEL: return onGetCurSel();
    case CB_GETLBTEXT: return onGetLbText(wParam, lParam);
    case CB_GETLBTEXTLEN: return onGetLbTextLen(wParam);
    case CB_FINDSTRING: return onFindString(wParam, lParam, false);
    case CB_FINDSTRINGEXACT: return onFindString(wParam, lParam, true);
    case CB_SELECTSTRING: return onSelectString(wParam, lParam);
    case CB_GETITEMDATA: return onGetItemData(wParam);
    case CB_SETITEMDATA: return onSetItemData(wParam, lParam);
    case CB_SHOWDROPDOWN: return onShowDropDown(wParam);
    case CB_GETDROPPEDSTATE: return onGetDroppedState();
    case CB_GETDROPPEDCONTROLRECT: return onGetDroppedControlRect(lParam);
    case CB_GETITEMHEIGHT: return onGetItemHeight();
    default: return defaultProcedure(message, wParam, lParam);
    }
}

// ------------------------------------------------------------ life

LRESULT ComboBox::onCreate(const CREATESTRUCTA* create)
{
    // The creation height is the field and the list together. After measuring, onSize shrinks the
    // window to the field height.
    droppedHeight_ = create ? create->cy : 0;
    measureItems();
    onSize();
    return 0;
}

LRESULT ComboBox::onDestroy()
{
    if (list_ && IsWindow(list_))
        DestroyWindow(list_);
    list_ = nullptr;
    return 0;
}

void ComboBox::measureItems()
{
    HDC dc = GetDC(handle());
    if (!dc)
        return;
    HGDIOBJ old = SelectObject(dc, font());
    TEXTMETRICA metrics {};
    // The height is at least 1, so openDropDown and onKeyDown never divide by zero; with no dc or
    // no metrics, the earlier value stays.
    if (GetTextMetricsA(dc, &metrics))
        itemHeight_ = std::max<int>(1, metrics.tmHeight);
    SelectObject(dc, old);
    ReleaseDC(handle(), dc);
}

LRESULT ComboBox::onSize()
{
    // The window is only the selection field; a height given from outside
    // is the field and the list together, as templates give it.
    if (resizing_)
        return 0;
    RECT r {};
    GetWindowRect(handle(), &r);
    const int height = r.bottom - r.top;
    if (height == fieldHeight())
        return 0;
    // Example: a template height of 120 with a field of 21 keeps droppedHeight_ at 120 and shrinks
    // the window to 21.
    droppedHeight_ = height;
    resizing_ = true;
    SetWindowPos(handle(), nullptr, 0, 0, r.right - r.left, fieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    resizing_ = false;
    return 0;
}

LRESULT ComboBox::onSetFontMessage(WPARAM wParam, LPARAM lParam)
{
    onSetFont(wParam, lParam);
    measureItems();
    // A new font changes the field height; resizing_ keeps that resize from overwriting
    // droppedHeight_.
    resizing_ = true;
    RECT r {};
    GetWindowRect(handle(), &r);
    SetWindowPos(handle(), nullptr, 0, 0, r.right - r.left, fieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    resizing_ = false;
    invalidate();
    return 0;
}

LRESULT ComboBox::onFocus(bool gained)
{
    // When the focus leaves, the list closes without accepting its hot item.
    if (!gained && dropped())
        closeDropDown(false);
    invalidate();
    notifyCommand(gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
    return 0;
}

LRESULT ComboBox::onEnable(WPARAM wParam, LPARAM lParam)
{
    if (!wParam && dropped())
        closeDropDown(false);
    invalidate();
    return defaultProcedure(WM_ENABLE, wParam, lParam);
}

// ------------------------------------------------------------ drop-down

bool ComboBox::dropped() const
{
    // A list_ that exists but is hidden counts as closed, and it is reused on the next open.
    return list_ && IsWindowVisible(list_);
}

void ComboBox::openDropDown()
{
    if (dropped() || !isEnabled())
        return;
    // CBN_DROPDOWN is sent before the list is built or sized, so items the parent adds in response
    // are counted in the rows below.
    notifyCommand(CBN_DROPDOWN);
    if (!list_ || !IsWindow(list_)) {
        HWND owner = GetAncestor(handle(), GA_ROOT);
        // A topmost tool popup of placeholder size; list->open places and sizes it.
        list_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, LUMO_COMBOLISTA, "", WS_POPUP | WS_BORDER, 0, 0, 10,
                                10, owner, nullptr, nullptr, nullptr);
        if (!list_)
            return;
    }
    auto* list = dynamic_cast<ComboList*>(Control::fromHandle(list_));
    // When the window is not a ComboList, nothing opens.
    if (!list)
        return;
    const int available = std::max(itemHeight_, droppedHeight_ - fieldHeight() - 2);
    // Example: droppedHeight_ 120, field 21 and items 16 high give available 97 and 97 / 16 = 6
    // rows, cut to 3 when there are 3 items. There is at least one row, even with no items.
    const int rows = std::clamp(available / itemHeight_, 1, std::max(1, count()));
    list->open(handle(), rows);
    invalidate();
}

void ComboBox::closeDropDown(bool accept)
{
    if (!dropped())
        return;
    auto* list = dynamic_cast<ComboList*>(Control::fromHandle(list_));
    // The hot item is the candidate choice; it is -1 when there is no list control or no hot item.
    const int chosen = list ? list->hotItem() : -1;
    if (list)
        list->close();
    invalidate();
    // The parent may destroy the combo box while it hears of the choice;
    // the notifications after it then stay unsent.
    const HWND self = handle();
    const HWND owner = parent();
    // The lambda holds only the copied handles, never this, so it needs no live ComboBox.
    const auto tell = [self, owner](int code) {
        if (IsWindow(self) && owner)
            SendMessageA(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(self), code), reinterpret_cast<LPARAM>(self));
    };
    if (accept && chosen >= 0) {
        // choose sends CBN_SELCHANGE only for a different index, so the order is SELCHANGE, then
        // SELENDOK, then CLOSEUP.
        choose(chosen);
        tell(CBN_SELENDOK);
    } else {
        tell(CBN_SELENDCANCEL);
    }
    tell(CBN_CLOSEUP);
}

LRESULT ComboBox::onShowDropDown(WPARAM show)
{
    if (show)
        openDropDown();
    else
        closeDropDown(false);
    // Returns TRUE whatever happened.
    return TRUE;
}

LRESULT ComboBox::onGetDroppedState() const
{
    return dropped() ? TRUE : FALSE;
}

LRESULT ComboBox::onGetDroppedControlRect(LPARAM rect) const
{
    auto* out = reinterpret_cast<RECT*>(rect);
    if (!out)
        return CB_ERR;
    GetWindowRect(handle(), out);
    // The field's screen rectangle is stretched to the dropped height, never shorter than the
    // field.
    out->bottom = out->top + std::max(droppedHeight_, fieldHeight());
    return CB_OKAY;
}

LRESULT ComboBox::onGetItemHeight() const
{
    return itemHeight_;
}

// ------------------------------------------------------------ input

LRESULT ComboBox::onButtonDown()
{
    if (GetFocus() != handle())
        SetFocus(handle());
    // Each click on the field toggles the list.
    if (dropped())
        closeDropDown(false);
    else
        openDropDown();
    return 0;
}

void ComboBox::choose(int index)
{
    // An index out of range or equal to the current one is ignored, so choosing again sends
    // nothing.
    if (index < 0 || index >= count() || index == selection_)
        return;
    setSelection(index);
    notifyCommand(CBN_SELCHANGE);
}

LRESULT ComboBox::onKeyDown(WPARAM key, LPARAM lParam)
{
    auto* list = dropped() ? dynamic_cast<ComboList*>(Control::fromHandle(list_)) : nullptr;
    if (key == VK_F4) {
        // F4 closing the list accepts its hot item, as Enter does.
        if (list)
            closeDropDown(true);
        else
            openDropDown();
        return 0;
    }
    if (list) {
        // With no hot item, movement starts from the current selection.
        const int hot = list->hotItem() < 0 ? selection_ : list->hotItem();
        // A page is the visible rows minus one, at least 1: 97 / 16 = 6 rows gives a page of 5.
        const int page = std::max(1, (std::max(itemHeight_, droppedHeight_ - fieldHeight() - 2)) / itemHeight_ - 1);
        switch (key) {
        case VK_RETURN: closeDropDown(true); return 0;
        case VK_ESCAPE: closeDropDown(false); return 0;
        // These only move the highlight; nothing is committed until the list closes with accept.
        case VK_UP: list->moveHot(std::max(0, hot - 1)); return 0;
        case VK_DOWN: list->moveHot(std::min(count() - 1, hot + 1)); return 0;
        case VK_PRIOR: list->moveHot(std::max(0, hot - page)); return 0;
        case VK_NEXT: list->moveHot(std::min(count() - 1, hot + page)); return 0;
        case VK_HOME: list->moveHot(0); return 0;
        case VK_END: list->moveHot(count() - 1); return 0;
        default: return defaultProcedure(WM_KEYDOWN, key, lParam);
        }
    }
    // A closed box with no items passes keys on.
    if (count() == 0)
        return defaultProcedure(WM_KEYDOWN, key, lParam);
    switch (key) {
    case VK_UP:
    // With no selection, Up and Down both pick the first item.
    case VK_LEFT: choose(selection_ < 0 ? 0 : std::max(0, selection_ - 1)); return 0;
    case VK_DOWN:
    case VK_RIGHT: choose(selection_ < 0 ? 0 : std::min(count() - 1, selection_ + 1)); return 0;
    case VK_PRIOR: choose(std::max(0, selection_ - 5)); return 0;
    // A closed box pages by 5 items: with selection -1, PgDn picks max(0, 4) = 4, cut to the last
    // item.
    case VK_NEXT: choose(std::min(count() - 1, std::max(0, selection_ + 5))); return 0;
    case VK_HOME: choose(0); return 0;
    case VK_END: choose(count() - 1); return 0;
    default: return defaultProcedure(WM_KEYDOWN, key, lParam);
    }
}

LRESULT ComboBox::onSysKeyDown(WPARAM key, LPARAM lParam)
{
    // Alt+Down and Alt+Up open and close the list.
    if (key == VK_DOWN || key == VK_UP) {
        if (dropped())
            closeDropDown(true);
        else
            openDropDown();
        return 0;
    }
    return defaultProcedure(WM_SYSKEYDOWN, key, lParam);
}

LRESULT ComboBox::onChar(WPARAM character)
{
    // A typed letter moves to the next item that starts with it.
    if (character < 0x20 || character > 0xFF || count() == 0)
        return 0;
    const auto wanted = std::tolower(static_cast<unsigned char>(character));
    auto* list = dropped() ? dynamic_cast<ComboList*>(Control::fromHandle(list_)) : nullptr;
    const int from = list && list->hotItem() >= 0 ? list->hotItem() : selection_;
    for (int step = 1; step <= count(); ++step) {
        // The search starts after the current item and wraps, so pressing the same letter cycles.
        // With Apple, Avocado and Banana and Apple chosen, 'a' gives Avocado, and again gives
        // Apple. With from at -1, the first index checked is 0.
        const int index = (from + step + count()) % count();
        const std::string& text = itemText(index);
        // Only the first byte is compared, without case.
        if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == wanted) {
            if (list)
                list->moveHot(index);
            else
                choose(index);
            break;
        }
    }
    return 0;
}

LRESULT ComboBox::onWheel(WPARAM wParam)
{
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (auto* list = dropped() ? dynamic_cast<ComboList*>(Control::fromHandle(list_)) : nullptr) {
        // An open list scrolls three rows a notch, up for a positive delta.
        list->scrollBy(delta > 0 ? -3 : 3);
        return 0;
    }
    if (count() > 0 && delta != 0)
        choose(std::clamp(selection_ + (delta > 0 ? -1 : 1), 0, count() - 1));
    return 0;
}

LRESULT ComboBox::onGetDlgCode(LPARAM lParam) const
{
    // Arrows and characters always come here rather than to dialog navigation.
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // While the list is open, Enter and Esc belong to it, not to the dialog.
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (dropped() && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

// ------------------------------------------------------------ items

void ComboBox::setSelection(int index)
{
    // No notification is sent here; callers that need CBN_SELCHANGE go through choose.
    if (index == selection_)
        return;
    selection_ = index;
    invalidate();
}

LRESULT ComboBox::onGetText(WPARAM size, LPARAM buffer) const
{
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    // The text is the selected item's, or empty with no selection, cut to size - 1 and terminated.
    const std::string text = selection_ >= 0 ? itemText(selection_) : std::string();
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT ComboBox::onGetTextLength() const
{
    return selection_ >= 0 ? static_cast<LRESULT>(itemText(selection_).size()) : 0;
}

LRESULT ComboBox::onAddString(LPARAM text)
{
    const char* s = reinterpret_cast<const char*>(text);
    if (!s)
        return CB_ERR;
    std::size_t at = items_.size();
    if (style() & CBS_SORT) {
        at = 0;
        // The new string goes after every item that compares equal or lower without case, so equal
        // strings keep their order. Example: [apple, Cherry] plus "banana" gives position 1.
        while (at < items_.size() && strcasecmp(items_[at].text.c_str(), s) <= 0)
            ++at;
        // A selection at or after the new position moves down one, so it keeps the same item.
        // Appending never shifts it.
        if (selection_ >= static_cast<int>(at))
            ++selection_;
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item {s, 0});
    invalidate();
    return static_cast<LRESULT>(at);
}

LRESULT ComboBox::onInsertString(WPARAM index, LPARAM text)
{
    const char* s = reinterpret_cast<const char*>(text);
    const auto at = static_cast<INT_PTR>(index);
    // -1 and count() both append, and CBS_SORT is not applied here.
    if (!s || at < -1 || at > count())
        return CB_ERR;
    const std::size_t position = at == -1 ? items_.size() : static_cast<std::size_t>(at);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), Item {s, 0});
    if (selection_ >= static_cast<int>(position))
        ++selection_;
    invalidate();
    return static_cast<LRESULT>(position);
}

LRESULT ComboBox::onDeleteString(WPARAM index)
{
    if (!validIndex(index))
        return CB_ERR;
    const int at = static_cast<int>(index);
    items_.erase(items_.begin() + at);
    // Deleting the selected item leaves no selection. The result is the remaining count.
    if (selection_ == at)
        setSelection(-1);
    else if (selection_ > at)
        --selection_;
    invalidate();
    return count();
}

LRESULT ComboBox::onResetContent()
{
    // An open list is first closed as a cancel, with its notifications, before the items go.
    if (dropped())
        closeDropDown(false);
    items_.clear();
    selection_ = -1;
    invalidate();
    return CB_OKAY;
}

LRESULT ComboBox::onGetCount() const
{
    return count();
}

LRESULT ComboBox::onSetCurSel(WPARAM index)
{
    // An index outside the list (-1 included) leaves no selection.
    if (!validIndex(index)) {
        setSelection(-1);
        return CB_ERR;
    }
    setSelection(static_cast<int>(index));
    // On success, the new index is returned.
    return selection_;
}

LRESULT ComboBox::onGetCurSel() const
{
    return selection_;
}

LRESULT ComboBox::onGetLbText(WPARAM index, LPARAM buffer) const
{
    auto* out = reinterpret_cast<char*>(buffer);
    if (!validIndex(index) || !out)
        return CB_ERR;
    const std::string& text = itemText(static_cast<int>(index));
    // The text is copied with its terminator; the result counts characters without it.
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT ComboBox::onGetLbTextLen(WPARAM index) const
{
    return validIndex(index) ? static_cast<LRESULT>(itemText(static_cast<int>(index)).size()) : CB_ERR;
}

LRESULT ComboBox::onFindString(WPARAM start, LPARAM text, bool exact) const
{
    const char* s = reinterpret_cast<const char*>(text);
    if (!s || count() == 0)
        return CB_ERR;
    // The search starts after `start` and wraps; -1 searches from the top.
    const int first = validIndex(start) ? static_cast<int>(start) : -1;
    const std::size_t length = std::strlen(s);
    for (int step = 1; step <= count(); ++step) {
        // Example: start 2 with 4 items checks 3, 0, 1 and 2. Without exact, a prefix such as "ab"
        // matches "Abc".
        const int index = (first + step) % count();
        const std::string& item = itemText(index);
        const bool match = exact ? strcasecmp(item.c_str(), s) == 0
                                 : item.size() >= length && strncasecmp(item.c_str(), s, length) == 0;
        if (match)
            return index;
    }
    return CB_ERR;
}

LRESULT ComboBox::onSelectString(WPARAM start, LPARAM text)
{
    const LRESULT found = onFindString(start, text, false);
    // The selection changes through setSelection, so no CBN_SELCHANGE is sent.
    if (found != CB_ERR)
        setSelection(static_cast<int>(found));
    return found;
}

LRESULT ComboBox::onGetItemData(WPARAM index) const
{
    return validIndex(index) ? static_cast<LRESULT>(items_[index].data) : CB_ERR;
}

LRESULT ComboBox::onSetItemData(WPARAM index, LPARAM data)
{
    if (!validIndex(index))
        return CB_ERR;
    items_[index].data = static_cast<ULONG_PTR>(data);
    return CB_OKAY;
}

// ------------------------------------------------------------ painting

RECT ComboBox::buttonRect() const
{
    RECT r = clientRect();
    InflateRect(&r, -2, -2);
    // The arrow takes a strip one scroll bar wide at the right, inside a 2-pixel inset, never
    // wider than the inset area.
    r.left = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    return r;
}

LRESULT ComboBox::onPaint()
{
    PaintScope paint(handle(), font());
    if (!paint)
        return 0;
    HDC dc = paint.dc();
    auto& painter = gdi::StylePainter::current();
    RECT frame = clientRect();
    const bool enabled = isEnabled();
    HBRUSH brush = backgroundBrush(dc, WM_CTLCOLORLISTBOX, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    FillRect(dc, &frame, brush);
    // BF_ADJUST shrinks frame to the inside of the sunken edge, so the field below sits within it.
    painter.drawEdge(*paint.context(), frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    painter.drawScrollArrow(*paint.context(), buttonRect(), gdi::StylePainter::Arrow::Down, dropped(), !enabled);

    // The field runs from inside the frame to one pixel left of the arrow.
    RECT field {frame.left + 1, frame.top + 1, buttonRect().left - 1, frame.bottom - 1};
    // The highlight shows only while focused and closed.
    const bool focused = hasFocus() && !dropped();
    if (focused) {
        // The highlight brush is created and deleted on every paint.
        HBRUSH highlight = CreateSolidBrush(painter.color(COLOR_HIGHLIGHT));
        FillRect(dc, &field, highlight);
        DeleteObject(highlight);
    }
    if (selection_ >= 0) {
        const std::string& text = itemText(selection_);
        RECT textRect = field;
        textRect.left += 2;
        SetBkMode(dc, TRANSPARENT);
        if (!enabled) {
            // DT_NOPREFIX shows '&' in item text literally, both embossed and normal.
            painter.drawEmbossedText(*paint.context(), text, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        } else {
            SetTextColor(dc, painter.color(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    if (focused)
        painter.drawFocusRect(*paint.context(), field);
    return 0;
}

} // namespace lumo::controls
