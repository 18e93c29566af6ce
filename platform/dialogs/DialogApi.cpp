// The dialog manager's functions: thin checks at the boundary, then the
// dialog record or the navigation does the work.
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogNavigation.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using lumo::Dialog;
using lumo::DialogNavigation;

// Only a null template is rejected here, with ERROR_INVALID_PARAMETER; every other check is up to
// Dialog::create.
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam)
{
    if (!dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Dialog::create(instance, *dialogTemplate, owner, procedure, initParam);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam)
{
    if (!dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // A child cannot own a dialog: its top-level window does.
    if (owner) {
        // A handle that is not a window fails with ERROR_INVALID_WINDOW_HANDLE and returns -1, the
        // same value as a failed creation.
        if (!IsWindow(owner)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        owner = GetAncestor(owner, GA_ROOT);
    }
    // The dialog shows when its loop starts, not while it is being made.
    DLGTEMPLATE hidden = *dialogTemplate;
    // The change is made on a copy, so the caller's template keeps its WS_VISIBLE bit.
    hidden.style &= ~WS_VISIBLE;
    HWND dialog = Dialog::create(instance, hidden, owner, procedure, initParam);
    if (!dialog)
        return -1;
    return Dialog::runModal(dialog, owner);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    // Windows without a dialog record are refused, so EndDialog works only on dialogs this manager
    // made.
    auto* record = Dialog::of(dialog);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    record->end(result);
    return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dialog::defaultProcedure(dialog, message, wParam, lParam);
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg)
{
    // Returns FALSE without looking at the message when it is null or the dialog is not a window.
    if (!msg || !IsWindow(dialog))
        return FALSE;
    return DialogNavigation::isDialogMessage(dialog, *msg) ? TRUE : FALSE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    // A null control is accepted and starts the search from the ends; a control that is not a
    // child of the dialog fails.
    if (!IsWindow(dialog) || (control && !IsChild(dialog, control))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return DialogNavigation::nextTabItem(dialog, control, previous != FALSE);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog) || (control && !IsChild(dialog, control))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return DialogNavigation::nextGroupItem(dialog, control, previous != FALSE);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing item gives 0, which callers cannot tell apart from a control that answered 0.
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // When the item is missing, a usable buffer is still left as an empty string.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // Sixteen bytes hold any 32-bit value in decimal, the longest being "-2147483648" plus its
    // terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    // The buffer is zero-filled, and longer text is cut to 63 characters before it is parsed.
    char text[64] = {};
    if (!GetDlgItemTextA(dialog, id, text, sizeof text))
        return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // strtoll already skips leading whitespace, and this loop also lets trailing spaces pass.
    while (end && *end == ' ')
        ++end;
    // Rejects empty or non-numeric text, other trailing characters such as "12x", negatives when
    // unsigned, and values outside 32 bits; a signed "-5" passes and comes back as the bits
    // 0xFFFFFFFB.
    if (end == text || (end && *end) || (!isSigned && value < 0) || value > 0xFFFFFFFFLL || value < -0x80000000LL)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    // The button's reply is ignored, so the result is TRUE whenever the item exists.
    SendMessageA(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog))
        return FALSE;
    // Identifiers in the range with no control are skipped, and a checkId outside the range leaves
    // every button unchecked.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND control = GetDlgItem(dialog, id))
            SendMessageA(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    auto* record = Dialog::of(dialog);
    if (!record || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const SIZE base = record->baseUnits();
    // A dialog unit is a quarter of the base width across and an eighth of the base height down:
    // with base units {8, 16}, left = 10 becomes 20 and top = 10 becomes 20.
    rect->left = MulDiv(rect->left, base.cx, 4);
    rect->right = MulDiv(rect->right, base.cx, 4);
    rect->top = MulDiv(rect->top, base.cy, 8);
    rect->bottom = MulDiv(rect->bottom, base.cy, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // The stock GUI font is measured again on every call, so the values follow that font rather
    // than any dialog's own font.
    const SIZE base = Dialog::measureBaseUnits(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    return MAKELONG(base.cx, base.cy);
}
