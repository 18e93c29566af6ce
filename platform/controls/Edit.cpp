/*
 * Implements a single-line text edit control as a message-driven window. dispatch routes each
 * message to a handler; the text lives in text_ as bytes, and anchor_ and caret_ are byte offsets
 * bounding the selection, which previousBoundary and nextBoundary keep off UTF-8 continuation
 * bytes. Typing, deleting, cutting, pasting and EM_REPLACESEL all go through replaceSelection,
 * which filters and limits the insertion, keeps a one-step undo snapshot, mirrors the text into
 * the window's own copy and sends EN_UPDATE then EN_CHANGE. Geometry comes from widthOf, which
 * measures text prefixes in the control's font; scroll_ is the horizontal pixel offset
 * scrollToCaret keeps the caret within. onPaint draws the text, the selection band and a caret
 * that the blink timer toggles.
 */
#include "platform/controls/Edit.h"

#include "platform/user/Clipboard.h"
#include "platform/gdi/StylePainter.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace lumo::controls {

namespace {

// Space between the border and the text, as the classic look leaves it.
constexpr int Margin = 1;
// onTimer ignores every timer id except this one.
constexpr UINT_PTR BlinkTimer = 1;
// The caret blinks at the double-click time's pace, as on the original.
constexpr UINT BlinkPeriod = 530;

bool isContinuation(unsigned char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx. For example, 0xA9 & 0xC0 is 0x80, which is
    // true, while the lead byte 0xC3 gives 0xC0, which is false.
    return (c & 0xC0) == 0x80;
}

bool isWordCharacter(unsigned char c)
{
    // Every byte from 0x80 up counts as a word character, so any multibyte UTF-8 character joins
    // words. The caller's unsigned char keeps isalnum within its defined range.
    return std::isalnum(c) || c == '_' || c >= 0x80;
}

} // namespace

LRESULT Edit::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return onCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_PAINT: return onPaint();
    // Reports the background as erased so nothing is painted beneath; onPaint fills the whole
    // client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return onSetText(lParam);
    case WM_GETTEXT: return onGetText(wParam, lParam);
    case WM_GETTEXTLENGTH: return onGetTextLength();
    case WM_SETFONT: return onSetFont(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case WM_SETFOCUS: return onFocus(true);
    case WM_KILLFOCUS: return onFocus(false);
    case WM_TIMER: return onTimer(wParam);
    case WM_ENABLE: return onEnable(wParam, lParam);
    case WM_LBUTTONDOWN: return onButtonDown(wParam, lParam);
    case WM_LBUTTONDBLCLK: return onDoubleClick(lParam);
    case WM_MOUSEMOVE: return onMouseMove(wParam, lParam);
    case WM_LBUTTONUP: return onButtonUp();
    case WM_MBUTTONDOWN: return onMiddleButtonDown(lParam);
    case WM_CAPTURECHANGED: return onCaptureChanged();
    case WM_KEYDOWN: return onKeyDown(wParam, lParam);
    case WM_CHAR: return onChar(wParam);
    case WM_GETDLGCODE: return onGetDlgCode();
    case WM_COPY: return onCopy();
    case WM_CUT: return onCut();
    case WM_PASTE: return onPaste();
    case WM_CLEAR: return onClear();
    case EM_GETSEL: return onGetSel(wParam, lParam);
    case EM_SETSEL: return onSetSel(wParam, lParam);
    case EM_REPLACESEL: return onReplaceSel(lParam);
    case EM_LIMITTEXT: return onLimitText(wParam);
    case EM_GETLIMITTEXT: return onGetLimitText();
    case EM_SETREADONLY: return onSetReadOnly(wParam);
    case EM_GETMODIFY: return onGetModify();
    case EM_SETMODIFY: return onSetModify(wParam);
    case EM_GETRECT: return onGetRect(lParam);
    case EM_SCROLLCARET: return onScrollCaret();
    // The control holds one line only, so the answer is fixed.
    case EM_GETLINECOUNT: return 1;
    case EM_UNDO:
    case WM_UNDO: return onUndo();
    case EM_CANUNDO: return onCanUndo();
    case EM_EMPTYUNDOBUFFER: return onEmptyUndoBuffer();
    // Messages not handled here, including WM_KEYDOWN keys that onKeyDown does not claim, fall
    // through to the window's default handling.
    default: return defaultProcedure(message, wParam, lParam);
    }
}

