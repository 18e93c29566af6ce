/*
 * Runs the popup list of a combo box. The combo box calls open and close, and sends keyboard moves
 * through moveHot and scrollBy. Mouse input reaches the list through the capture and goes to the
 * scroll bar or to the hot row. A release on a row, a press outside the list or a lost capture
 * ends in the owner's closeDropDown, which is the only path back to the combo box. The list keeps
 * no items of its own: count, text, height and font are read from the owner on each use.
 */
#include "platform/controls/ComboList.h"

#include "platform/controls/ComboBox.h"
#include "platform/gdi/StylePainter.h"

#include <algorithm>

namespace lumo::controls {

LRESULT ComboList::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return onPaint();
    // onPaint fills the whole item area itself, so skipping the erase avoids a flash of
    // background.
    case WM_ERASEBKGND: return 1;
    // Clicks must not activate the popup, so the combo box keeps the focus and goes on receiving
    // the keys.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: return onMouseMove(lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return onButtonDown(lParam);
    case WM_LBUTTONUP: return onButtonUp(lParam);
    case WM_CAPTURECHANGED: return onCaptureChanged(lParam);
    default: return defaultProcedure(message, wParam, lParam);
    }
}

ComboBox* ComboList::owner() const
{
    // The cast yields null if the handle's object is some other kind of control.
    return combo_ ? dynamic_cast<ComboBox*>(Control::fromHandle(combo_)) : nullptr;
}

void ComboList::open(HWND combo, int visibleRows)
{
    combo_ = combo;
    visibleRows_ = std::max(1, visibleRows);
    ComboBox* box = owner();
    if (!box)
        return;
    RECT comboRect {};
    GetWindowRect(combo, &comboRect);
    // Client height for the rows, plus the one-pixel border all round.
    const int height = visibleRows_ * box->itemHeight() + 2;
    int top = comboRect.bottom;
    // Open upwards when the screen ends below.
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The list opens upwards only when it also fits above; otherwise it stays below, even if the
    // screen cuts it off.
    if (top + height > screenHeight && comboRect.top - height >= 0)
        top = comboRect.top - height;
    // The hot row starts on the current selection, which may be -1 when nothing is selected.
    hot_ = box->selection();
    closing_ = false;
    SetWindowPos(handle(), HWND_TOPMOST, comboRect.left, top, comboRect.right - comboRect.left, height,
                 SWP_NOACTIVATE);
    // The scroll bar needs the new size and item count before its position is reset and the hot
    // row is scrolled into view.
    layout();
    scrollBar_.setPosition(0);
    ensureVisible(hot_);
    ShowWindow(handle(), SW_SHOWNA);
    // The capture brings presses outside the popup here, where onButtonDown closes the list.
    SetCapture(handle());
    tracking_ = false;
    invalidate();
}

void ComboList::close()
{
    // ReleaseCapture sends WM_CAPTURECHANGED at once; closing_ makes onCaptureChanged ignore it
    // instead of closing the list a second time.
    closing_ = true;
    tracking_ = false;
    scrollBar_.release();
    if (GetCapture() == handle())
        ReleaseCapture();
    ShowWindow(handle(), SW_HIDE);
    closing_ = false;
}

void ComboList::layout()
{
    const RECT client = clientRect();
    const ComboBox* box = owner();
    const int total = box ? box->count() : 0;
    RECT bar = client;
    // The bar gets the scroll bar width only when the items overflow: 10 items in 5 rows need it.
    // Otherwise it is left zero wide at the right edge, so rows take the full width and painting
    // skips the bar.
    bar.left = total > visibleRows_ ? client.right - GetSystemMetrics(SM_CXVSCROLL) : client.right;
    scrollBar_.setGeometry(bar, total, visibleRows_);
}

RECT ComboList::itemArea() const
{
    RECT area = clientRect();
    area.right = scrollBar_.rect().left;
    return area;
}

