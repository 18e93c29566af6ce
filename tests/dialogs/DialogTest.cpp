// Dialogs made from templates, driven by synthetic keys through
// IsDialogMessageA and the modal loop.
#include "tests/dialogs/DialogTestSupport.h"

#include <cstring>
#include <string>

namespace lumo::test {
namespace {

using display::Headless;

// Shift stays down for the whole Tab press, so the press reads as a backward move.
void shiftTab()
{
    Headless::keyDown(VK_SHIFT);
    Headless::pressKey(VK_TAB);
    Headless::keyUp(VK_SHIFT);
}

// Alt held around the key turns it into a mnemonic press.
void altKey(UINT key)
{
    Headless::keyDown(VK_MENU);
    Headless::pressKey(key);
    Headless::keyUp(VK_MENU);
}

// Maps the screen rectangle into the dialog's client coordinates, with the RECT passed as its two
// corner points.
RECT childRect(HWND dialog, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(DialogTest, TemplateLaysOutControlsInDialogUnitsOfItsFont)
{
    auto combo = control(WC_COMBOBOXA, "", 1066, 78, 47, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    combo.items = {"NTSC", "PAL"};
    const auto t = dialogTemplate({control(WC_STATICA, "Output format", -1, 15, 50, 53, 8, SS_LEFT),
                                   control(WC_BUTTONA, "Change", 1019, 10, 20, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
                                   combo});
    // The 77 must come back as lParam of WM_INITDIALOG.
    HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, recordingDialog, 77);
    made_.push_back(dialog);
    ASSERT_NE(dialog, nullptr);
    pump(dialog);

    // Four horizontal and eight vertical dialog units are one average character width and height
    // of the dialog font.
    RECT units {0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    // An 8-point face averages a few pixels per character and is about a dozen high.
    EXPECT_GE(units.right, 4);
    EXPECT_LE(units.right, 9);
    EXPECT_GE(units.bottom, 10);
    EXPECT_LE(units.bottom, 20);

    // The Change button's template rectangle (x 10, y 20, 50 by 14) as left, top, right and
    // bottom: 10, 20, 60, 34.
    RECT expected {10, 20, 60, 34};
    MapDialogRect(dialog, &expected);
    HWND change = GetDlgItem(dialog, 1019);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(GetDlgCtrlID(change), 1019);
    const RECT actual = childRect(dialog, change);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);

    // The client area must be the template's 200 by 100 units, converted the same way.
    RECT client, size {0, 0, 200, 100};
    GetClientRect(dialog, &client);
    MapDialogRect(dialog, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    char title[64] = {};
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Probe dialog");
    // Controls take the dialog's font.
    EXPECT_EQ(SendMessageA(change, WM_GETFONT, 0, 0), SendMessageA(dialog, WM_GETFONT, 0, 0));

    EXPECT_EQ(SendDlgItemMessageA(dialog, 1066, CB_GETCOUNT, 0, 0), 2);
    char item[16] = {};
    SendDlgItemMessageA(dialog, 1066, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "PAL");

    // WM_INITDIALOG names the first tab stop and carries the caller's value.
    const auto init = commands(WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    // The static label has no WS_TABSTOP, so the first tab stop is the Change button (1019), not
    // the combo.
    EXPECT_EQ(reinterpret_cast<HWND>(init[0].wParam), change);
    EXPECT_EQ(init[0].lParam, 77);
    // recordingDialog returns TRUE for WM_INITDIALOG, so focus goes to the control named in
    // wParam.
    EXPECT_EQ(GetFocus(), change);
}

TEST_F(DialogTest, TabAndShiftTabVisitEnabledVisibleTabStopsInOrder)
{
    auto hidden = control(WC_BUTTONA, "Hidden", 14, 10, 70, 40, 14, WS_TABSTOP);
    hidden.style &= ~WS_VISIBLE;
    const auto t = dialogTemplate({control(WC_EDITA, "", 10, 10, 10, 80, 12, WS_TABSTOP | WS_BORDER),
                                   control(WC_BUTTONA, "No stop", 11, 10, 25, 40, 14, 0),
                                   control(WC_BUTTONA, "Disabled", 12, 10, 40, 40, 14, WS_TABSTOP | WS_DISABLED),
                                   control(WC_BUTTONA, "Second", 13, 10, 55, 40, 14, WS_TABSTOP), hidden,
                                   control(WC_BUTTONA, "Third", 15, 60, 55, 40, 14, WS_TABSTOP)});
    HWND dialog = modeless(t);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 10));

    // From 10: 11 has no tab stop, 12 is disabled and 14 is hidden, so Tab reaches 13, then 15,
    // then wraps to 10 and 13.
    const int forward[] = {13, 15, 10, 13};
    for (int id : forward) {
        Headless::pressKey(VK_TAB);
        pump(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    // Backward from 13 wraps the other way: 10, then 15, then 13.
    const int backward[] = {10, 15, 13};
    for (int id : backward) {
        shiftTab();
        pump(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    // With no starting control, FALSE gives the first tab stop and TRUE the last.
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, 10));
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, 15));
    // A window outside the dialog is no starting point.
    HWND stranger = owner();
    EXPECT_EQ(GetNextDlgTabItem(dialog, stranger, FALSE), nullptr);
}

TEST_F(DialogTest, ArrowsStayWithinTheGroupAndCheckRadioButtons)
{
    const auto t = dialogTemplate(
        {control(WC_BUTTONA, "One", 20, 10, 10, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
         control(WC_BUTTONA, "Two", 21, 10, 22, 60, 10, BS_AUTORADIOBUTTON),
         control(WC_BUTTONA, "Three", 22, 10, 34, 60, 10, BS_AUTORADIOBUTTON),
         control(WC_BUTTONA, "After", 23, 10, 50, 60, 14, WS_GROUP | WS_TABSTOP)});
    HWND dialog = modeless(t);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), 20);

    struct Step {
        UINT key;
        int focus;
    };
    // The group runs from 20 up to 23, which starts a new group, so Down from 22 wraps to 20 and
    // Up from 20 wraps to 22, checking each auto radio button it lands on.
    const Step steps[] = {{VK_DOWN, 21}, {VK_RIGHT, 22}, {VK_DOWN, 20}, {VK_UP, 22}};
    for (const auto& s : steps) {
        Headless::pressKey(s.key);
        pump(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus) << "key " << s.key;
        EXPECT_EQ(IsDlgButtonChecked(dialog, s.focus), static_cast<UINT>(BST_CHECKED)) << "key " << s.key;
    }
    // The previous item of 22 and the next item of 20 (direction TRUE) both wrap around within the
    // group.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 22), FALSE), GetDlgItem(dialog, 20));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 20), TRUE), GetDlgItem(dialog, 22));
}

// Enter goes to the default push button or IDOK, Esc to IDCANCEL; a
// default identifier may be any value and Enter then sends it whole.
TEST_F(DialogTest, EnterAndEscapeFollowTheDefaultIdentifierRules)
{
    struct Case {
        const char* name;
        std::vector<DialogControl> controls;
        std::function<void(HWND)> setup;
        UINT key;
        // The command expected, or none when wParam is 0.
        std::function<WPARAM(HWND)> wParam;
        int lParamId; // the control named by lParam; 0 for none
    };
    const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    const auto edit = control(WC_EDITA, "", 10, 10, 10, 80, 12, WS_TABSTOP | WS_BORDER);
    const auto b1000 = control(WC_BUTTONA, "Convert", 1000, 100, 10, 50, 14, push);
    const auto b1001 = control(WC_BUTTONA, "Settings", 1001, 100, 30, 50, 14, push);
    const auto def1000 = control(WC_BUTTONA, "Convert", 1000, 100, 10, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP);
    const auto cancel = control(WC_BUTTONA, "Cancel", IDCANCEL, 100, 50, 50, 14, push);
    const auto none = [](HWND) {};
    // fixed(w) builds an expectation that ignores the dialog and always gives w.
    const auto fixed = [](WPARAM w) { return [w](HWND) { return w; }; };

    const Case cases[] = {
        {"no default and no OK button: Enter sends IDOK", {edit}, none, VK_RETURN, fixed(IDOK), 0},
        {"Esc sends IDCANCEL from the Cancel button", {edit, cancel}, none, VK_ESCAPE, fixed(IDCANCEL), IDCANCEL},
        {"Esc without a Cancel button still sends IDCANCEL", {edit}, none, VK_ESCAPE, fixed(IDCANCEL), 0},
        {"a default push button of the template", {edit, def1000}, none, VK_RETURN, fixed(1000), 1000},
        {"DM_SETDEFID with an ordinary identifier",
         {edit, b1000, b1001},
         [](HWND d) { SendMessageA(d, DM_SETDEFID, 1001, 0); },
         VK_RETURN, fixed(1001), 1001},
        {"DM_SETDEFID with a window handle sends the handle's value",
         {edit, b1000, b1001},
         [](HWND d) { PostMessageA(d, DM_SETDEFID, reinterpret_cast<WPARAM>(GetDlgItem(d, 1001)), 0); },
         VK_RETURN, [](HWND d) { return reinterpret_cast<WPARAM>(GetDlgItem(d, 1001)); }, 0},
        {"a disabled default sends nothing",
         {edit, b1000, b1001},
         [](HWND d) {
             SendMessageA(d, DM_SETDEFID, 1001, 0);
             EnableWindow(GetDlgItem(d, 1001), FALSE);
         },
         VK_RETURN, fixed(0), 0},
        {"Tab onto a push button makes Enter press it",
         {edit, def1000, b1001},
         [](HWND) {
             Headless::pressKey(VK_TAB);
             Headless::pressKey(VK_TAB);
         },
         VK_RETURN, fixed(1001), 1001},
    };
    // Commands are only recorded here, so the dialog stays for the next case.
    reaction() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT&) { return message == WM_COMMAND; };
    // Each case gets a fresh dialog, destroyed at the end of the iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = modeless(dialogTemplate(c.controls));
        ASSERT_NE(dialog, nullptr);
        c.setup(dialog);
        pump(dialog);
        // Messages from creation and setup are dropped, so only the key's commands are counted.
        seen().clear();
        Headless::pressKey(c.key);
        pump(dialog);
        const auto sent = commands();
        // Computed only now, while the dialog and its buttons still exist, because the handle case
        // needs a live control.
        const WPARAM expected = c.wParam(dialog);
        if (!expected) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].wParam, expected);
            // lParam names the sending control's window, or null when no control with that id
            // exists.
            EXPECT_EQ(reinterpret_cast<HWND>(sent[0].lParam), c.lParamId ? GetDlgItem(dialog, c.lParamId) : nullptr);
        }
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, DefaultIdentifierIsReportedAndMovesTheDefaultLook)
{
    HWND dialog = modeless(dialogTemplate({control(WC_BUTTONA, "A", 1000, 10, 10, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
                                           control(WC_BUTTONA, "B", 1001, 10, 30, 50, 14, BS_PUSHBUTTON | WS_TABSTOP)}));
    // Without DM_SETDEFID the default push button of the template answers.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(1000, DC_HASDEFID));
    SendMessageA(dialog, DM_SETDEFID, 1001, 0);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(1001, DC_HASDEFID));
    // Masks the style down to its button type, so BS_DEFPUSHBUTTON and BS_PUSHBUTTON can be
    // compared directly.
    const auto styleOf = [&](int id) { return GetWindowLongPtrA(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK; };
    EXPECT_EQ(styleOf(1001), BS_DEFPUSHBUTTON);
    EXPECT_EQ(styleOf(1000), BS_PUSHBUTTON);
    // A handle as the default leaves no button looking like the default.
    SendMessageA(dialog, DM_SETDEFID, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 1000)), 0);
    // 1001 loses its default look, and 1000 keeps its plain look.
    EXPECT_EQ(styleOf(1001), BS_PUSHBUTTON);
}

