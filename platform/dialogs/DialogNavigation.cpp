/*
 * Keyboard handling for dialogs: isDialogMessage takes each message meant for a dialog or one of
 * its children and sends keys and characters to the Tab, arrow, Enter, Esc and mnemonic handlers,
 * dispatching anything they leave alone. Every search walks the dialog's direct children in
 * sibling order and wraps around at the ends, skipping hidden or disabled controls. Focus moves go
 * through focusControl, which also tells the Dialog record which push button now stands in for the
 * default. pressEnter reads that record first, then the default identifier, and only then falls
 * back to DM_GETDEFID or IDOK.
 */
#include "platform/dialogs/DialogNavigation.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace lumo {

namespace {

std::string textOf(HWND window)
{
    // The buffer has one extra byte for the terminator, and resizing to strlen drops any part of
    // it that GetWindowTextA left unfilled.
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(std::max(0, length)) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

LONG_PTR styleOf(HWND window)
{
    return GetWindowLongPtrA(window, GWL_STYLE);
}

} // namespace

// Only the first single '&' counts: in "&&Save &As" the "&&" is skipped, so 'a' matches and 's'
// does not.
bool hasMnemonic(const char* text, char character)
{
    if (!text)
        return false;
    const int wanted = std::tolower(static_cast<unsigned char>(character));
    for (const char* p = text; *p; ++p) {
        if (*p != '&')
            continue;
        ++p;
        if (*p == '&')
            continue; // a doubled ampersand is a literal one
        return *p && std::tolower(static_cast<unsigned char>(*p)) == wanted;
    }
    return false;
}

// FIXME: children with WS_EX_CONTROLPARENT are not searched for tab stops of their own.
std::vector<HWND> DialogNavigation::controls(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        out.push_back(child);
    return out;
}

bool DialogNavigation::canTakeFocus(HWND control)
{
    // The control's own styles count: the dialog itself may still be hidden.
    const auto style = styleOf(control);
    // Both the WS_VISIBLE and WS_DISABLED bits are tested, so a control that is hidden or disabled
    // is never a target.
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

HWND DialogNavigation::nextTabItem(HWND dialog, HWND control, bool previous)
{
    const auto all = controls(dialog);
    if (all.empty())
        return nullptr;
    const auto n = static_cast<long>(all.size());
    // With no known starting control, the start sits just outside the list, so the first step
    // lands on index 0 going forward or index n-1 going back.
    long start = previous ? n : -1;
    if (control) {
        const auto it = std::find(all.begin(), all.end(), control);
        if (it != all.end())
            start = it - all.begin();
    }
    for (long step = 1; step <= n; ++step) {
        // Adding n before the second modulo keeps the index non-negative: with n = 3, going back
        // from index 0 gives (-1 % 3 + 3) % 3 = 2.
        const long i = ((previous ? start - step : start + step) % n + n) % n;
        HWND candidate = all[static_cast<std::size_t>(i)];
        if ((styleOf(candidate) & WS_TABSTOP) && canTakeFocus(candidate))
            return candidate;
    }
    // When no other control is a visible, enabled tab stop, the starting control is kept if it is
    // still a child; otherwise the result is null.
    return control && IsChild(dialog, control) ? control : nullptr;
}

HWND DialogNavigation::nextGroupItem(HWND dialog, HWND control, bool previous)
{
    const auto all = controls(dialog);
    const auto it = std::find(all.begin(), all.end(), control);
    // A null control, or one that is not a direct child, gives the first tab stop instead.
    if (it == all.end())
        return nextTabItem(dialog, nullptr, false);
    // The group runs from the control that starts it (WS_GROUP) to the one
    // before the next start.
    auto first = it;
    while (first != all.begin() && !(styleOf(*first) & WS_GROUP))
        --first;
    auto last = it + 1;
    while (last != all.end() && !(styleOf(*last) & WS_GROUP))
        ++last;
    const std::vector<HWND> group(first, last);
    const auto n = static_cast<long>(group.size());
    const long start = std::find(group.begin(), group.end(), control) - group.begin();
    // The loop stops before n steps so the starting control is never tested; when no other member
    // of the group can take the focus, the control itself comes back.
    for (long step = 1; step < n; ++step) {
        const long i = ((previous ? start - step : start + step) % n + n) % n;
        if (canTakeFocus(group[static_cast<std::size_t>(i)]))
            return group[static_cast<std::size_t>(i)];
    }
    return control;
}

void DialogNavigation::focusControl(Dialog& dialog, HWND control)
{
    // A null target does nothing, so callers may pass a failed search result straight in.
    if (!control)
        return;
    SetFocus(control);
    if (dialogCodeOf(control) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    dialog.navigatedTo(control);
}

bool DialogNavigation::isDialogMessage(HWND dialog, MSG& msg)
{
    auto* record = Dialog::of(dialog);
    // Messages for windows outside the dialog give false and are left for the caller's own loop to
    // translate and dispatch.
    if (!IsWindow(dialog) || !msg.hwnd || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)))
        return false;
    bool handled = false;
    if (record) {
        switch (msg.message) {
        case WM_KEYDOWN: handled = onKeyDown(*record, msg); break;
        case WM_CHAR: handled = onCharacter(*record, msg, false); break;
        case WM_SYSCHAR: handled = onCharacter(*record, msg, true); break;
        default: break;
        }
    }
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Any message for the dialog or its children counts as consumed, whether a handler took it or
    // it was translated and dispatched here, even when the window has no dialog record.
    return true;
}

bool DialogNavigation::onKeyDown(Dialog& dialog, const MSG& msg)
{
    const UINT code = dialogCodeOf(msg.hwnd, &msg);
    // Controls that ask for every key or for this message get all keys, including Tab, Enter and
    // Esc.
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return false;
    switch (msg.wParam) {
    case VK_TAB: return pressTab(dialog, code);
    case VK_LEFT:
    case VK_UP: return pressArrow(dialog, code, true);
    case VK_RIGHT:
    case VK_DOWN: return pressArrow(dialog, code, false);
    case VK_RETURN: return pressEnter(dialog);
    case VK_ESCAPE: return pressEscape(dialog);
    default: return false;
    }
}

bool DialogNavigation::pressTab(Dialog& dialog, UINT code)
{
    if (code & DLGC_WANTTAB)
        return false;
    // A negative GetKeyState means Shift is held down, which moves backwards.
    const bool back = GetKeyState(VK_SHIFT) < 0;
    focusControl(dialog, nextTabItem(dialog.handle(), GetFocus(), back));
    return true;
}

bool DialogNavigation::pressArrow(Dialog& dialog, UINT code, bool back)
{
    if (code & DLGC_WANTARROWS)
        return false;
    HWND focus = GetFocus();
    if (!focus || !IsChild(dialog.handle(), focus))
        return false;
    HWND next = nextGroupItem(dialog.handle(), focus, back);
    // An arrow that finds no other control in the group is still swallowed, so it never reaches
    // the control.
    if (!next || next == focus)
        return true;
    focusControl(dialog, next);
    // Moving onto a radio button checks it, as a click would.
    if (dialogCodeOf(next) & DLGC_RADIOBUTTON)
        SendMessageA(next, BM_CLICK, 0, 0);
    return true;
}

bool DialogNavigation::pressEnter(Dialog& dialog)
{
    const HWND handle = dialog.handle();
    // A push button reached by navigation wins only while it still has the focus and is enabled;
    // it reports its own identifier.
    if (HWND button = dialog.focusDefault(); button && button == GetFocus() && IsWindowEnabled(button)) {
        SendMessageA(handle, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return true;
    }
    if (dialog.hasDefaultId()) {
        const WPARAM id = dialog.defaultId();
        if (HWND control = dialog.controlFor(id)) {
            // A disabled default control swallows Enter and sends no command.
            if (IsWindowEnabled(control))
                SendMessageA(handle, WM_COMMAND, MAKEWPARAM(LOWORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
            return true;
        }
        // A value that names no control goes out whole.
        SendMessageA(handle, WM_COMMAND, id, 0);
        return true;
    }
    const LRESULT found = SendMessageA(handle, DM_GETDEFID, 0, 0);
    // When the dialog's procedure names no default, Enter falls back to IDOK.
    const int id = HIWORD(found) == DC_HASDEFID ? LOWORD(found) : IDOK;
    HWND control = GetDlgItem(handle, id);
    // When no control has that identifier, the command is still sent, with a null control handle.
    if (!control || IsWindowEnabled(control))
        SendMessageA(handle, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return true;
}

bool DialogNavigation::pressEscape(Dialog& dialog)
{
    const HWND handle = dialog.handle();
    HWND cancel = GetDlgItem(handle, IDCANCEL);
    // A disabled Cancel button swallows Esc; a missing one still sends IDCANCEL with a null
    // handle.
    if (!cancel || IsWindowEnabled(cancel))
        SendMessageA(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return true;
}

bool DialogNavigation::onCharacter(Dialog& dialog, const MSG& msg, bool alt)
{
    const auto character = static_cast<char>(msg.wParam);
    if (alt && character == ' ') {
        // Alt+Space opens the dialog's system menu.
        SendMessageA(dialog.handle(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return true;
    }
    if (!alt) {
        // Controls that type characters keep them.
        const UINT code = dialogCodeOf(msg.hwnd, &msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_HASSETSEL))
            return false;
        // Control characters such as Backspace are never treated as mnemonics when Alt is not
        // held.
        if (static_cast<unsigned char>(character) < ' ')
            return false;
    }
    HWND control = findMnemonic(dialog.handle(), GetFocus(), character);
    if (!control)
        return false;
    activateMnemonic(dialog, control);
    return true;
}

HWND DialogNavigation::findMnemonic(HWND dialog, HWND from, char character)
{
    const auto all = controls(dialog);
    if (all.empty())
        return nullptr;
    const auto n = static_cast<long>(all.size());
    long start = -1;
    if (const auto it = std::find(all.begin(), all.end(), from); it != all.end())
        start = it - all.begin();
    for (long step = 1; step <= n; ++step) {
        // The search starts after the focused control and wraps, so pressing the same mnemonic
        // again moves on to the next control that has it; with start at -1 the first step is index
        // 0.
        HWND candidate = all[static_cast<std::size_t>((start + step) % n)];
        if (!canTakeFocus(candidate))
            continue;
        // Labels with SS_NOPREFIX show '&' literally, so their text holds no mnemonic.
        if ((GetWindowLongPtrA(candidate, GWL_STYLE) & SS_NOPREFIX) && (dialogCodeOf(candidate) & DLGC_STATIC))
            continue;
        if (hasMnemonic(textOf(candidate).c_str(), character))
            return candidate;
    }
    return nullptr;
}

void DialogNavigation::activateMnemonic(Dialog& dialog, HWND control)
{
    const UINT code = dialogCodeOf(control);
    if (code & DLGC_STATIC) {
        // A label's mnemonic belongs to the control after it.
        HWND next = nextTabItem(dialog.handle(), control, false);
        if (next)
            focusControl(dialog, next);
        return;
    }
    if (code & DLGC_BUTTON) {
        // Push buttons are clicked without taking the focus; other buttons such as check boxes and
        // radio buttons get the focus first and are then clicked.
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            focusControl(dialog, control);
        SendMessageA(control, BM_CLICK, 0, 0);
        return;
    }
    // Any other control, an edit for example, only gets the focus and its text selected.
    focusControl(dialog, control);
}

} // namespace lumo
