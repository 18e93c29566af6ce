// Keyboard navigation in dialogs: Tab and Shift+Tab over tab stops, arrows
// within a group, Enter to the default push button, Esc to Cancel and
// mnemonics, for whatever message loop runs the dialog.
#pragma once

#include "platform/dialogs/Dialog.h"

#include <vector>

namespace lumo {

class DialogNavigation {
public:
    static bool isDialogMessage(HWND dialog, MSG& msg);
    static HWND nextTabItem(HWND dialog, HWND control, bool previous);
    static HWND nextGroupItem(HWND dialog, HWND control, bool previous);
    // Gives a control the focus as keyboard navigation does: edits get all
    // their text selected and push buttons stand in for the default.
    static void focusControl(Dialog& dialog, HWND control);

private:
    static bool onKeyDown(Dialog& dialog, const MSG& msg);
    static bool onCharacter(Dialog& dialog, const MSG& msg, bool alt);
    static bool pressTab(Dialog& dialog, UINT code);
    static bool pressArrow(Dialog& dialog, UINT code, bool back);
    static bool pressEnter(Dialog& dialog);
    static bool pressEscape(Dialog& dialog);
    static HWND findMnemonic(HWND dialog, HWND from, char character);
    static void activateMnemonic(Dialog& dialog, HWND control);
    // The dialog's direct children in tab order.
    static std::vector<HWND> controls(HWND dialog);
    static bool canTakeFocus(HWND control);
};

// Whether the text has the character as its mnemonic ('&' before it).
bool hasMnemonic(const char* text, char character);

} // namespace lumo
