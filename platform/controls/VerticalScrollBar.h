// A vertical scroll bar drawn inside a control's client area (the list
// view and the combo box's drop-down list keep their bars there): layout,
// painting through the style painter, and the mouse. Positions count rows.
#pragma once

#include "platform/gdi/DeviceContext.h"

namespace lumo::controls {

class VerticalScrollBar {
public:
    enum class Part { None, UpArrow, PageUp, Thumb, PageDown, DownArrow };

    // Where the bar lies, how many rows there are and how many show.
    void setGeometry(const RECT& bar, int total, int page);
    const RECT& rect() const { return bar_; }
    int position() const { return position_; }
    int maximumPosition() const;
    // Clamps; returns whether the position changed.
    bool setPosition(int position);

    void paint(gdi::DeviceContext& dc) const;

    Part hitTest(POINT point) const;
    // A press on a part: arrows step a row, the track a page, the thumb
    // starts a drag. Returns whether the position changed.
    bool press(POINT point);
    // Moves a dragged thumb; returns whether the position changed.
    bool drag(POINT point);
    void release();
    bool dragging() const { return pressed_ == Part::Thumb; }
    bool pressing() const { return pressed_ != Part::None; }

private:
    RECT thumbRect() const;
    int arrowHeight() const;

    RECT bar_ {};
    int total_ = 0;
    int page_ = 1;
    int position_ = 0;
    Part pressed_ = Part::None;
    int grabOffset_ = 0; // pointer distance from the thumb's top while dragging
};

} // namespace lumo::controls
