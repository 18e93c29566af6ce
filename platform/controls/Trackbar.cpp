/*
 * Implements a trackbar. position_ is kept inside the range by setPosition, and the channel and
 * thumb rectangles come from the client size, range and position, with pixelOf and positionAt
 * converting between positions and pixels. Mouse input drags the thumb under capture (dragging_)
 * or pages it (paging_), and keys step it by lineSize_ or pageSize_. Moves the user makes reach
 * the parent as WM_HSCROLL or WM_VSCROLL with a TB_ code, and TB_ENDTRACK follows on button or key
 * release. TBM_SETPOS and the range messages change state without notifying.
 */
#include "platform/controls/Trackbar.h"

#include "platform/gdi/StylePainter.h"

#include <algorithm>

namespace lumo::controls {

namespace {

// Room left around the thumb for the focus rectangle.
constexpr int Margin = 2;
// The channel's thickness in pixels across the control, centred in it.
constexpr int ChannelThickness = 4;

} // namespace

LRESULT Trackbar::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return onPaint();
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return onFocus();
    case WM_ENABLE: return onEnable(wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return onButtonDown(lParam);
    case WM_MOUSEMOVE: return onMouseMove(lParam);
    case WM_LBUTTONUP: return onButtonUp();
    case WM_CAPTURECHANGED: return onCaptureChanged();
    case WM_KEYDOWN: return onKeyDown(wParam, lParam);
    case WM_KEYUP: return onKeyUp(wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TBM_GETPOS: return position_;
    case TBM_GETRANGEMIN: return minimum_;
    case TBM_GETRANGEMAX: return maximum_;
    case TBM_SETPOS: return onSetPos(wParam, lParam);
    // TBM_SETRANGE packs the minimum in the low word and the maximum in the high word, each read
    // as signed 16-bit; the MIN and MAX messages take the whole lParam.
    case TBM_SETRANGE: return onSetRange(wParam, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    case TBM_SETRANGEMIN: return onSetRange(wParam, static_cast<int>(lParam), maximum_);
    case TBM_SETRANGEMAX: return onSetRange(wParam, minimum_, static_cast<int>(lParam));
    case TBM_SETPAGESIZE: return onSetPageSize(lParam);
    case TBM_GETPAGESIZE: return pageSize_;
    case TBM_SETLINESIZE: return onSetLineSize(lParam);
    case TBM_GETLINESIZE: return lineSize_;
    case TBM_GETTHUMBRECT: return onGetThumbRect(lParam);
    case TBM_GETCHANNELRECT: return onGetChannelRect(lParam);
    default: return defaultProcedure(message, wParam, lParam);
    }
}

// ------------------------------------------------------------ state

bool Trackbar::setPosition(int position)
{
    // The upper bound max(minimum_, maximum_) pins an inverted range to the minimum; with range
    // 0..100, 150 becomes 100. The result tells callers whether to notify.
    position = std::clamp(position, minimum_, std::max(minimum_, maximum_));
    if (position == position_)
        return false;
    position_ = position;
    invalidate();
    return true;
}

void Trackbar::tellParent(int code, int position)
{
    // MAKEWPARAM puts the code in the low word and the position in the high word, so positions
    // keep only 16 bits.
    if (HWND p = parent())
        SendMessageA(p, vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                     reinterpret_cast<LPARAM>(handle()));
}

LRESULT Trackbar::onSetPos(WPARAM, LPARAM position)
{
    // Positions set by the program never notify the parent.
    setPosition(static_cast<int>(position));
    return 0;
}

LRESULT Trackbar::onSetRange(WPARAM, int minimum, int maximum)
{
    // A page size not set by TBM_SETPAGESIZE follows the range as a fifth of it, at least 1: range
    // 0..100 gives 20, and 0..3 gives 1. The current position is then clamped again.
    if (minimum != minimum_ || maximum != maximum_) {
        minimum_ = minimum;
        maximum_ = maximum;
        if (!pageSizeSet_)
            pageSize_ = std::max(1, (maximum_ - minimum_) / 5);
        setPosition(position_);
        invalidate();
    }
    return 0;
}

LRESULT Trackbar::onSetPageSize(LPARAM size)
{
    const int old = pageSize_;
    pageSize_ = static_cast<int>(size);
    pageSizeSet_ = true;
    return old;
}

LRESULT Trackbar::onSetLineSize(LPARAM size)
{
    const int old = lineSize_;
    lineSize_ = static_cast<int>(size);
    return old;
}

// ------------------------------------------------------------ geometry

int Trackbar::thumbLength() const
{
    const RECT client = clientRect();
    // The thumb length is half the control's thickness less margins, clamped to 5..11: a height of
    // 24 gives (24 - 4) / 2 = 10.
    const int across = vertical() ? client.right - client.left : client.bottom - client.top;
    // The classic thumb is about half as long as it is wide.
    return std::clamp((across - 2 * Margin) / 2, 5, 11);
}

RECT Trackbar::channelRect() const
{
    const RECT client = clientRect();
    // The channel is inset by Margin plus half a thumb, so the thumb at either end stays inside
    // the client area; a 200 by 24 control gets a channel from 7 to 193.
    const int half = thumbLength() / 2;
    if (vertical()) {
        const int middle = (client.left + client.right) / 2;
        return RECT {middle - ChannelThickness / 2, client.top + Margin + half, middle + ChannelThickness / 2,
                     client.bottom - Margin - half};
    }
    const int middle = (client.top + client.bottom) / 2;
    return RECT {client.left + Margin + half, middle - ChannelThickness / 2, client.right - Margin - half,
                 middle + ChannelThickness / 2};
}

int Trackbar::pixelOf(int position) const
{
    const RECT channel = channelRect();
    const int from = vertical() ? channel.top : channel.left;
    // Subtracting 1 maps the maximum onto the channel's last pixel: channel 7..193 gives length
    // 185, and position 50 of 0..100 gives 7 + 50 * 185 / 100 = 99. The 64-bit product avoids
    // overflow.
    const int length = (vertical() ? channel.bottom - channel.top : channel.right - channel.left) - 1;
    const int span = maximum_ - minimum_;
    if (span <= 0 || length <= 0)
        return from;
    return from + static_cast<int>(static_cast<long long>(position - minimum_) * length / span);
}

int Trackbar::positionAt(int pixel) const
{
    const RECT channel = channelRect();
    const int from = vertical() ? channel.top : channel.left;
    const int length = (vertical() ? channel.bottom - channel.top : channel.right - channel.left) - 1;
    const int span = maximum_ - minimum_;
    if (span <= 0 || length <= 0)
        return minimum_;
    // Nearest position, so the thumb lands where the pointer is.
    const long long offset = std::clamp(pixel - from, 0, length);
    // Adding half the length rounds to the nearest position: pixel 99 gives offset 92 and (92 *
    // 100 + 92) / 185 = 50. Pixels beyond the channel clamp to the ends.
    return minimum_ + static_cast<int>((offset * span + length / 2) / length);
}

RECT Trackbar::thumbRect() const
{
    const RECT client = clientRect();
    const int centre = pixelOf(position_);
    const int half = thumbLength() / 2;
    if (vertical())
        return RECT {client.left + Margin, centre - half, client.right - Margin, centre - half + thumbLength()};
    return RECT {centre - half, client.top + Margin, centre - half + thumbLength(), client.bottom - Margin};
}

LRESULT Trackbar::onGetThumbRect(LPARAM rect) const
{
    if (auto* out = reinterpret_cast<RECT*>(rect))
        *out = thumbRect();
    return 0;
}

LRESULT Trackbar::onGetChannelRect(LPARAM rect) const
{
    if (auto* out = reinterpret_cast<RECT*>(rect))
        *out = channelRect();
    return 0;
}

// ------------------------------------------------------------ input

LRESULT Trackbar::onFocus()
{
    invalidate();
    return 0;
}

LRESULT Trackbar::onEnable(WPARAM wParam, LPARAM lParam)
{
    invalidate();
    return defaultProcedure(WM_ENABLE, wParam, lParam);
}

LRESULT Trackbar::onButtonDown(LPARAM lParam)
{
    const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Focus lets the arrow keys reach this control, and capture keeps moves and the button release
    // coming when the pointer leaves it.
    if (GetFocus() != handle())
        SetFocus(handle());
    SetCapture(handle());
    const RECT thumb = thumbRect();
    const int along = vertical() ? point.y : point.x;
    if (PtInRect(&thumb, point)) {
        dragging_ = true;
        // grabOffset_ remembers where on the thumb it was grabbed, so dragging moves the thumb
        // without a jump.
        grabOffset_ = along - pixelOf(position_);
        invalidate();
        return 0;
    }
    // A click beside the thumb moves it a page towards the pointer.
    // FIXME: holding the button does not repeat the page.
    paging_ = true;
    const bool before = along < pixelOf(position_);
    // paging_ is set even if the position cannot move, so the release still ends the track; only a
    // real move is reported.
    if (setPosition(position_ + (before ? -pageSize_ : pageSize_)))
        tellParent(before ? TB_PAGEUP : TB_PAGEDOWN);
    return 0;
}

LRESULT Trackbar::onMouseMove(LPARAM lParam)
{
    if (!dragging_)
        return 0;
    const int along = vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
    // Subtracting the grab offset turns the pointer into the thumb's centre before converting it
    // to a position.
    if (setPosition(positionAt(along - grabOffset_)))
        tellParent(TB_THUMBTRACK, position_);
    return 0;
}

LRESULT Trackbar::onButtonUp()
{
    if (!dragging_ && !paging_)
        return 0;
    const bool wasDragging = dragging_;
    // The flags are cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds
    // nothing to end. A drag reports TB_THUMBPOSITION before TB_ENDTRACK, and paging sends only
    // TB_ENDTRACK.
    dragging_ = paging_ = false;
    ReleaseCapture();
    if (wasDragging)
        tellParent(TB_THUMBPOSITION, position_);
    tellParent(TB_ENDTRACK);
    invalidate();
    return 0;
}

LRESULT Trackbar::onCaptureChanged()
{
    // Losing capture some other way ends a drag or page with no notification to the parent.
    if (dragging_ || paging_) {
        dragging_ = paging_ = false;
        invalidate();
    }
    return 0;
}

LRESULT Trackbar::onKeyDown(WPARAM key, LPARAM lParam)
{
    int code = -1, target = position_;
    switch (key) {
    case VK_LEFT:
    // Left and up both decrease the position, and right and down increase it; other keys go to the
    // default procedure.
    case VK_UP: code = TB_LINEUP; target -= lineSize_; break;
    case VK_RIGHT:
    case VK_DOWN: code = TB_LINEDOWN; target += lineSize_; break;
    case VK_PRIOR: code = TB_PAGEUP; target -= pageSize_; break;
    case VK_NEXT: code = TB_PAGEDOWN; target += pageSize_; break;
    case VK_HOME: code = TB_TOP; target = minimum_; break;
    case VK_END: code = TB_BOTTOM; target = maximum_; break;
    default: return defaultProcedure(WM_KEYDOWN, key, lParam);
    }
    // The parent hears every key, even at the end of the range.
    setPosition(target);
    tellParent(code);
    // keyMoved_ makes the next key release send a single TB_ENDTRACK.
    keyMoved_ = true;
    return 0;
}

LRESULT Trackbar::onKeyUp(WPARAM key, LPARAM lParam)
{
    if (!keyMoved_)
        return defaultProcedure(WM_KEYUP, key, lParam);
    keyMoved_ = false;
    tellParent(TB_ENDTRACK);
    return 0;
}

// ------------------------------------------------------------ painting

LRESULT Trackbar::onPaint()
{
    PaintScope paint(handle(), font());
    if (!paint)
        return 0;
    HDC dc = paint.dc();
    auto& painter = gdi::StylePainter::current();
    const RECT client = clientRect();
    // No erase happened, so the client area is filled before the channel and thumb are drawn on
    // it.
    HBRUSH brush = backgroundBrush(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    FillRect(dc, &client, brush);
    painter.drawTrackbarChannel(*paint.context(), channelRect());
    if (!(style() & TBS_NOTHUMB)) {
        // TBS_BOTH makes the rectangular thumb; otherwise it points at the ticks.
        const bool pointed = !(style() & TBS_BOTH);
        // dragging_ gives the thumb its pressed look, and a disabled control draws it in the
        // disabled style.
        painter.drawTrackbarThumb(*paint.context(), thumbRect(), pointed, dragging_, !isEnabled());
    }
    // FIXME: tick marks (TBS_AUTOTICKS) are not drawn.
    if (hasFocus())
        painter.drawFocusRect(*paint.context(), client);
    return 0;
}

} // namespace lumo::controls