TEST_F(DialogTest, MnemonicsPressButtonsAndFocusTheControlAfterALabel)
{
    HWND dialog = modeless(dialogTemplate({control(WC_STATICA, "&Name:", -1, 10, 10, 30, 8, SS_LEFT),
                                           control(WC_EDITA, "", 31, 45, 10, 80, 12, WS_TABSTOP | WS_BORDER),
                                           control(WC_BUTTONA, "&Apply", 30, 10, 30, 50, 14, WS_TABSTOP)}));
    // Focus starts on the button, so Alt+N is not read while focus is in the edit.
    SetFocus(GetDlgItem(dialog, 30));
    pump(dialog);
    altKey('N');
    pump(dialog);
    // The label has no tab stop, so its mnemonic moves focus to the next control, the edit 31.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 31);
    // In the edit a plain letter is typed, not taken as a mnemonic.
    Headless::typeText("a");
    pump(dialog);
    char text[8] = {};
    // The returned count is 1, the length of the typed text.
    EXPECT_EQ(GetDlgItemTextA(dialog, 31, text, sizeof text), 1u);
    EXPECT_STREQ(text, "a");
    // The typed "a" must not click &Apply, whose mnemonic letter is also a.
    EXPECT_TRUE(commands().empty() || commands().back().wParam != MAKEWPARAM(30, BN_CLICKED));
    seen().clear();
    altKey('A');
    pump(dialog);
    const auto sent = commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, MAKEWPARAM(30, BN_CLICKED));
}

