// The single-line edit control: caret, selection, keyboard editing, mouse
// selection, cut/copy/paste, and horizontal scrolling that keeps the caret
// in view (ES_AUTOHSCROLL) or refuses text that does not fit.
#pragma once

#include "platform/controls/Control.h"

#include <string>

namespace lumo::controls {

class Edit final : public Control {
public:
    explicit Edit(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT onCreate(const CREATESTRUCTA* create);
    LRESULT onPaint();
    LRESULT onSetText(LPARAM lParam);
    LRESULT onGetText(WPARAM size, LPARAM buffer) const;
    LRESULT onGetTextLength() const;
    LRESULT onFocus(bool gained);
    LRESULT onTimer(WPARAM id);
    LRESULT onEnable(WPARAM wParam, LPARAM lParam);
    LRESULT onButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT onDoubleClick(LPARAM lParam);
    LRESULT onMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT onButtonUp();
    LRESULT onCaptureChanged();
    LRESULT onScrollCaret();
    LRESULT onKeyDown(WPARAM key, LPARAM lParam);
    LRESULT onChar(WPARAM character);
    LRESULT onGetSel(WPARAM startOut, LPARAM endOut) const;
    LRESULT onSetSel(WPARAM start, LPARAM end);
    LRESULT onReplaceSel(LPARAM text);
    LRESULT onLimitText(WPARAM limit);
    LRESULT onGetLimitText() const;
    LRESULT onSetReadOnly(WPARAM readOnly);
    LRESULT onGetModify() const;
    LRESULT onSetModify(WPARAM modified);
    LRESULT onCopy() const;
    LRESULT onCut();
    LRESULT onPaste();
    LRESULT onClear();
    LRESULT onMiddleButtonDown(LPARAM lParam);
    LRESULT onGetRect(LPARAM rect) const;
    LRESULT onGetDlgCode() const;
    LRESULT onUndo();
    LRESULT onCanUndo() const;
    LRESULT onEmptyUndoBuffer();

    // Selection as ordered byte offsets.
    std::size_t selectionStart() const { return std::min(anchor_, caret_); }
    std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
    bool hasSelection() const { return anchor_ != caret_; }
    std::string selectedText() const { return text_.substr(selectionStart(), selectionEnd() - selectionStart()); }
    void setSelection(std::size_t anchor, std::size_t caret);
    // Puts text in place of the selection; false when the limit, the
    // style or the width refuses it. Notifies EN_UPDATE and EN_CHANGE.
    bool replaceSelection(std::string inserted, bool byUser);
    std::string filtered(std::string text) const;
    bool readOnly() const { return (style() & ES_READONLY) != 0; }

    // Character boundaries (text is UTF-8 when valid).
    std::size_t previousBoundary(std::size_t offset) const;
    std::size_t nextBoundary(std::size_t offset) const;
    std::size_t wordStart(std::size_t offset) const;
    std::size_t wordEnd(std::size_t offset) const;

    // Geometry, in client pixels.
    RECT textArea() const;
    int widthOf(std::size_t length) const;
    std::size_t offsetAt(int x) const;
    void scrollToCaret();
    // Shows the caret at once and starts its blinking over.
    void restartBlink();
    RECT caretRect() const;
    std::string shown() const; // the text as drawn (masked for passwords)

    std::string text_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    int scroll_ = 0; // pixels of text scrolled out on the left
    std::size_t limit_ = 30000;
    bool modified_ = false;
    bool selecting_ = false; // the mouse drags a selection
    bool caretOn_ = false;   // the blinking caret's phase
    // One level of undo: the text and selection before the last change.
    struct Snapshot {
        std::string text;
        std::size_t anchor = 0;
        std::size_t caret = 0;
    };
    Snapshot undo_;
    bool canUndo_ = false;
};

} // namespace lumo::controls
