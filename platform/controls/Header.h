// The header control: a row of column titles, each with a width and an
// alignment. Dragging a divider resizes the column on its left, a click on
// a title presses it (HDS_BUTTONS); the parent hears both. The list view
// keeps one above its rows.
#pragma once

#include "platform/controls/Control.h"

#include <string>
#include <vector>

namespace lumo::controls {

class Header final : public Control {
public:
    explicit Header(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Item {
        std::string text;
        int width = 0;
        int format = HDF_LEFT | HDF_STRING;
        LPARAM param = 0;
    };

    LRESULT onPaint();
    LRESULT onGetItemCount() const;
    LRESULT onInsertItem(WPARAM index, LPARAM item);
    LRESULT onDeleteItem(WPARAM index);
    LRESULT onGetItem(WPARAM index, LPARAM item) const;
    LRESULT onSetItem(WPARAM index, LPARAM item);
    LRESULT onGetItemRect(WPARAM index, LPARAM rect) const;
    LRESULT onSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT onButtonDown(LPARAM lParam);
    LRESULT onMouseMove(LPARAM lParam);
    LRESULT onButtonUp(LPARAM lParam);
    LRESULT onCaptureChanged();

    bool validIndex(WPARAM index) const { return index < items_.size(); }
    void apply(Item& target, const HDITEMA& source);
    RECT itemRect(std::size_t index) const;
    // The item whose right edge (the divider) lies within reach of x, or -1.
    int dividerAt(int x) const;
    int itemAt(POINT point) const;
    LRESULT notifyItem(UINT code, int index, const Item* item);

    std::vector<Item> items_;
    int tracking_ = -1;   // the item whose divider is dragged
    int trackOffset_ = 0; // pointer distance from the divider when grabbed
    int pressed_ = -1;    // the item pressed like a button
};

} // namespace lumo::controls