TEST_F(DialogTest, ItemHelpersReachTheControlsAndRejectUnknownOnes)
{
    HWND dialog = modeless(dialogTemplate({control(WC_EDITA, "", 31, 45, 10, 80, 12, WS_TABSTOP | WS_BORDER),
                                           control(WC_BUTTONA, "Check", 40, 10, 30, 60, 10, BS_AUTOCHECKBOX)}));
    EXPECT_TRUE(SetDlgItemTextA(dialog, 31, "/home/user/output video/"));
    char text[64] = {};
    // 24 is the length of the path without its terminator.
    EXPECT_EQ(GetDlgItemTextA(dialog, 31, text, sizeof text), 24u);
    EXPECT_STREQ(text, "/home/user/output video/");
    // -42 travels as a UINT and is written signed because the last argument is TRUE.
    EXPECT_TRUE(SetDlgItemInt(dialog, 31, static_cast<UINT>(-42), TRUE));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, 31, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    // Read as unsigned, "-42" does not parse, so ok becomes FALSE.
    GetDlgItemInt(dialog, 31, &ok, FALSE);
    EXPECT_FALSE(ok);

    EXPECT_TRUE(CheckDlgButton(dialog, 40, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 40), static_cast<UINT>(BST_CHECKED));
    CheckDlgButton(dialog, 40, BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 40), static_cast<UINT>(BST_UNCHECKED));

    std::strcpy(text, "stale");
    // An unknown id returns 0 and still empties the buffer.
    EXPECT_EQ(GetDlgItemTextA(dialog, 999, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(CheckDlgButton(dialog, 999, BST_CHECKED));
    EXPECT_FALSE(SetDlgItemTextA(dialog, 999, "x"));
    // EndDialog and MapDialogRect want a dialog.
    HWND plain = owner();
    RECT r {0, 0, 4, 8};
    EXPECT_FALSE(EndDialog(plain, 1));
    EXPECT_FALSE(MapDialogRect(plain, &r));
    EXPECT_FALSE(EndDialog(nullptr, 1));
}

TEST_F(DialogTest, DefaultProcedurePaintsWithTheDialogBrushAndAnswersThroughMsgResult)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // recordingDialog returns the brush directly for colour messages, and WM_APP + 5 answers
    // through DWLP_MSGRESULT.
    reaction() = [red](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_CTLCOLORDLG) {
            result = reinterpret_cast<LRESULT>(red);
            return true;
        }
        if (message == WM_APP + 5) {
            result = 1234;
            return true;
        }
        return false;
    };
    HWND dialog = modeless(dialogTemplate({}));
    // The procedure returns the brush itself for WM_CTLCOLORDLG.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    POINT p {5, 5};
    ClientToScreen(dialog, &p);
    EXPECT_EQ(Headless::screenPixel(p.x, p.y), RGB(255, 0, 0));
    // 1234 arrives as the return value of SendMessageA through DWLP_MSGRESULT.
    EXPECT_EQ(SendMessageA(dialog, WM_APP + 5, 0, 0), 1234);
    // The close box asks for IDCANCEL.
    seen().clear();
    // The reaction leaves WM_COMMAND unhandled, so recordingDialog ends the dialog on this
    // IDCANCEL.
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    pump(dialog);
    const auto sent = commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(LOWORD(sent[0].wParam), IDCANCEL);
    reaction() = nullptr;
    DeleteObject(red);
}

