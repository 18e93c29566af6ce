// The list view in report view: a header of columns over rows of texts,
// selection (single or several) and a focused row, keyboard and mouse
// selection, a vertical scroll bar, and notifications to the parent.
// FIXME: the icon, small icon and list views draw as the report view; rows
// wider than the view are clipped (no horizontal scroll bar).
#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/VerticalScrollBar.h"

#include <string>
#include <vector>

namespace lumo::controls {

class ListView final : public Control {
public:
    explicit ListView(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Text sits this far inside its column, as the header's titles do.
    static constexpr int TextMargin = 6;

    struct Column {
        std::string text;
        int width = 0;
        int format = LVCFMT_LEFT;
    };
    struct Row {
        std::vector<std::string> texts; // by column
        UINT state = 0;
        LPARAM param = 0;
    };

    LRESULT onCreate();
    LRESULT onPaint();
    LRESULT onSize();
    LRESULT onSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT onFocus(bool gained);
    LRESULT onEnable(WPARAM wParam, LPARAM lParam);
    LRESULT onButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onButtonUp(UINT message, LPARAM lParam);
    LRESULT onMouseMove(LPARAM lParam);
    LRESULT onCaptureChanged();
    LRESULT onWheel(WPARAM wParam);
    LRESULT onKeyDown(WPARAM key, LPARAM lParam);
    LRESULT onGetDlgCode() const;
    LRESULT onNotify(LPARAM header);

    LRESULT onInsertColumn(WPARAM index, LPARAM column);
    LRESULT onGetColumn(WPARAM index, LPARAM column) const;
    LRESULT onSetColumn(WPARAM index, LPARAM column);
    LRESULT onDeleteColumn(WPARAM index);
    LRESULT onGetColumnWidth(WPARAM index) const;
    LRESULT onSetColumnWidth(WPARAM index, LPARAM width);
    LRESULT onInsertItem(LPARAM item);
    LRESULT onSetItem(LPARAM item);
    LRESULT onGetItem(LPARAM item) const;
    LRESULT onSetItemText(WPARAM index, LPARAM item);
    LRESULT onGetItemText(WPARAM index, LPARAM item) const;
    LRESULT onDeleteItem(WPARAM index);
    LRESULT onDeleteAllItems();
    LRESULT onGetItemCount() const;
    LRESULT onGetNextItem(WPARAM start, LPARAM flags) const;
    LRESULT onSetItemState(WPARAM index, LPARAM item);
    LRESULT onGetItemState(WPARAM index, LPARAM mask) const;
    LRESULT onGetSelectedCount() const;
    LRESULT onEnsureVisible(WPARAM index, LPARAM partialOk);
    LRESULT onSetExtendedStyle(WPARAM mask, LPARAM styles);
    LRESULT onGetExtendedStyle() const;
    LRESULT onGetItemRect(WPARAM index, LPARAM rect) const;
    LRESULT onHitTest(LPARAM info) const;
    LRESULT onGetTopIndex() const;
    LRESULT onGetCountPerPage() const;
    LRESULT onGetSelectionMark() const;
    LRESULT onSetSelectionMark(LPARAM index);

    int count() const { return static_cast<int>(rows_.size()); }
    bool validRow(WPARAM index) const { return static_cast<INT_PTR>(index) >= 0 && static_cast<INT_PTR>(index) < count(); }
    bool singleSelection() const { return (style() & LVS_SINGLESEL) != 0; }

    // Changes the state bits of `mask` of one row, keeping a single
    // selection and a single focused row; tells the parent.
    void setState(int index, UINT state, UINT mask);
    // A user's choice of a row: focus it and make it the only selection.
    void selectOnly(int index);
    LRESULT notifyItem(UINT code, int index, UINT oldState, UINT newState, POINT point);
    LRESULT notifyClick(UINT code, int index, POINT point);

    // Geometry, in client pixels.
    int headerHeight() const;
    int rowHeight() const { return rowHeight_; }
    RECT rowsArea() const;
    int visibleRows() const;
    int rowAt(POINT point) const;
    RECT rowRect(int index) const;
    int columnLeft(std::size_t column) const;
    int totalWidth() const;
    // The width that shows every cell of a column (and its title) whole.
    int fittingWidth(std::size_t column, bool withTitle) const;
    void layout();
    void syncHeader();
    void ensureVisible(int index);
    void paintRow(HDC dc, gdi::DeviceContext& context, int index, const RECT& row);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    DWORD extendedStyle_ = 0;
    int selectionMark_ = -1;
    int rowHeight_ = 17;
    HWND header_ = nullptr;
    VerticalScrollBar scrollBar_;
    bool rightPressed_ = false;
};

} // namespace lumo::controls
