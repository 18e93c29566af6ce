// The trackbar: a thumb on a channel between a minimum and a maximum,
// moved by dragging, by clicks on the channel (a page) and by keys; each
// move tells the parent with WM_HSCROLL (WM_VSCROLL when vertical).
#pragma once

#include "platform/controls/Control.h"

namespace lumo::controls {

class Trackbar final : public Control {
public:
    explicit Trackbar(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT onPaint();
    LRESULT onFocus();
    LRESULT onEnable(WPARAM wParam, LPARAM lParam);
    LRESULT onButtonDown(LPARAM lParam);
    LRESULT onMouseMove(LPARAM lParam);
    LRESULT onButtonUp();
    LRESULT onCaptureChanged();
    LRESULT onKeyDown(WPARAM key, LPARAM lParam);
    LRESULT onKeyUp(WPARAM key, LPARAM lParam);
    LRESULT onSetPos(WPARAM redraw, LPARAM position);
    LRESULT onSetRange(WPARAM redraw, int minimum, int maximum);
    LRESULT onSetPageSize(LPARAM size);
    LRESULT onSetLineSize(LPARAM size);
    LRESULT onGetThumbRect(LPARAM rect) const;
    LRESULT onGetChannelRect(LPARAM rect) const;

    bool vertical() const { return (style() & TBS_VERT) != 0; }
    // Positions change here; returns whether it moved.
    bool setPosition(int position);
    void tellParent(int code, int position = 0);

    // Geometry: along the axis of motion.
    RECT channelRect() const;
    RECT thumbRect() const;
    int thumbLength() const; // along the axis
    int pixelOf(int position) const;
    int positionAt(int pixel) const;

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int lineSize_ = 1;
    int pageSize_ = 20;
    // Until set, a page is a fifth of the range.
    bool pageSizeSet_ = false;
    bool dragging_ = false;
    int grabOffset_ = 0;
    bool paging_ = false;
    bool keyMoved_ = false;
};

} // namespace lumo::controls
