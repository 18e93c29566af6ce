/*
 * Implements a report-style list: rows_ holds each row's texts, param and state bits, and columns_
 * holds widths and formats that are mirrored into a child header window. The header sits on top,
 * the rows below it, and a VerticalScrollBar on the right whose position is the index of the top
 * row; rowHeight_ comes from the font and sets the size of everything. Every selection and focus
 * change goes through setState. It asks the parent with LVN_ITEMCHANGING, keeps a single focused
 * row (and a single selected row under single selection), and then reports LVN_ITEMCHANGED. Mouse
 * clicks, keys and LVM_SETITEMSTATE all end in setState or selectOnly, and column width changes
 * come back from the header through WM_NOTIFY.
 */
#include "platform/controls/ListView.h"

#include "platform/gdi/StylePainter.h"

#include <algorithm>
#include <cstring>

namespace lumo::controls {

LRESULT ListView::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return onCreate();
    case WM_PAINT: return onPaint();
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: return onSize();
    case WM_SETFONT: return onSetFontMessage(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case WM_SETFOCUS: return onFocus(true);
    case WM_KILLFOCUS: return onFocus(false);
    case WM_ENABLE: return onEnable(wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return onButtonDown(message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return onButtonUp(message, lParam);
    case WM_MOUSEMOVE: return onMouseMove(lParam);
    case WM_CAPTURECHANGED: return onCaptureChanged();
    case WM_MOUSEWHEEL: return onWheel(wParam);
    case WM_KEYDOWN: return onKeyDown(wParam, lParam);
    case WM_GETDLGCODE: return onGetDlgCode();
    case WM_NOTIFY: return onNotify(lParam);
    case LVM_INSERTCOLUMNA: return onInsertColumn(wParam, lParam);
    case LVM_GETCOLUMNA: return onGetColumn(wParam, lParam);
    case LVM_SETCOLUMNA: return onSetColumn(wParam, lParam);
    case LVM_DELETECOLUMN: return onDeleteColumn(wParam);
    case LVM_GETCOLUMNWIDTH: return onGetColumnWidth(wParam);
    case LVM_SETCOLUMNWIDTH: return onSetColumnWidth(wParam, lParam);
    case LVM_INSERTITEMA: return onInsertItem(lParam);
    case LVM_SETITEMA: return onSetItem(lParam);
    case LVM_GETITEMA: return onGetItem(lParam);
    case LVM_SETITEMTEXTA: return onSetItemText(wParam, lParam);
    case LVM_GETITEMTEXTA: return onGetItemText(wParam, lParam);
    case LVM_DELETEITEM: return onDeleteItem(wParam);
    case LVM_DELETEALLITEMS: return onDeleteAllItems();
    case LVM_GETITEMCOUNT: return onGetItemCount();
    case LVM_GETNEXTITEM: return onGetNextItem(wParam, lParam);
    case LVM_SETITEMSTATE: return onSetItemState(wParam, lParam);
    case LVM_GETITEMSTATE: return onGetItemState(wParam, lParam);
    case LVM_GETSELECTEDCOUNT: return onGetSelectedCount();
    case LVM_ENSUREVISIBLE: return onEnsureVisible(wParam, lParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return onSetExtendedStyle(wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return onGetExtendedStyle();
    case LVM_GETITEMRECT: return onGetItemRect(wParam, lParam);
    case LVM_HITTEST: return onHitTest(lParam);
    case LVM_GETTOPINDEX: return onGetTopIndex();
    case LVM_GETCOUNTPERPAGE: return onGetCountPerPage();
    // Returns the header window handle as it stands, which is null if creating it failed.
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(header_);
    case LVM_GETSELECTIONMARK: return onGetSelectionMark();
    case LVM_SETSELECTIONMARK: return onSetSelectionMark(lParam);
    default: return defaultProcedure(message, wParam, lParam);
    }
}

// ------------------------------------------------------------ life and layout

LRESULT ListView::onCreate()
{
    // Column titles act as buttons unless the list says they do not sort.
    const DWORD headerStyle = WS_CHILD | ((style() & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE)
                              | ((style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
    // The header starts with zero size, and layout gives it its place.
    header_ = CreateWindowExA(0, WC_HEADERA, "", headerStyle, 0, 0, 0, 0, handle(), nullptr, nullptr, nullptr);
    // Creation goes through the same path as WM_SETFONT, so the header's font, the row height and
    // the layout are all set before the first paint.
    onSetFontMessage(reinterpret_cast<WPARAM>(font()), 0);
    return 0;
}

LRESULT ListView::onSetFontMessage(WPARAM wParam, LPARAM lParam)
{
    onSetFont(wParam, lParam);
    if (header_)
        SendMessageA(header_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), lParam);
    if (HDC dc = GetDC(handle())) {
        HGDIOBJ old = SelectObject(dc, font());
        TEXTMETRICA metrics {};
        if (GetTextMetricsA(dc, &metrics))
            rowHeight_ = std::max<int>(1, metrics.tmHeight + 3);
        SelectObject(dc, old);
        ReleaseDC(handle(), dc);
    }
    layout();
    return 0;
}

LRESULT ListView::onSize()
{
    layout();
    return 0;
}

int ListView::headerHeight() const
{
    return (style() & LVS_NOCOLUMNHEADER) ? 0 : rowHeight_ + 3;
}

void ListView::layout()
{
    const RECT client = clientRect();
    if (header_)
        MoveWindow(header_, 0, 0, client.right, headerHeight(), TRUE);
    const int top = headerHeight();
    // The page counts whole rows below the header, with a minimum of 1. For example, a client
    // height of 200 under a 19-pixel header gives 181 / 16 = 11.
    const int page = std::max(1, (client.bottom - top) / rowHeight_);
    const bool needsBar = !(style() & LVS_NOSCROLL) && count() > page;
    // The bar gets width only when there are more rows than fit and LVS_NOSCROLL is off. Otherwise
    // its rectangle has zero width at the right edge.
    RECT bar {client.right - (needsBar ? GetSystemMetrics(SM_CXVSCROLL) : 0), top, client.right, client.bottom};
    scrollBar_.setGeometry(bar, count(), page);
    invalidate();
}

RECT ListView::rowsArea() const
{
    RECT area = clientRect();
    area.top = headerHeight();
    // The rows end where the scroll bar begins, so a zero-width bar leaves the rows the full
    // client width.
    area.right = scrollBar_.rect().left;
    return area;
}

int ListView::visibleRows() const
{
    const RECT area = rowsArea();
    // Only rows that fit completely are counted, with a minimum of 1.
    return std::max(1, (area.bottom - area.top) / rowHeight_);
}

RECT ListView::rowRect(int index) const
{
    const RECT area = rowsArea();
    // Rows above the scroll position get tops above the area. With position 5, index 7 and area
    // top 19, the top is 19 + 2 * 16 = 51.
    const int top = area.top + (index - scrollBar_.position()) * rowHeight_;
    // The row is as wide as all columns together, not the client area, and never narrower than
    // zero.
    return RECT {area.left, top, std::max<LONG>(area.left + totalWidth(), area.left), top + rowHeight_};
}

int ListView::rowAt(POINT point) const
{
    const RECT area = rowsArea();
    if (!PtInRect(&area, point))
        return -1;
    // With y 60, area top 19, row height 16 and position 5, the row is 5 + 41 / 16 = 7.
    const int index = scrollBar_.position() + (point.y - area.top) / rowHeight_;
    if (index >= count())
        return -1;
    // Without full-row select only the first column's cell holds the row.
    const int reach = (extendedStyle_ & LVS_EX_FULLROWSELECT) ? totalWidth() : onGetColumnWidth(0);
    return point.x < area.left + reach ? index : -1;
}

int ListView::columnLeft(std::size_t column) const
{
    int left = 0;
    // A column number past the end is treated as the total width of all columns.
    for (std::size_t i = 0; i < column && i < columns_.size(); ++i)
        left += columns_[i].width;
    return left;
}

int ListView::totalWidth() const
{
    return columnLeft(columns_.size());
}

void ListView::syncHeader()
{
    if (!header_)
        return;
    // The header is rebuilt from scratch so that its item indices always match columns_. The text
    // pointer only has to live through each SendMessage, because the header copies the title into
    // its own string.
    while (SendMessageA(header_, HDM_GETITEMCOUNT, 0, 0) > 0)
        SendMessageA(header_, HDM_DELETEITEM, 0, 0);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        HDITEMA item {};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = columns_[i].text.data();
        item.cxy = columns_[i].width;
        item.fmt = HDF_STRING | (columns_[i].format & LVCFMT_JUSTIFYMASK);
        SendMessageA(header_, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

void ListView::ensureVisible(int index)
{
    if (index < 0 || index >= count())
        return;
    bool moved = false;
    // Scrolls just far enough. With 11 visible rows at position 5, row 20 moves the position to 10
    // so that row 20 is the bottom one.
    if (index < scrollBar_.position())
        moved = scrollBar_.setPosition(index);
    else if (index >= scrollBar_.position() + visibleRows())
        moved = scrollBar_.setPosition(index - visibleRows() + 1);
    // Repaints only when the scroll bar reports that its position actually changed.
    if (moved)
        invalidate();
}

// ------------------------------------------------------------ notifications

LRESULT ListView::notifyItem(UINT code, int index, UINT oldState, UINT newState, POINT point)
{
    NMLISTVIEW info {};
    info.iItem = index;
    info.uOldState = oldState;
    info.uNewState = newState;
    // Only the changing and changed codes mark the state as the changed field.
    info.uChanged = (code == LVN_ITEMCHANGED || code == LVN_ITEMCHANGING) ? LVIF_STATE : 0;
    info.ptAction = point;
    // The row's param is filled in only when the index names an existing row, so -1 leaves it
    // zero.
    if (validRow(static_cast<WPARAM>(index)))
        info.lParam = rows_[static_cast<std::size_t>(index)].param;
    return notify(info.hdr, code);
}

LRESULT ListView::notifyClick(UINT code, int index, POINT point)
{
    NMITEMACTIVATE info {};
    info.iItem = index;
    info.iSubItem = 0;
    info.ptAction = point;
    // GetKeyState is negative while the key is held down.
    if (GetKeyState(VK_SHIFT) < 0)
        info.uKeyFlags |= 0x0004; // LVKF_SHIFT
    if (GetKeyState(VK_CONTROL) < 0)
        info.uKeyFlags |= 0x0002; // LVKF_CONTROL
    return notify(info.hdr, code);
}

// ------------------------------------------------------------ state

void ListView::setState(int index, UINT state, UINT mask)
{
    // Only the selected and focused bits are managed here. For example, a mask of LVIS_SELECTED |
    // LVIS_CUT acts as LVIS_SELECTED.
    mask &= LVIS_SELECTED | LVIS_FOCUSED;
    if (index < 0 || index >= count() || !mask)
        return;
    const UINT old = rows_[static_cast<std::size_t>(index)].state;
    const UINT updated = (old & ~mask) | (state & mask);
    // A change that alters nothing sends no notifications.
    if (updated == old)
        return;
    // The parent may refuse the change by answering TRUE; then nothing moves.
    if (notifyItem(LVN_ITEMCHANGING, index, old, updated, POINT {0, 0}) || index >= count())
        return;
    // Only one row holds the focus, and with LVS_SINGLESEL one the selection.
    if ((updated & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (int other = 0; other < count(); ++other)
            if (other != index && (rows_[static_cast<std::size_t>(other)].state & LVIS_FOCUSED))
                setState(other, 0, LVIS_FOCUSED);
    // Each recursive setState clears the other row with its own pair of notifications before this
    // row changes.
    if ((updated & LVIS_SELECTED) && !(old & LVIS_SELECTED) && singleSelection())
        for (int other = 0; other < count(); ++other)
            if (other != index && (rows_[static_cast<std::size_t>(other)].state & LVIS_SELECTED))
                setState(other, 0, LVIS_SELECTED);
    // The nested notifications may also have removed rows, so the index is checked again.
    if (index >= count())
        return;
    Row& row = rows_[static_cast<std::size_t>(index)];
    const UINT before = row.state;
    // The new state is worked out from the row's current state rather than from updated, because
    // this row may have changed during the nested calls.
    row.state = (row.state & ~mask) | (state & mask);
    if (row.state == before)
        return;
    // The newly selected row becomes the anchor for shift-click ranges.
    if ((row.state & LVIS_SELECTED) && !(before & LVIS_SELECTED))
        selectionMark_ = index;
    InvalidateRect(handle(), nullptr, FALSE);
    notifyItem(LVN_ITEMCHANGED, index, before, row.state, POINT {0, 0});
}

void ListView::selectOnly(int index)
{
    // Each deselection is a separate setState, so the parent hears about every row, and it can
    // refuse any of them.
    for (int other = 0; other < count(); ++other)
        if (other != index)
            setState(other, 0, LVIS_SELECTED);
    setState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ensureVisible(index);
}

LRESULT ListView::onSetItemState(WPARAM index, LPARAM item)
{
    const auto* source = reinterpret_cast<const LVITEMA*>(item);
    if (!source)
        return FALSE;
    // Index -1 changes every row.
    if (static_cast<INT_PTR>(index) == -1) {
        // Nothing changes in that case, not even bits outside focus.
        if ((source->stateMask & LVIS_FOCUSED) && (source->state & LVIS_FOCUSED))
            return FALSE; // only one row can hold the focus
        for (int i = 0; i < count(); ++i)
            setState(i, source->state, source->stateMask);
        return TRUE;
    }
    if (!validRow(index))
        return FALSE;
    setState(static_cast<int>(index), source->state, source->stateMask);
    return TRUE;
}

LRESULT ListView::onGetItemState(WPARAM index, LPARAM mask) const
{
    // The row's state is masked by lParam, and an invalid row gives 0.
    return validRow(index) ? static_cast<LRESULT>(rows_[index].state & static_cast<UINT>(mask)) : 0;
}

LRESULT ListView::onGetSelectedCount() const
{
    return std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
}

LRESULT ListView::onGetNextItem(WPARAM start, LPARAM flags) const
{
    const UINT wanted = static_cast<UINT>(flags) & (LVNI_SELECTED | LVNI_FOCUSED);
    // The conversion through INT_PTR keeps a start of -1 as -1.
    const int from = static_cast<int>(static_cast<INT_PTR>(start));
    const auto matches = [&](int i) {
        const UINT state = rows_[static_cast<std::size_t>(i)].state;
        return (!(wanted & LVNI_SELECTED) || (state & LVIS_SELECTED)) && (!(wanted & LVNI_FOCUSED) || (state & LVIS_FOCUSED));
    };
    if (flags & LVNI_ABOVE) {
        // The search goes backwards from the row before start. Start 5 checks rows 4 down to 0,
        // while start -1 checks nothing and returns -1.
        for (int i = std::min(from, count()) - 1; i >= 0; --i)
            if (matches(i))
                return i;
        return -1;
    }
    // The search starts after `start`; -1 starts at the top.
    for (int i = std::max(-1, from) + 1; i < count(); ++i)
        if (matches(i))
            return i;
    return -1;
}

LRESULT ListView::onGetSelectionMark() const
{
    return selectionMark_;
}

LRESULT ListView::onSetSelectionMark(LPARAM index)
{
    const int old = selectionMark_;
    // The new mark is not checked against the row count, and the old mark is returned.
    selectionMark_ = static_cast<int>(index);
    return old;
}

LRESULT ListView::onSetExtendedStyle(WPARAM mask, LPARAM styles)
{
    const DWORD old = extendedStyle_;
    // A zero mask changes every bit.
    const DWORD m = mask ? static_cast<DWORD>(mask) : 0xFFFFFFFFu;
    const DWORD updated = (old & ~m) | (static_cast<DWORD>(styles) & m);
    if (updated != old) {
        extendedStyle_ = updated;
        invalidate();
    }
    // Returns the previous style bits, even when nothing changed.
    return static_cast<LRESULT>(old);
}

LRESULT ListView::onGetExtendedStyle() const
{
    return static_cast<LRESULT>(extendedStyle_);
}

// ------------------------------------------------------------ input

LRESULT ListView::onFocus(bool gained)
{
    // A repaint is needed because paintRow draws selected rows differently with and without focus.
    invalidate();
    NMHDR header {};
    notify(header, gained ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

LRESULT ListView::onEnable(WPARAM wParam, LPARAM lParam)
{
    invalidate();
    return defaultProcedure(WM_ENABLE, wParam, lParam);
}

LRESULT ListView::onGetDlgCode() const
{
    // Asking for arrow keys keeps dialog navigation from taking them away from the list.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT ListView::onNotify(LPARAM header)
{
    const auto* info = reinterpret_cast<const NMHEADERA*>(header);
    // Only notifications from this list's own header are handled.
    if (!info || info->hdr.hwndFrom != header_ || !header_)
        return 0;
    // A negative iItem becomes a huge unsigned value and fails the size check below.
    const auto column = static_cast<std::size_t>(info->iItem);
    switch (info->hdr.code) {
    case HDN_ITEMCHANGEDA:
        // The header holds the new width already; only the rows follow.
        if (column < columns_.size() && info->pitem && (info->pitem->mask & HDI_WIDTH)) {
            // Copying the width into columns_ makes the rows repaint with the header's new width.
            columns_[column].width = info->pitem->cxy;
            invalidate();
        }
        return 0;
    // A click on a title is passed on as LVN_COLUMNCLICK, with iItem -1 and the column number in
    // iSubItem.
    case HDN_ITEMCLICKA: {
        NMLISTVIEW click {};
        click.iItem = -1;
        click.iSubItem = info->iItem;
        notify(click.hdr, LVN_COLUMNCLICK);
        return 0;
    }
    default: return 0;
    }
}

LRESULT ListView::onButtonDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (GetFocus() != handle())
        SetFocus(handle());
    // Left presses on the scroll bar go to the bar first, and the capture keeps a drag going
    // outside the window.
    if (message != WM_RBUTTONDOWN && scrollBar_.hitTest(point) != VerticalScrollBar::Part::None) {
        scrollBar_.press(point);
        SetCapture(handle());
        invalidate();
        return 0;
    }
    const int index = rowAt(point);
    if (message == WM_RBUTTONDOWN) {
        // A right click on a row that is not selected selects it first.
        if (index >= 0 && !(rows_[static_cast<std::size_t>(index)].state & LVIS_SELECTED))
            selectOnly(index);
        // The right press is remembered so that the matching release sends NM_RCLICK.
        rightPressed_ = true;
        return 0;
    }
    if (index < 0) {
        // A click on empty space drops the selection (focus stays).
        if (!(wParam & (MK_CONTROL | MK_SHIFT)))
            for (int i = 0; i < count(); ++i)
                setState(i, 0, LVIS_SELECTED);
    } else if ((wParam & MK_CONTROL) && !singleSelection()) {
        // Control toggles the row's selection and always moves the focus to it.
        const bool selected = rows_[static_cast<std::size_t>(index)].state & LVIS_SELECTED;
        setState(index, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else if ((wParam & MK_SHIFT) && !singleSelection() && selectionMark_ >= 0) {
        // With mark 2 and a click on 5, rows 2 to 5 end up selected and all others are cleared.
        // The mark is put back afterwards because each newly selected row moves selectionMark_, so
        // the next shift-click still counts from 2.
        const int mark = selectionMark_;
        for (int i = 0; i < count(); ++i)
            setState(i, (i >= std::min(mark, index) && i <= std::max(mark, index)) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        setState(index, LVIS_FOCUSED, LVIS_FOCUSED);
        selectionMark_ = mark;
    } else {
        // A plain click selects and focuses only this row and scrolls it into view.
        selectOnly(index);
    }
    // Sent for clicks on empty space too, with index -1.
    notifyClick(message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK, index, point);
    return 0;
}

LRESULT ListView::onButtonUp(UINT message, LPARAM lParam)
{
    const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Releasing the left button ends a press on the scroll bar.
    if (message == WM_LBUTTONUP && scrollBar_.pressing()) {
        scrollBar_.release();
        ReleaseCapture();
        invalidate();
        return 0;
    }
    if (message == WM_RBUTTONUP && rightPressed_) {
        rightPressed_ = false;
        // A parent that does not take the right click (answers 0) gets the
        // context menu request through the default window procedure.
        const HWND self = handle();
        // The handle is kept and checked with IsWindow because the parent's NM_RCLICK handler may
        // destroy the list. The context menu message carries screen coordinates.
        if (!notifyClick(NM_RCLICK, rowAt(point), point) && IsWindow(self)) {
            POINT screen = point;
            ClientToScreen(self, &screen);
            SendMessageA(self, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(self), MAKELPARAM(screen.x, screen.y));
        }
    }
    return 0;
}

LRESULT ListView::onMouseMove(LPARAM lParam)
{
    // Repaints only when the scroll bar reports that the drag changed something.
    if (scrollBar_.drag(POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
        invalidate();
    return 0;
}

LRESULT ListView::onCaptureChanged()
{
    if (scrollBar_.pressing()) {
        scrollBar_.release();
        invalidate();
    }
    return 0;
}

LRESULT ListView::onWheel(WPARAM wParam)
{
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Each wheel message scrolls 3 rows whatever the size of the delta, so a delta of 240 still
    // moves 3 rows.
    if (delta && scrollBar_.setPosition(scrollBar_.position() + (delta > 0 ? -3 : 3)))
        invalidate();
    return 0;
}

LRESULT ListView::onKeyDown(WPARAM key, LPARAM lParam)
{
    NMLVKEYDOWN info {};
    info.wVKey = static_cast<WORD>(key);
    // Sent before any handling, and the parent cannot cancel the key.
    notify(info.hdr, LVN_KEYDOWN);
    if (count() == 0)
        return defaultProcedure(WM_KEYDOWN, key, lParam);
    const int focused = static_cast<int>(onGetNextItem(static_cast<WPARAM>(-1), LVNI_FOCUSED));
    // A page leaves one row of overlap: with 11 visible rows, Page Down moves 10.
    const int page = std::max(1, visibleRows() - 1);
    int target = focused;
    switch (key) {
    // When no row has the focus, the arrow keys go to row 0.
    case VK_UP: target = focused < 0 ? 0 : std::max(0, focused - 1); break;
    case VK_DOWN: target = focused < 0 ? 0 : std::min(count() - 1, focused + 1); break;
    case VK_PRIOR: target = std::max(0, (focused < 0 ? 0 : focused) - page); break;
    case VK_NEXT: target = std::min(count() - 1, (focused < 0 ? 0 : focused) + page); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count() - 1; break;
    case VK_SPACE:
        // Space adds the focused row to the selection and keeps the other selected rows.
        if (focused >= 0)
            setState(focused, LVIS_SELECTED, LVIS_SELECTED);
        return 0;
    case VK_RETURN: {
        NMHDR header {};
        notify(header, NM_RETURN);
        return 0;
    }
    default: return defaultProcedure(WM_KEYDOWN, key, lParam);
    }
    // Every navigation key ends here: the target becomes the only selected row, takes the focus
    // and is scrolled into view.
    selectOnly(target);
    return 0;
}

// ------------------------------------------------------------ painting

void ListView::paintRow(HDC dc, gdi::DeviceContext& context, int index, const RECT& row)
{
    auto& painter = gdi::StylePainter::current();
    const Row& data = rows_[static_cast<std::size_t>(index)];
    const bool focusedList = hasFocus();
    // A selected row only shows as selected while the list has focus or LVS_SHOWSELALWAYS is set.
    // Without focus, it is filled with the button face color.
    const bool selected = (data.state & LVIS_SELECTED) && (focusedList || (style() & LVS_SHOWSELALWAYS));
    const bool fullRow = (extendedStyle_ & LVS_EX_FULLROWSELECT) != 0;
    RECT band = row;
    // Without full-row select, only the first column's cell is highlighted.
    if (!fullRow)
        band.right = band.left + (columns_.empty() ? 0 : columns_[0].width);
    if (selected) {
        HBRUSH brush = CreateSolidBrush(painter.color(focusedList ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const bool inBand = c == 0 || fullRow;
        // Highlight text is used only inside the highlighted band while the list has focus, and
        // other columns keep the normal color.
        SetTextColor(dc, painter.color(selected && inBand && focusedList ? COLOR_HIGHLIGHTTEXT
                                       : isEnabled()                        ? COLOR_WINDOWTEXT
                                                                            : COLOR_GRAYTEXT));
        RECT cell {row.left + columnLeft(c), row.top, row.left + columnLeft(c) + columns_[c].width, row.bottom};
        InflateRect(&cell, -TextMargin, 0);
        // Cells squeezed to nothing by the margins are skipped, and so are columns past the row's
        // texts.
        if (cell.right <= cell.left || c >= data.texts.size())
            continue;
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        // The first column is always left-aligned, as on the original.
        if (c > 0 && (columns_[c].format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
            format |= DT_RIGHT;
        else if (c > 0 && (columns_[c].format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
            format |= DT_CENTER;
        const std::string& text = data.texts[c];
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &cell, format);
    }
    // The focus rectangle surrounds the same band as the highlight.
    if (focusedList && (data.state & LVIS_FOCUSED) && band.right > band.left)
        painter.drawFocusRect(context, band);
}

LRESULT ListView::onPaint()
{
    PaintScope paint(handle(), font());
    if (!paint)
        return 0;
    HDC dc = paint.dc();
    auto& painter = gdi::StylePainter::current();
    const RECT area = rowsArea();
    // Only the rows area is filled here, because the header and the scroll bar draw themselves.
    HBRUSH background = CreateSolidBrush(painter.color(isEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    FillRect(dc, &area, background);
    DeleteObject(background);
    SaveDC(dc);
    // The clip keeps rows inside the rows area. SaveDC and RestoreDC(-1) drop the clip again
    // before the scroll bar is painted.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    const int first = scrollBar_.position();
    // The extra row takes in the partly visible one at the bottom. With position 5 and 11 visible
    // rows, rows 5 to 16 are painted.
    const int last = std::min(count(), first + visibleRows() + 1);
    for (int index = first; index < last; ++index)
        paintRow(dc, *paint.context(), index, rowRect(index));
    RestoreDC(dc, -1);
    // The scroll bar is painted only when it has width.
    if (scrollBar_.rect().right > scrollBar_.rect().left)
        scrollBar_.paint(*paint.context());
    return 0;
}

} // namespace lumo::controls
