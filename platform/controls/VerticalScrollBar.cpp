/*
 * Keeps a row-based scroll position for a bar drawn inside another control, and turns the bar's
 * rectangle, the row counts and mouse points into painting and position changes. setGeometry must
 * come first, because arrow size, thumb size and every hit test come from the stored rectangle and
 * counts. press records the part under the pointer in pressed_; drag moves the position only while
 * that part is the thumb, and release clears it. Each call that can move the position returns
 * whether it did, so the caller knows when to scroll and repaint.
 */
#include "platform/controls/VerticalScrollBar.h"

#include "platform/gdi/StylePainter.h"

#include <algorithm>

namespace lumo::controls {

void VerticalScrollBar::setGeometry(const RECT& bar, int total, int page)
{
    bar_ = bar;
    total_ = std::max(0, total);
    page_ = std::max(1, page);
    // The kept position is clamped again here. If the rows shrink from 100 to 30 with a page of
    // 20, a position of 50 drops to 10.
    position_ = std::clamp(position_, 0, maximumPosition());
}

int VerticalScrollBar::maximumPosition() const
{
    return std::max(0, total_ - page_);
}

bool VerticalScrollBar::setPosition(int position)
{
    position = std::clamp(position, 0, maximumPosition());
    if (position == position_)
        return false;
    position_ = position;
    return true;
}

int VerticalScrollBar::arrowHeight() const
{
    const int height = bar_.bottom - bar_.top;
    // Halving the height keeps both arrows inside a short bar. When the arrows fill the bar, the
    // track is empty and no thumb is drawn or hit.
    return std::min(GetSystemMetrics(SM_CYVSCROLL), height / 2);
}

RECT VerticalScrollBar::thumbRect() const
{
    const int arrow = arrowHeight();
    const int trackTop = bar_.top + arrow, trackBottom = bar_.bottom - arrow;
    const int track = trackBottom - trackTop;
    if (total_ <= page_ || track <= 0)
        return RECT {0, 0, 0, 0};
    const int minimum = std::min(track, 8);
    // Thumb length follows the visible share of the rows, but is at least 8 pixels or the whole
    // track if that is shorter. With a track of 166, 100 rows and a page of 20, this gives max(8,
    // 33), so 33. At position 40 of a maximum of 80, the top is trackTop plus 133*40/80, which is
    // 66.
    const int thumb = std::max(minimum, track * page_ / total_);
    const int top = trackTop + (track - thumb) * position_ / std::max(1, maximumPosition());
    return RECT {bar_.left, top, bar_.right, top + thumb};
}

void VerticalScrollBar::paint(gdi::DeviceContext& dc) const
{
    auto& painter = gdi::StylePainter::current();
    const int arrow = arrowHeight();
    // Arrows are drawn disabled whenever all rows fit.
    const bool disabled = total_ <= page_;
    const RECT up {bar_.left, bar_.top, bar_.right, bar_.top + arrow};
    const RECT down {bar_.left, bar_.bottom - arrow, bar_.right, bar_.bottom};
    const RECT track {bar_.left, up.bottom, bar_.right, down.top};
    painter.drawScrollTrack(dc, track, false);
    painter.drawScrollArrow(dc, up, gdi::StylePainter::Arrow::Up, pressed_ == Part::UpArrow, disabled);
    painter.drawScrollArrow(dc, down, gdi::StylePainter::Arrow::Down, pressed_ == Part::DownArrow, disabled);
    const RECT thumb = thumbRect();
    if (thumb.bottom > thumb.top)
        painter.drawScrollThumb(dc, thumb);
}

VerticalScrollBar::Part VerticalScrollBar::hitTest(POINT point) const
{
    if (!PtInRect(&bar_, point))
        return Part::None;
    const int arrow = arrowHeight();
    if (point.y < bar_.top + arrow)
        return Part::UpArrow;
    if (point.y >= bar_.bottom - arrow)
        return Part::DownArrow;
    const RECT thumb = thumbRect();
    // With no thumb, the track between the arrows answers None, so presses there change nothing.
    if (thumb.bottom <= thumb.top)
        return Part::None;
    if (point.y < thumb.top)
        return Part::PageUp;
    if (point.y >= thumb.bottom)
        return Part::PageDown;
    return Part::Thumb;
}

bool VerticalScrollBar::press(POINT point)
{
    pressed_ = hitTest(point);
    switch (pressed_) {
    case Part::UpArrow: return setPosition(position_ - 1);
    case Part::DownArrow: return setPosition(position_ + 1);
    case Part::PageUp: return setPosition(position_ - page_);
    case Part::PageDown: return setPosition(position_ + page_);
    // The grab offset keeps the same spot of the thumb under the pointer for the whole drag.
    case Part::Thumb: grabOffset_ = point.y - thumbRect().top; return false;
    case Part::None: return false;
    }
    return false;
}

bool VerticalScrollBar::drag(POINT point)
{
    if (pressed_ != Part::Thumb)
        return false;
    const int arrow = arrowHeight();
    const RECT thumb = thumbRect();
    const int free = (bar_.bottom - bar_.top - 2 * arrow) - (thumb.bottom - thumb.top);
    if (free <= 0)
        return false;
    const int offset = point.y - grabOffset_ - (bar_.top + arrow);
    // Round to the nearest row so the thumb follows the pointer closely.
    const int max = maximumPosition();
    // Continuing the example, 133 free pixels and an offset of 66 give (66*80+66)/133, which is
    // 40.
    return setPosition((offset * max + free / 2) / free);
}

void VerticalScrollBar::release()
{
    pressed_ = Part::None;
}

} // namespace lumo::controls