// The owner's WM_ENTERIDLE says the modal loop waits: the test answers then.
TEST_F(DialogTest, ModalDialogAnsweredByKeysDisablesItsOwnerMeanwhile)
{
    struct Case {
        UINT key;
        INT_PTR result;
    };
    // Enter with no default and no OK button gives IDOK, and Esc gives IDCANCEL.
    const Case cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const auto& c : cases) {
        HWND window = owner();
        HWND dialog = nullptr;
        int ownerEnabledMeanwhile = -1;
        bool visibleMeanwhile = false;
        reaction() = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message == WM_INITDIALOG)
                SetTimer(w, 99, 5000, nullptr); // ends a broken run instead of hanging
            if (message == WM_TIMER && wParam == 99)
                EndDialog(w, -2);
            // !dialog makes only the first idle notice act, so the key is pressed once.
            if (w == window && message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !dialog) {
                dialog = reinterpret_cast<HWND>(lParam);
                ownerEnabledMeanwhile = IsWindowEnabled(window);
                visibleMeanwhile = IsWindowVisible(dialog);
                // The key is queued, and the modal loop turns it into IDOK or IDCANCEL, which ends
                // the dialog.
                Headless::pressKey(c.key);
            }
            return false;
        };
        const auto t = dialogTemplate({control(WC_EDITA, "", 10, 10, 10, 80, 12, WS_TABSTOP | WS_BORDER)});
        // Blocks until EndDialog, with all the checks made from inside the reaction.
        const INT_PTR result = DialogBoxIndirectParamA(nullptr, &t, window, recordingDialog, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ownerEnabledMeanwhile, FALSE);
        EXPECT_TRUE(visibleMeanwhile);
        // After the loop the owner is enabled again and the dialog is destroyed.
        EXPECT_TRUE(IsWindowEnabled(window));
        EXPECT_FALSE(IsWindow(dialog));
        reaction() = nullptr;
    }
}

