// The header control: a row of column titles, each with a width and an
// alignment. The list view keeps one above its rows.
// FIXME: dragging a divider to resize a column is not there yet.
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

    bool validIndex(WPARAM index) const { return index < items_.size(); }
    void apply(Item& target, const HDITEMA& source);
    RECT itemRect(std::size_t index) const;

    std::vector<Item> items_;
};

} // namespace lumo::controls