LRESULT Edit::onCreate(const CREATESTRUCTA* create)
{
    // The creation text is filtered but not cut to limit_, and the window's own copy of the text
    // is left to the default creation handling.
    if (create && create->lpszName)
        text_ = filtered(create->lpszName);
    return 0;
}

// ------------------------------------------------------------ text

LRESULT Edit::onSetText(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null text becomes empty. The limit cuts by bytes, so a text of 12 bytes under a limit of
    // 10 keeps its first 10 bytes.
    std::string updated = text ? filtered(text) : std::string();
    if (updated.size() > limit_)
        updated.resize(limit_);
    // Keep the window's own copy in step for callers that read it directly.
    defaultProcedure(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(updated.c_str()));
    text_ = std::move(updated);
    // A programmatic set resets the caret, scroll, modified flag and undo state, and sends both
    // notifications even when the text is unchanged.
    anchor_ = caret_ = 0;
    scroll_ = 0;
    modified_ = false;
    canUndo_ = false;
    invalidate();
    notifyCommand(EN_UPDATE);
    notifyCommand(EN_CHANGE);
    return TRUE;
}

LRESULT Edit::onGetText(WPARAM size, LPARAM buffer) const
{
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    // One byte is kept for the terminator. For example, with size 4 and text "hello", "hel" is
    // copied and 3 is returned; with size 0 nothing is written.
    const std::size_t count = std::min<std::size_t>(text_.size(), size - 1);
    std::memcpy(out, text_.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT Edit::onGetTextLength() const
{
    return static_cast<LRESULT>(text_.size());
}

std::string Edit::filtered(std::string text) const
{
    const DWORD s = style();
    // A single line holds no line breaks: the text stops at the first one.
    const auto lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos)
        text.resize(lineEnd);
    for (char& c : text) {
        if (s & ES_UPPERCASE)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (s & ES_LOWERCASE)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool Edit::replaceSelection(std::string inserted, bool byUser)
{
    inserted = filtered(std::move(inserted));
    // Only user input (byUser) faces the ES_NUMBER check, so EM_REPLACESEL can still insert
    // non-digits.
    if (byUser && (style() & ES_NUMBER)
        && std::any_of(inserted.begin(), inserted.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); })) {
        MessageBeep(MB_OK);
        return false;
    }
    const std::size_t start = selectionStart(), end = selectionEnd();
    // Room is the limit less what stays after the selection is removed; the min keeps the
    // subtraction from wrapping when the text already exceeds the limit. For example, with limit
    // 10, 8 bytes of text and 2 selected, 6 remain and the room is 4.
    const std::size_t room = limit_ - std::min(limit_, text_.size() - (end - start));
    if (inserted.size() > room) {
        // Cut at a character boundary so no half character goes in.
        std::size_t keep = room;
        // Backs off while the cut would land on a continuation byte. For example, with room 2 and
        // "a" followed by the two bytes C3 A9, byte 2 is a continuation byte, so keep becomes 1
        // and only "a" goes in.
        while (keep > 0 && keep < inserted.size() && isContinuation(static_cast<unsigned char>(inserted[keep])))
            --keep;
        inserted.resize(keep);
        notifyCommand(EN_MAXTEXT);
        // With a selection, an emptied insertion still goes on to delete the selected text.
        if (inserted.empty() && start == end)
            return false;
    }
    std::string updated = text_.substr(0, start) + inserted + text_.substr(end);
    if (!(style() & ES_AUTOHSCROLL)) {
        // Without scrolling, text that does not fit is refused.
        const std::string saved = std::move(text_);
        // widthOf measures text_, so the candidate is swapped in for the measurement and the old
        // text restored before anything is decided.
        text_ = updated;
        const bool fits = widthOf(text_.size()) <= textArea().right - textArea().left;
        text_ = saved;
        if (!fits) {
            notifyCommand(EN_MAXTEXT);
            return false;
        }
    }
    if (updated == text_ && inserted.empty() && start == end)
        return false;
    // One level of undo: the state just before this change replaces any earlier snapshot.
    undo_ = Snapshot {text_, anchor_, caret_};
    canUndo_ = true;
    text_ = std::move(updated);
    defaultProcedure(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
    // The selection collapses to just after the inserted text.
    anchor_ = caret_ = start + inserted.size();
    modified_ = true;
    scrollToCaret();
    restartBlink();
    invalidate();
    notifyCommand(EN_UPDATE);
    notifyCommand(EN_CHANGE);
    return true;
}

// ------------------------------------------------------------ selection

void Edit::setSelection(std::size_t anchor, std::size_t caret)
{
    anchor = std::min(anchor, text_.size());
    caret = std::min(caret, text_.size());
    // Skipping unchanged selections avoids needless primary-selection updates and repaints.
    // anchor_ stays where selecting began, so it may lie after caret_.
    if (anchor == anchor_ && caret == caret_)
        return;
    anchor_ = anchor;
    caret_ = caret;
    // Selected text is the primary selection of the desktop.
    if (hasSelection() && !(style() & ES_PASSWORD))
        Clipboard::setText(Selection::Primary, selectedText());
    scrollToCaret();
    restartBlink();
    invalidate();
}

LRESULT Edit::onGetSel(WPARAM startOut, LPARAM endOut) const
{
    const auto start = static_cast<DWORD>(selectionStart()), end = static_cast<DWORD>(selectionEnd());
    if (auto* s = reinterpret_cast<DWORD*>(startOut))
        *s = start;
    if (auto* e = reinterpret_cast<DWORD*>(endOut))
        *e = end;
    // The pointers receive full values, while the packed answer clamps each half to 0xFFFF; a
    // start of 70000 reads back as 0xFFFF in the low word.
    return MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
}

LRESULT Edit::onSetSel(WPARAM start, LPARAM end)
{
    const auto first = static_cast<int>(static_cast<INT_PTR>(start));
    const auto last = static_cast<int>(end);
    // A start of -1 removes the selection and leaves the caret where it is.
    if (first == -1) {
        setSelection(caret_, caret_);
        return 0;
    }
    const std::size_t size = text_.size();
    // Any other negative value means the end of the text, so (0, -1) selects everything. start
    // becomes the anchor and end the caret, so (5, 2) leaves the caret at 2.
    const std::size_t a = first < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(first), size);
    const std::size_t b = last < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(last), size);
    setSelection(a, b);
    return 0;
}