// The converter's main window: Enter ends it until a default identifier
// that is a window handle arrives; then Enter sends that value and the
// dialog stays.
TEST_F(DialogTest, HandleAsDefaultIdentifierKeepsEnterFromEndingTheDialog)
{
    HWND window = owner();
    int idles = 0;
    HWND button = nullptr;
    reaction() = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (message == WM_INITDIALOG)
            SetTimer(w, 99, 5000, nullptr);
        if (message == WM_TIMER && wParam == 99)
            EndDialog(w, -2);
        if (w == window && message == WM_ENTERIDLE) {
            HWND dialog = reinterpret_cast<HWND>(lParam);
            // The first idle sets the handle as the default and presses Enter, and the second
            // presses Esc, so Enter must not have ended the dialog.
            switch (++idles) {
            case 1:
                button = GetDlgItem(dialog, 1025);
                PostMessageA(dialog, DM_SETDEFID, reinterpret_cast<WPARAM>(button), 0);
                Headless::pressKey(VK_RETURN);
                break;
            case 2: Headless::pressKey(VK_ESCAPE); break;
            default: break;
            }
        }
        return false;
    };
    const auto t = dialogTemplate({control(WC_BUTTONA, "", 1025, 150, 10, 18, 17, BS_PUSHBUTTON)});
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &t, window, recordingDialog, 0);
    EXPECT_EQ(result, IDCANCEL);
    const auto sent = commands();
    ASSERT_EQ(sent.size(), 2u);
    // The first command carries the handle's whole value, with no control in lParam.
    EXPECT_EQ(sent[0].wParam, reinterpret_cast<WPARAM>(button));
    EXPECT_EQ(sent[0].lParam, 0);
    EXPECT_EQ(LOWORD(sent[1].wParam), IDCANCEL);
}