int ComboList::itemAt(POINT point) const
{
    const ComboBox* box = owner();
    const RECT area = itemArea();
    if (!box || !PtInRect(&area, point))
        return -1;
    // With the bar at position 3, y = 30 and 13-pixel rows, the index is 3 + 2 = 5. Points in the
    // empty space under the last item give -1.
    const int index = scrollBar_.position() + (point.y - area.top) / box->itemHeight();
    return index < box->count() ? index : -1;
}

void ComboList::ensureVisible(int index)
{
    if (index < 0)
        return;
    if (index < scrollBar_.position())
        scrollBar_.setPosition(index);
    else if (index >= scrollBar_.position() + visibleRows_)
        scrollBar_.setPosition(index - visibleRows_ + 1);
}

void ComboList::moveHot(int index)
{
    if (index == hot_)
        return;
    hot_ = index;
    ensureVisible(index);
    invalidate();
}

void ComboList::scrollBy(int rows)
{
    if (scrollBar_.setPosition(scrollBar_.position() + rows))
        invalidate();
}

LRESULT ComboList::onMouseMove(LPARAM lParam)
{
    const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (scrollBar_.dragging()) {
        if (scrollBar_.drag(point))
            invalidate();
        return 0;
    }
    const int index = itemAt(point);
    // Points off the rows leave the hot row where it was.
    if (index >= 0 && index != hot_) {
        hot_ = index;
        invalidate();
    }
    return 0;
}

LRESULT ComboList::onButtonDown(LPARAM lParam)
{
    const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT client = clientRect();
    // Because of the capture, presses outside the popup arrive here with coordinates outside the
    // client rectangle.
    if (!PtInRect(&client, point)) {
        // A press anywhere else puts the list away without a choice.
        if (ComboBox* box = owner())
            box->closeDropDown(false);
        return 0;
    }
    if (scrollBar_.hitTest(point) != VerticalScrollBar::Part::None) {
        scrollBar_.press(point);
        invalidate();
        return 0;
    }
    tracking_ = true;
    return onMouseMove(lParam);
}

LRESULT ComboList::onButtonUp(LPARAM lParam)
{
    if (scrollBar_.pressing()) {
        scrollBar_.release();
        invalidate();
        return 0;
    }
    tracking_ = false;
    const int index = itemAt(POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // The release of the press that opened the list lands outside it and
    // keeps the list open.
    if (index < 0)
        return 0;
    hot_ = index;
    if (ComboBox* box = owner())
        box->closeDropDown(true);
    return 0;
}

LRESULT ComboList::onCaptureChanged(LPARAM lParam)
{
    // Someone else took the mouse: the list goes away unchosen.
    if (closing_ || reinterpret_cast<HWND>(lParam) == handle() || !IsWindowVisible(handle()))
        return 0;
    if (ComboBox* box = owner())
        box->closeDropDown(false);
    return 0;
}

LRESULT ComboList::onPaint()
{
    const ComboBox* box = owner();
    PaintScope paint(handle(), box ? box->listFont() : font());
    if (!paint)
        return 0;
    HDC dc = paint.dc();
    auto& painter = gdi::StylePainter::current();
    const RECT area = itemArea();
    HBRUSH window = CreateSolidBrush(painter.color(COLOR_WINDOW));
    FillRect(dc, &area, window);
    DeleteObject(window);
    if (box) {
        SetBkMode(dc, TRANSPARENT);
        const int first = scrollBar_.position();
        // The extra row covers a row that is only partly shown, and the count bound stops drawing
        // at the last item.
        const int last = std::min(box->count(), first + visibleRows_ + 1);
        for (int index = first; index < last; ++index) {
            RECT row {area.left, area.top + (index - first) * box->itemHeight(), area.right, 0};
            row.bottom = row.top + box->itemHeight();
            if (index == hot_) {
                HBRUSH highlight = CreateSolidBrush(painter.color(COLOR_HIGHLIGHT));
                FillRect(dc, &row, highlight);
                DeleteObject(highlight);
            }
            SetTextColor(dc, painter.color(index == hot_ ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT text = row;
            text.left += 2;
            const std::string& s = box->itemText(index);
            DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    if (scrollBar_.rect().right > scrollBar_.rect().left)
        scrollBar_.paint(*paint.context());
    return 0;
}

} // namespace lumo::controls
