// The drop-down part of a combo box: a borderless popup of the display
// under the combo box, with its items and, when they do not all fit, a
// scroll bar. It holds the capture while open; the combo box keeps the
// focus and sends it the keys.
#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/VerticalScrollBar.h"

namespace lumo::controls {

class ComboBox;

class ComboList final : public Control {
public:
    explicit ComboList(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Places the list under the combo box and shows it.
    void open(HWND combo, int visibleRows);
    void close();
    int hotItem() const { return hot_; }
    // Keyboard moves of the hot item while open.
    void moveHot(int index);
    void scrollBy(int rows);

private:
    LRESULT onPaint();
    LRESULT onMouseMove(LPARAM lParam);
    LRESULT onButtonDown(LPARAM lParam);
    LRESULT onButtonUp(LPARAM lParam);
    LRESULT onCaptureChanged(LPARAM lParam);

    ComboBox* owner() const;
    int itemAt(POINT point) const;
    RECT itemArea() const;
    void layout();
    void ensureVisible(int index);

    HWND combo_ = nullptr;
    int visibleRows_ = 1;
    int hot_ = -1;
    bool tracking_ = false;
    bool closing_ = false;
    VerticalScrollBar scrollBar_;
};

} // namespace lumo::controls