TEST_F(DialogTest, NestedModalLoopsDisableEachOwnerInTurn)
{
    HWND window = owner();
    HWND outer = nullptr;
    INT_PTR innerResult = 0;
    int outerEnabledDuringInner = -1, windowEnabledDuringInner = -1, outerEnabledAfterInner = -1;
    const auto innerTemplate = dialogTemplate({control(WC_EDITA, "", 10, 10, 10, 80, 12, WS_TABSTOP | WS_BORDER)});
    bool innerStarted = false, innerAnswered = false;
    reaction() = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (message == WM_INITDIALOG)
            SetTimer(w, 99, 5000, nullptr);
        if (message == WM_TIMER && wParam == 99)
            EndDialog(w, -2);
        // The first idle of the owner posts WM_APP to the outer dialog, so the inner dialog starts
        // from the outer's own procedure.
        if (w == window && message == WM_ENTERIDLE && !outer) {
            outer = reinterpret_cast<HWND>(lParam);
            PostMessageA(outer, WM_APP, 0, 0);
        }
        if (w == outer && message == WM_APP && !innerStarted) {
            innerStarted = true;
            // A second modal loop runs inside the outer dialog's message handling and returns only
            // when the inner dialog ends.
            innerResult = DialogBoxIndirectParamA(nullptr, &innerTemplate, outer, recordingDialog, 0);
            outerEnabledAfterInner = IsWindowEnabled(outer);
            // With the inner dialog gone, Enter ends the outer one with IDOK.
            Headless::pressKey(VK_RETURN);
            return true;
        }
        // The inner loop sends its idle notices to its owner, the outer dialog.
        if (w == outer && message == WM_ENTERIDLE && !innerAnswered) {
            innerAnswered = true;
            outerEnabledDuringInner = IsWindowEnabled(outer);
            windowEnabledDuringInner = IsWindowEnabled(window);
            // Esc ends the inner dialog with IDCANCEL.
            Headless::pressKey(VK_ESCAPE);
        }
        return false;
    };
    const auto outerTemplate = dialogTemplate({control(WC_EDITA, "", 10, 10, 10, 80, 12, WS_TABSTOP | WS_BORDER)});
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &outerTemplate, window, recordingDialog, 0);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(outerEnabledDuringInner, FALSE);
    EXPECT_EQ(windowEnabledDuringInner, FALSE);
    EXPECT_EQ(outerEnabledAfterInner, TRUE);
    EXPECT_TRUE(IsWindowEnabled(window));
}

} // namespace
} // namespace lumo::test