LRESULT Edit::onReplaceSel(LPARAM text)
{
    const char* inserted = reinterpret_cast<const char*>(text);
    // A null text inserts nothing, which only deletes the selection. byUser is false, so the
    // ES_NUMBER check is skipped.
    replaceSelection(inserted ? inserted : "", false);
    return 0;
}

LRESULT Edit::onLimitText(WPARAM limit)
{
    // Zero lifts the limit to the largest value this control uses.
    limit_ = limit ? static_cast<std::size_t>(limit) : 0x7FFFFFFEu;
    return 0;
}

LRESULT Edit::onGetLimitText() const
{
    return static_cast<LRESULT>(limit_);
}

LRESULT Edit::onSetReadOnly(WPARAM readOnly)
{
    const DWORD old = style();
    const DWORD updated = readOnly ? (old | ES_READONLY) : (old & ~static_cast<DWORD>(ES_READONLY));
    // Only a real change is written and repainted, since the read-only state changes the paint
    // colours.
    if (updated != old) {
        SetWindowLongA(handle(), GWL_STYLE, static_cast<LONG_PTR>(updated));
        invalidate();
    }
    return TRUE;
}

LRESULT Edit::onGetModify() const
{
    return modified_ ? TRUE : FALSE;
}

LRESULT Edit::onSetModify(WPARAM modified)
{
    // Any nonzero value counts as modified.
    modified_ = modified != 0;
    return 0;
}

LRESULT Edit::onGetRect(LPARAM rect) const
{
    if (auto* out = reinterpret_cast<RECT*>(rect))
        *out = textArea();
    return 0;
}

