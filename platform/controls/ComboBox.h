// The combo box as a drop-down list: a selection field with a drop button,
// and a list of items that drops down in a popup window of its own.
// FIXME: CBS_SIMPLE and CBS_DROPDOWN (with an edit field) behave as
// drop-down lists; nothing here uses them yet.
#pragma once

#include "platform/controls/Control.h"

#include <string>
#include <vector>

namespace lumo::controls {

class ComboList;

class ComboBox final : public Control {
public:
    explicit ComboBox(HWND window) : Control(window) {}
    ~ComboBox() override;
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

    // For the drop-down list.
    int count() const { return static_cast<int>(items_.size()); }
    const std::string& itemText(int index) const { return items_[static_cast<std::size_t>(index)].text; }
    int selection() const { return selection_; }
    int itemHeight() const { return itemHeight_; }
    HFONT listFont() const { return font(); }
    // Closes the list; with `accept` the list's hot item becomes the selection.
    void closeDropDown(bool accept);

private:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };

    LRESULT onCreate(const CREATESTRUCTA* create);
    LRESULT onDestroy();
    LRESULT onPaint();
    LRESULT onSize();
    LRESULT onSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT onFocus(bool gained);
    LRESULT onEnable(WPARAM wParam, LPARAM lParam);
    LRESULT onButtonDown();
    LRESULT onKeyDown(WPARAM key, LPARAM lParam);
    LRESULT onSysKeyDown(WPARAM key, LPARAM lParam);
    LRESULT onChar(WPARAM character);
    LRESULT onWheel(WPARAM wParam);
    LRESULT onGetDlgCode(LPARAM lParam) const;
    LRESULT onGetText(WPARAM size, LPARAM buffer) const;
    LRESULT onGetTextLength() const;
    LRESULT onAddString(LPARAM text);
    LRESULT onInsertString(WPARAM index, LPARAM text);
    LRESULT onDeleteString(WPARAM index);
    LRESULT onResetContent();
    LRESULT onGetCount() const;
    LRESULT onSetCurSel(WPARAM index);
    LRESULT onGetCurSel() const;
    LRESULT onGetLbText(WPARAM index, LPARAM buffer) const;
    LRESULT onGetLbTextLen(WPARAM index) const;
    LRESULT onFindString(WPARAM start, LPARAM text, bool exact) const;
    LRESULT onSelectString(WPARAM start, LPARAM text);
    LRESULT onGetItemData(WPARAM index) const;
    LRESULT onSetItemData(WPARAM index, LPARAM data);
    LRESULT onShowDropDown(WPARAM show);
    LRESULT onGetDroppedState() const;
    LRESULT onGetDroppedControlRect(LPARAM rect) const;
    LRESULT onGetItemHeight() const;

    bool validIndex(WPARAM index) const { return static_cast<INT_PTR>(index) >= 0 && static_cast<INT_PTR>(index) < count(); }
    void setSelection(int index);
    // A selection made by the user: changes it and tells the parent.
    void choose(int index);
    void openDropDown();
    bool dropped() const;
    void measureItems();
    int fieldHeight() const { return itemHeight_ + 6; }
    RECT buttonRect() const;

    std::vector<Item> items_;
    int selection_ = -1;
    int itemHeight_ = 13;
    int droppedHeight_ = 0; // the height given at creation: field and list together
    bool resizing_ = false;
    HWND list_ = nullptr;
};

} // namespace lumo::controls
