/*
 * Keeps the header's columns in items_ and handles their messages, mouse input and painting. Item
 * rectangles are not cached: itemRect recomputes each one from the widths on every call, so any
 * change to a width moves every later item at once. A press within reach of a divider asks the
 * parent with HDN_BEGINTRACKA, captures the mouse and tracks the drag in tracking_. Each move that
 * changes the width sends HDN_ITEMCHANGINGA and then HDN_ITEMCHANGEDA, and the release sends
 * HDN_ENDTRACKA. With HDS_BUTTONS, a press on a title sets pressed_, and a release over the same
 * item sends HDN_ITEMCLICKA.
 */
#include "platform/controls/Header.h"

#include "platform/gdi/StylePainter.h"

#include <algorithm>
#include <cstring>

namespace lumo::controls {

LRESULT Header::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return onPaint();
    // Erasing is skipped because onPaint draws the whole client area, including the empty part to
    // the right of the last column.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: return onSetFont(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case HDM_GETITEMCOUNT: return onGetItemCount();
    case HDM_INSERTITEMA: return onInsertItem(wParam, lParam);
    case HDM_DELETEITEM: return onDeleteItem(wParam);
    case HDM_GETITEMA: return onGetItem(wParam, lParam);
    case HDM_SETITEMA: return onSetItem(wParam, lParam);
    case HDM_GETITEMRECT: return onGetItemRect(wParam, lParam);
    case WM_SETCURSOR: return onSetCursor(wParam, lParam);
    case WM_LBUTTONDOWN:
    // A double click is handled as a second press.
    case WM_LBUTTONDBLCLK: return onButtonDown(lParam);
    case WM_MOUSEMOVE: return onMouseMove(lParam);
    case WM_LBUTTONUP: return onButtonUp(lParam);
    case WM_CAPTURECHANGED: return onCaptureChanged();
    default: return defaultProcedure(message, wParam, lParam);
    }
}

void Header::apply(Item& target, const HDITEMA& source)
{
    // Only fields whose mask bit is set are copied. A negative width is stored as 0, so cxy -5
    // gives a width of 0.
    if (source.mask & HDI_WIDTH)
        target.width = std::max(0, source.cxy);
    // A null pszText leaves the old title in place even when HDI_TEXT is set.
    if ((source.mask & HDI_TEXT) && source.pszText)
        target.text = source.pszText;
    if (source.mask & HDI_FORMAT)
        target.format = source.fmt;
    if (source.mask & HDI_LPARAM)
        target.param = source.lParam;
}

LRESULT Header::onGetItemCount() const
{
    return static_cast<LRESULT>(items_.size());
}

LRESULT Header::onInsertItem(WPARAM index, LPARAM item)
{
    const auto* source = reinterpret_cast<const HDITEMA*>(item);
    if (!source)
        return -1;
    Item added;
    apply(added, *source);
    // An index past the end appends the item. For example, index 10 with 3 items inserts at 3, and
    // 3 is what the call returns.
    const std::size_t at = std::min<std::size_t>(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    invalidate();
    return static_cast<LRESULT>(at);
}

LRESULT Header::onDeleteItem(WPARAM index)
{
    if (!validIndex(index))
        return FALSE;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidate();
    return TRUE;
}

LRESULT Header::onGetItem(WPARAM index, LPARAM item) const
{
    auto* out = reinterpret_cast<HDITEMA*>(item);
    if (!out || !validIndex(index))
        return FALSE;
    const Item& source = items_[index];
    if (out->mask & HDI_WIDTH)
        out->cxy = source.width;
    if (out->mask & HDI_FORMAT)
        out->fmt = source.format;
    if (out->mask & HDI_LPARAM)
        out->lParam = source.param;
    if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
        // At most cchTextMax - 1 bytes are copied so the terminator fits: "Name" with cchTextMax 3
        // comes back as "Na".
        const std::size_t n = std::min<std::size_t>(source.text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
        std::memcpy(out->pszText, source.text.data(), n);
        out->pszText[n] = '\0';
    }
    return TRUE;
}

LRESULT Header::onSetItem(WPARAM index, LPARAM item)
{
    const auto* source = reinterpret_cast<const HDITEMA*>(item);
    if (!source || !validIndex(index))
        return FALSE;
    apply(items_[index], *source);
    invalidate();
    return TRUE;
}

RECT Header::itemRect(std::size_t index) const
{
    const RECT client = clientRect();
    int left = 0;
    // The left edge is the sum of the widths before the item, starting at x 0. The index must be
    // valid.
    for (std::size_t i = 0; i < index; ++i)
        left += items_[i].width;
    return RECT {left, client.top, left + items_[index].width, client.bottom};
}

LRESULT Header::onGetItemRect(WPARAM index, LPARAM rect) const
{
    auto* out = reinterpret_cast<RECT*>(rect);
    if (!out || !validIndex(index))
        return FALSE;
    *out = itemRect(index);
    return TRUE;
}

// ------------------------------------------------------------ mouse

namespace {

// How far from a divider the pointer may be to grab it.
constexpr int DividerReach = 3;

} // namespace

int Header::dividerAt(int x) const
{
    // From the right, so a column dragged to nothing can be widened again.
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
        const RECT r = itemRect(static_cast<std::size_t>(i));
        // A divider at right edge 100 is hit by any x from 97 to 103.
        if (x >= r.right - DividerReach && x <= r.right + DividerReach)
            return i;
    }
    return -1;
}

int Header::itemAt(POINT point) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const RECT r = itemRect(i);
        // PtInRect leaves out the right edge, so two neighbouring items never both match, and an
        // item of zero width never matches.
        if (PtInRect(&r, point))
            return static_cast<int>(i);
    }
    return -1;
}