LRESULT Edit::onGetDlgCode() const
{
    // Tab, Enter and Escape are not claimed, so the dialog manager keeps them; onChar ignores them
    // too.
    return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
}

// ------------------------------------------------------------ clipboard

LRESULT Edit::onCopy() const
{
    // Passwords never leave the control.
    if (!hasSelection() || (style() & ES_PASSWORD))
        return 0;
    Clipboard::setText(Selection::Clipboard, selectedText());
    return 1;
}

LRESULT Edit::onCut()
{
    // Shares onCopy's refusal for passwords, so a password cannot be deleted into the clipboard.
    if (readOnly() || !hasSelection() || (style() & ES_PASSWORD))
        return 0;
    onCopy();
    replaceSelection(std::string(), true);
    return 0;
}

LRESULT Edit::onPaste()
{
    if (readOnly())
        return 0;
    // Clipboard text passes the same filtering, digit check and limit as typing; a multi-line
    // clipboard is cut at its first line break.
    replaceSelection(Clipboard::text(Selection::Clipboard), true);
    return 0;
}

LRESULT Edit::onMiddleButtonDown(LPARAM lParam)
{
    // The desktop's way of pasting what is selected anywhere.
    if (readOnly())
        return 0;
    if (GetFocus() != handle())
        SetFocus(handle());
    // The caret moves to the click point first, so the primary text is inserted there instead of
    // replacing the current selection.
    const std::size_t at = offsetAt(GET_X_LPARAM(lParam));
    setSelection(at, at);
    replaceSelection(Clipboard::text(Selection::Primary), true);
    return 0;
}

LRESULT Edit::onClear()
{
    if (!readOnly() && hasSelection())
        replaceSelection(std::string(), true);
    return 0;
}

LRESULT Edit::onUndo()
{
    if (!canUndo_ || readOnly())
        return FALSE;
    // Undoing twice redoes: the two states swap.
    Snapshot current {text_, anchor_, caret_};
    text_ = undo_.text;
    // Offsets are clamped against the restored text. modified_ is set even when undo returns to
    // the original text.
    anchor_ = std::min(undo_.anchor, text_.size());
    caret_ = std::min(undo_.caret, text_.size());
    undo_ = std::move(current);
    defaultProcedure(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
    modified_ = true;
    scrollToCaret();
    invalidate();
    notifyCommand(EN_UPDATE);
    notifyCommand(EN_CHANGE);
    return TRUE;
}

LRESULT Edit::onCanUndo() const
{
    return canUndo_ ? TRUE : FALSE;
}

LRESULT Edit::onEmptyUndoBuffer()
{
    // Clearing the snapshot as well as the flag drops the stored text.
    canUndo_ = false;
    undo_ = Snapshot {};
    return 0;
}

// ------------------------------------------------------------ keyboard

std::size_t Edit::previousBoundary(std::size_t offset) const
{
    if (offset == 0)
        return 0;
    --offset;
    // Steps back to the lead byte of the previous character. For "a" followed by the two-byte "é",
    // stepping back from offset 3 reaches 2, a continuation byte, and stops at 1.
    while (offset > 0 && isContinuation(static_cast<unsigned char>(text_[offset])))
        --offset;
    return offset;
}

std::size_t Edit::nextBoundary(std::size_t offset) const
{
    if (offset >= text_.size())
        return text_.size();
    ++offset;
    // Steps past the whole next character; from offset 1 in the same text it reaches 3.
    while (offset < text_.size() && isContinuation(static_cast<unsigned char>(text_[offset])))
        ++offset;
    return offset;
}

std::size_t Edit::wordStart(std::size_t offset) const
{
    // Skips non-word bytes leftward, then the word before them. For example, in "foo bar" both
    // offset 7 and offset 5 give 4, and offset 4 gives 0.
    while (offset > 0 && !isWordCharacter(static_cast<unsigned char>(text_[offset - 1])))
        --offset;
    while (offset > 0 && isWordCharacter(static_cast<unsigned char>(text_[offset - 1])))
        --offset;
    return offset;
}

std::size_t Edit::wordEnd(std::size_t offset) const
{
    // Skips the rest of the current word, then the gap after it, so the result is the start of the
    // next word: in "foo bar", offset 0 gives 4.
    while (offset < text_.size() && isWordCharacter(static_cast<unsigned char>(text_[offset])))
        ++offset;
    while (offset < text_.size() && !isWordCharacter(static_cast<unsigned char>(text_[offset])))
        ++offset;
    return offset;
}

LRESULT Edit::onKeyDown(WPARAM key, LPARAM lParam)
{
    // GetKeyState sets the high bit while a key is down, which makes the value negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    std::size_t target = caret_;
    switch (key) {
    case VK_LEFT:
        // Without Shift, an arrow key collapses an existing selection to its edge instead of
        // moving from the caret.
        if (!shift && hasSelection())
            target = selectionStart();
        else
            target = control ? wordStart(caret_) : previousBoundary(caret_);
        break;
    case VK_RIGHT:
        if (!shift && hasSelection())
            target = selectionEnd();
        else
            target = control ? wordEnd(caret_) : nextBoundary(caret_);
        break;
    case VK_HOME: target = 0; break;
    case VK_END: target = text_.size(); break;
    case VK_DELETE:
        if (readOnly())
            return 0;
        if (shift) {
            onCut();
        } else {
            // With no selection, the anchor is pushed one character forward so replaceSelection
            // deletes that character; at the end of the text nothing is deleted.
            if (!hasSelection())
                anchor_ = nextBoundary(caret_);
            replaceSelection(std::string(), true);
        }
        return 0;
    case VK_INSERT:
        if (control)
            onCopy();
        else if (shift)
            onPaste();
        return 0;
    // Keys not handled here skip the selection update below.
    default: return defaultProcedure(WM_KEYDOWN, key, lParam);
    }
    // With Shift the anchor stays put and only the caret moves, extending the selection.
    setSelection(shift ? anchor_ : target, target);
    return 0;
}

LRESULT Edit::onChar(WPARAM character)
{
    switch (character) {
    case 1: setSelection(0, text_.size()); return 0;   // Ctrl+A
    case 3: onCopy(); return 0;                         // Ctrl+C
    case 22: onPaste(); return 0;                       // Ctrl+V
    case 24: onCut(); return 0;                         // Ctrl+X
    case 26: onUndo(); return 0;                        // Ctrl+Z
    case '\b':
        if (readOnly())
            return 0;
        // With no selection, the anchor moves one character back so that character is deleted.
        if (!hasSelection())
            anchor_ = previousBoundary(caret_);
        replaceSelection(std::string(), true);
        return 0;
    default: break;
    }
    // Enter, Tab, Esc and other control characters are not text here.
    if (character < 0x20 || character == 0x7F || character > 0xFF)
        return 0;
    if (readOnly()) {
        MessageBeep(MB_OK);
        return 0;
    }
    // The code is inserted as one byte.
    replaceSelection(std::string(1, static_cast<char>(character)), true);
    return 0;
}

// ------------------------------------------------------------ mouse and focus

LRESULT Edit::onButtonDown(WPARAM, LPARAM lParam)
{
    if (GetFocus() != handle())
        SetFocus(handle());
    const std::size_t at = offsetAt(GET_X_LPARAM(lParam));
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    // Shift+click extends from the existing anchor. Capture keeps drag moves arriving while the
    // pointer is outside the control.
    setSelection(extend ? anchor_ : at, at);
    selecting_ = true;
    SetCapture(handle());
    return 0;
}

LRESULT Edit::onDoubleClick(LPARAM lParam)
{
    std::size_t at = offsetAt(GET_X_LPARAM(lParam));
    std::size_t start = at, end = at;
    // Selects the run of word characters around the click. On a space between words, start equals
    // end and the selection is empty.
    while (start > 0 && isWordCharacter(static_cast<unsigned char>(text_[start - 1])))
        --start;
    while (end < text_.size() && isWordCharacter(static_cast<unsigned char>(text_[end])))
        ++end;
    setSelection(start, end);
    return 0;
}

LRESULT Edit::onMouseMove(WPARAM, LPARAM lParam)
{
    if (!selecting_)
        return 0;
    setSelection(anchor_, offsetAt(GET_X_LPARAM(lParam)));
    return 0;
}

LRESULT Edit::onCaptureChanged()
{
    // Capture taken elsewhere ends the drag; onButtonUp then has nothing to release.
    selecting_ = false;
    return 0;
}

LRESULT Edit::onScrollCaret()
{
    scrollToCaret();
    return TRUE;
}

LRESULT Edit::onButtonUp()
{
    if (selecting_) {
        selecting_ = false;
        ReleaseCapture();
    }
    return 0;
}

LRESULT Edit::onFocus(bool gained)
{
    if (gained) {
        restartBlink();
    } else {
        KillTimer(handle(), BlinkTimer);
        // Losing focus hides the caret. The full repaint lets the selection highlight disappear
        // unless ES_NOHIDESEL is set.
        caretOn_ = false;
    }
    invalidate();
    notifyCommand(gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT Edit::onEnable(WPARAM wParam, LPARAM lParam)
{
    // The colours depend on the enabled state.
    invalidate();
    return defaultProcedure(WM_ENABLE, wParam, lParam);
}

LRESULT Edit::onTimer(WPARAM id)
{
    if (id != BlinkTimer)
        return 0;
    caretOn_ = !caretOn_;
    const RECT caret = caretRect();
    // Only the one-pixel caret strip is invalidated, without erasing.
    InvalidateRect(handle(), &caret, FALSE);
    return 0;
}

void Edit::restartBlink()
{
    if (!hasFocus())
        return;
    // Setting the same timer id again restarts its period, so the caret stays lit for a full
    // period after each edit or move.
    SetTimer(handle(), BlinkTimer, BlinkPeriod, nullptr);
    if (!caretOn_) {
        caretOn_ = true;
        const RECT caret = caretRect();
        InvalidateRect(handle(), &caret, FALSE);
    }
}

RECT Edit::caretRect() const
{
    const RECT area = textArea();
    // The caret strip is one pixel wide and spans the full text-area height, offset by the
    // horizontal scroll.
    const int x = area.left - scroll_ + widthOf(caret_);
    return RECT {x, area.top, x + 1, area.bottom};
}

// ------------------------------------------------------------ geometry

RECT Edit::textArea() const
{
    RECT area = clientRect();
    // The margin is applied only at the left and right.
    InflateRect(&area, -Margin, 0);
    return area;
}

std::string Edit::shown() const
{
    if (!(style() & ES_PASSWORD))
        return text_;
    std::size_t characters = 0;
    for (unsigned char c : text_)
        characters += isContinuation(c) ? 0 : 1;
    // One '*' per character, not per byte: "a" followed by the two-byte "é" shows as "**".
    return std::string(characters, '*');
}

int Edit::widthOf(std::size_t length) const
{
    if (length == 0)
        return 0;
    HDC dc = GetDC(handle());
    if (!dc)
        return 0;
    // Measures in the control's font on a fresh DC, so paint state does not matter. length is a
    // byte count into text_; with ES_PASSWORD the characters in that prefix are counted and
    // measured as stars.
    HGDIOBJ old = SelectObject(dc, font());
    SIZE size {0, 0};
    if (style() & ES_PASSWORD) {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < length && i < text_.size(); ++i)
            characters += isContinuation(static_cast<unsigned char>(text_[i])) ? 0 : 1;
        const std::string stars(characters, '*');
        GetTextExtentPoint32A(dc, stars.c_str(), static_cast<int>(stars.size()), &size);
    } else {
        GetTextExtentPoint32A(dc, text_.c_str(), static_cast<int>(std::min(length, text_.size())), &size);
    }
    SelectObject(dc, old);
    ReleaseDC(handle(), dc);
    return size.cx;
}

std::size_t Edit::offsetAt(int x) const
{
    // target is in text coordinates, so scroll_ is added back.
    const int target = x - textArea().left + scroll_;
    if (target <= 0)
        return 0;
    // The boundary nearest to the point: past a character's middle counts
    // as after it.
    int previousWidth = 0;
    for (std::size_t offset = nextBoundary(0); ; offset = nextBoundary(offset)) {
        const int width = widthOf(offset);
        // A character spanning 10 to 18 pixels has its middle at (10 + 18 + 1) / 2, which is 14: a
        // target of 13 returns the offset before it, and 14 returns the offset after it. Empty
        // text returns 0 through the end check.
        if (target < (previousWidth + width + 1) / 2)
            return previousBoundary(offset);
        if (offset >= text_.size())
            return text_.size();
        previousWidth = width;
    }
}

void Edit::scrollToCaret()
{
    const RECT area = textArea();
    // visible is at least 1, so a zero-width control still yields a usable range.
    const int visible = std::max<int>(1, area.right - area.left - 1);
    const int caretX = widthOf(caret_);
    int scroll = scroll_;
    if (!(style() & ES_AUTOHSCROLL))
        scroll = 0;
    else if (caretX < scroll)
        // Jump back a third of the width so there is text to see before the caret.
        scroll = std::max(0, caretX - visible / 3);
    else if (caretX > scroll + visible)
        scroll = caretX - visible;
    // Never scrolls past the text's end. For example, a 300-pixel text with 99 visible pixels
    // allows a scroll of at most 201.
    scroll = std::min(scroll, std::max(0, widthOf(text_.size()) - visible));
    if (scroll != scroll_) {
        scroll_ = scroll;
        invalidate();
    }
}

// ------------------------------------------------------------ painting

LRESULT Edit::onPaint()
{
    PaintScope paint(handle(), font());
    if (!paint)
        return 0;
    HDC dc = paint.dc();
    const RECT client = clientRect();
    const bool enabled = isEnabled();
    // Read-only and disabled edits look like statics, as on the original.
    const UINT colorMessage = (!enabled || readOnly()) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH brush = backgroundBrush(dc, colorMessage, (!enabled || readOnly()) ? COLOR_BTNFACE : COLOR_WINDOW,
                                   enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    FillRect(dc, &client, brush);

    const RECT area = textArea();
    const std::string text = shown();
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    // The line is centred vertically. For example, an area 20 high with a 14-pixel font starts 3
    // pixels down; a font taller than the area starts at the top.
    const int top = area.top + std::max<int>(0, (area.bottom - area.top - metrics.tmHeight) / 2);
    const int x = area.left - scroll_;
    // The clip and background mode are scoped by SaveDC and RestoreDC so they do not outlast this
    // paint.
    SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, x, top, text.c_str(), static_cast<int>(text.size()));

    const bool focused = hasFocus();
    auto& painter = gdi::StylePainter::current();
    // The selection band is painted over the normal text, and the selected characters are drawn
    // again in the highlight text colour.
    if (hasSelection() && (focused || (style() & ES_NOHIDESEL))) {
        const int from = x + widthOf(selectionStart()), to = x + widthOf(selectionEnd());
        RECT band {from, top, to, top + metrics.tmHeight};
        HBRUSH highlight = CreateSolidBrush(painter.color(COLOR_HIGHLIGHT));
        FillRect(dc, &band, highlight);
        DeleteObject(highlight);
        // The selected characters again, in the highlight text colour.
        std::string selected = text_.substr(selectionStart(), selectionEnd() - selectionStart());
        if (style() & ES_PASSWORD)
            selected.assign(static_cast<std::size_t>(std::count_if(selected.begin(), selected.end(),
                                                                   [](char c) { return !isContinuation(static_cast<unsigned char>(c)); })),
                            '*');
        SetTextColor(dc, painter.color(COLOR_HIGHLIGHTTEXT));
        TextOutA(dc, from, top, selected.c_str(), static_cast<int>(selected.size()));
    }
    if (focused && caretOn_) {
        const int caretX = x + widthOf(caret_);
        RECT caret {caretX, top, caretX + 1, top + metrics.tmHeight};
        // Inverting keeps the caret visible on any background colour, including inside the
        // selection band.
        InvertRect(dc, &caret);
    }
    RestoreDC(dc, -1);
    return 0;
}

} // namespace lumo::controls