LRESULT Header::notifyItem(UINT code, int index, const Item* item)
{
    // The record lives only for the duration of the notify call, and it carries only the width. A
    // null item leaves pitem null, as clicks do. The parent's answer is returned, and a nonzero
    // answer refuses the begin-track or changing step.
    HDITEMA record {};
    NMHEADERA info {};
    info.iItem = index;
    if (item) {
        record.mask = HDI_WIDTH;
        record.cxy = item->width;
        info.pitem = &record;
    }
    return notify(info.hdr, code);
}

LRESULT Header::onSetCursor(WPARAM wParam, LPARAM lParam)
{
    // The pointer position is read here because WM_SETCURSOR's lParam holds the hit-test code and
    // mouse message, not coordinates.
    POINT p {};
    GetCursorPos(&p);
    ScreenToClient(handle(), &p);
    // While a drag runs, the sizing cursor stays even after the pointer leaves the divider.
    if (LOWORD(lParam) == HTCLIENT && (tracking_ >= 0 || dividerAt(p.x) >= 0)) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    return defaultProcedure(WM_SETCURSOR, wParam, lParam);
}

LRESULT Header::onButtonDown(LPARAM lParam)
{
    const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Dividers are checked before titles, so a press near an edge resizes the column and does not
    // press it.
    const int divider = dividerAt(point.x);
    if (divider >= 0) {
        if (notifyItem(HDN_BEGINTRACKA, divider, &items_[static_cast<std::size_t>(divider)]))
            return 0; // the parent does not want this column resized
        tracking_ = divider;
        // The grab offset stops the divider from jumping. A press at x 98 on a divider at 100
        // stores -2.
        trackOffset_ = point.x - itemRect(static_cast<std::size_t>(divider)).right;
        SetCapture(handle());
        return 0;
    }
    const int item = itemAt(point);
    if (item >= 0 && (style() & HDS_BUTTONS)) {
        pressed_ = item;
        SetCapture(handle());
        invalidate();
    }
    return 0;
}

LRESULT Header::onMouseMove(LPARAM lParam)
{
    if (tracking_ < 0)
        return 0;
    const auto index = static_cast<std::size_t>(tracking_);
    Item changed = items_[index];
    // With left 50, offset -2 and the pointer at 150, the new width is 102. Dragging past the
    // item's left edge stops at width 0.
    changed.width = std::max(0, GET_X_LPARAM(lParam) - trackOffset_ - static_cast<int>(itemRect(index).left));
    if (changed.width == items_[index].width)
        return 0;
    // The parent sees the proposed width in a copy, and a nonzero answer leaves the stored width
    // unchanged.
    if (notifyItem(HDN_ITEMCHANGINGA, tracking_, &changed))
        return 0;
    items_[index].width = changed.width;
    invalidate();
    // The changed notification is sent after the width is stored, so a parent that reads the item
    // back sees the new width.
    notifyItem(HDN_ITEMCHANGEDA, tracking_, &items_[index]);
    return 0;
}

LRESULT Header::onButtonUp(LPARAM lParam)
{
    if (tracking_ >= 0) {
        const int index = tracking_;
        // tracking_ is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that follows finds
        // nothing left to reset.
        tracking_ = -1;
        ReleaseCapture();
        notifyItem(HDN_ENDTRACKA, index, &items_[static_cast<std::size_t>(index)]);
        return 0;
    }
    if (pressed_ >= 0) {
        const int index = pressed_;
        pressed_ = -1;
        ReleaseCapture();
        invalidate();
        // The click is reported only if the release lands on the item that was pressed. Releasing
        // anywhere else cancels it.
        if (itemAt(POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == index)
            notifyItem(HDN_ITEMCLICKA, index, nullptr);
    }
    return 0;
}

LRESULT Header::onCaptureChanged()
{
    // If capture is lost mid-drag, the width keeps its last value and no HDN_ENDTRACKA is sent.
    if (tracking_ >= 0 || pressed_ >= 0) {
        tracking_ = pressed_ = -1;
        invalidate();
    }
    return 0;
}

// ------------------------------------------------------------ painting

LRESULT Header::onPaint()
{
    PaintScope paint(handle(), font());
    if (!paint)
        return 0;
    HDC dc = paint.dc();
    auto& painter = gdi::StylePainter::current();
    const RECT client = clientRect();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, painter.color(COLOR_BTNTEXT));
    int right = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const RECT r = itemRect(i);
        right = r.right;
        // Zero-width items are not drawn, but right still moves to their edge.
        if (r.right <= r.left)
            continue;
        painter.drawHeaderItem(*paint.context(), r, static_cast<int>(i) == pressed_);
        RECT text = r;
        if (static_cast<int>(i) == pressed_)
            OffsetRect(&text, 1, 1);
        // Leaves 6 pixels of margin on each side of the title.
        InflateRect(&text, -6, 0);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        // Alignment comes from the justify bits, and anything other than right or center is drawn
        // left-aligned.
        switch (items_[i].format & HDF_JUSTIFYMASK) {
        case HDF_RIGHT: format |= DT_RIGHT; break;
        case HDF_CENTER: format |= DT_CENTER; break;
        default: format |= DT_LEFT; break;
        }
        const std::string& s = items_[i].text;
        DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &text, format);
    }
    // The part right of the last column is an empty header item.
    if (right < client.right)
        painter.drawHeaderItem(*paint.context(), RECT {right, client.top, client.right, client.bottom}, false);
    return 0;
}

} // namespace lumo::controls
