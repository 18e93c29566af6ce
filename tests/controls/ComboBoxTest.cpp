// The drop-down list combo box: items and selection by message, choice by
// mouse in the dropped list (a popup of the display) and by keys, and the
// list's scroll bar.
#include "ControlsTestSupport.h"

using lumo::display::Headless;

namespace lumo::test {
namespace {

class ComboBoxControl : public ControlsTest {
protected:
    // The height passed is the dropped height, not the height of the field. Notifications from
    // adding the items are cleared before the combo is returned.
    HWND makeCombo(std::initializer_list<const char*> items, int droppedHeight = 200)
    {
        HWND combo = make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 20, 20, 200, droppedHeight, 1066);
        for (const char* item : items)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        Headless::runUntilIdle();
        heard().clear();
        return combo;
    }

    // The dropped list: the top-level window right under the combo box.
    static HWND droppedList(HWND combo)
    {
        RECT r {};
        GetWindowRect(combo, &r);
        HWND under = WindowFromPoint(POINT {r.left + 10, r.bottom + 3});
        // Looks 3 pixels below the combo and 10 pixels in. Only a top-level window other than the
        // combo's own top-level window counts, so a closed list, or the parent lying under that
        // point, gives nullptr.
        return under && GetAncestor(under, GA_ROOT) == under && under != GetAncestor(combo, GA_ROOT) ? under : nullptr;
    }

    static int itemHeight(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0)); }
};

const std::initializer_list<const char*> Formats = {"AVI Format (*.avi)", "MPEG1 Format (*.mpg)", "MPEG2 Format (*.mpg)",
                                                    "DivX Format (*.avi)", "Xvid Format (*.avi)"};

TEST_F(ComboBoxControl, ItemsAndSelectionByMessage)
{
    HWND combo = makeCombo(Formats);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    char buffer[64] {};
    // The answer is the length without the terminator: "DivX Format (*.avi)" has 19 characters.
    // Index 5 is one past the last of the 5 items.
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 19);
    EXPECT_STREQ(buffer, "DivX Format (*.avi)");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(buffer)), CB_ERR);

    struct Case {
        WPARAM index;
        LRESULT result;
        LRESULT selection;
    };
    // A valid index selects the item and is returned. An index of 5 or 100, or -1, returns CB_ERR
    // and leaves nothing selected, even right after a valid selection.
    const Case cases[] = {{2, 2, 2}, {5, CB_ERR, CB_ERR}, {1, 1, 1}, {static_cast<WPARAM>(-1), CB_ERR, CB_ERR},
                          {4, 4, 4}, {100, CB_ERR, CB_ERR}};
    for (const auto& c : cases) {
        EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, c.index, 0), c.result) << static_cast<INT_PTR>(c.index);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.selection) << static_cast<INT_PTR>(c.index);
    }
    EXPECT_TRUE(heardOf(WM_COMMAND, CBN_SELCHANGE).empty()) << "messages never notify";
    // After the last case nothing is selected, so the field shows no text until item 1 is
    // selected.
    EXPECT_EQ(GetWindowTextLengthA(combo), 0);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(textOf(combo), "MPEG1 Format (*.mpg)");

    // Resetting empties both the items and the selection, so the next string added gets index 0.
    EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("NTSC")), 0);
}

TEST_F(ComboBoxControl, FieldHeightFollowsTheFontAndTheSelectionIsDrawn)
{
    HWND combo = makeCombo(Formats);
    RECT r {};
    GetWindowRect(combo, &r);
    // The combo was created 200 pixels high, yet its window is much shorter.
    EXPECT_LT(r.bottom - r.top, 40) << "the window is only the selection field";
    const int before = darkPixels(combo);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_GT(darkPixels(combo), before + 20) << "the selected text appears";
}

TEST_F(ComboBoxControl, MouseOpensTheListAsAPopupAndAClickChooses)
{
    HWND combo = makeCombo(Formats);
    clickAt(combo, 100, 8);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(GetFocus(), combo);
    HWND list = droppedList(combo);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(GetWindowLongA(list, GWL_STYLE) & WS_POPUP, 0);
    EXPECT_EQ(heardOf(WM_COMMAND, CBN_DROPDOWN).size(), 1u);

    const int h = itemHeight(combo);
    // Rows are h pixels high, so 2h + h/2 is the middle of the row at index 2.
    clickAt(list, 30, 2 * h + h / 2); // the third item
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    ASSERT_EQ(heardOf(WM_COMMAND, CBN_SELCHANGE).size(), 1u);
    EXPECT_EQ(heardOf(WM_COMMAND, CBN_SELCHANGE)[0].id, 1066);
    EXPECT_EQ(heardOf(WM_COMMAND, CBN_CLOSEUP).size(), 1u);

    // Choosing the item that is already selected changes nothing.
    clickAt(combo, 100, 8);
    clickAt(droppedList(combo), 30, 2 * h + h / 2);
    EXPECT_EQ(heardOf(WM_COMMAND, CBN_SELCHANGE).size(), 1u);

    // A click outside the list puts it away without a choice.
    clickAt(combo, 100, 8);
    // The parent point (400, 300) lies outside the open list; the list closes with one
    // CBN_SELENDCANCEL, and item 2 stays selected.
    clickAt(parent_, 400, 300);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(heardOf(WM_COMMAND, CBN_SELENDCANCEL).size(), 1u);
}

TEST_F(ComboBoxControl, DestroyingTheComboTakesItsListAlong)
{
    HWND combo = makeCombo(Formats);
    clickAt(combo, 100, 8);
    HWND list = droppedList(combo);
    ASSERT_NE(list, nullptr);
    // Destroying the combo while its list is open must also destroy the popup and release mouse
    // capture.
    DestroyWindow(combo);
    Headless::runUntilIdle();
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxControl, ArrowKeysChooseWhileClosedAndMoveInTheOpenList)
{
    HWND combo = makeCombo(Formats);
    SetFocus(combo);
    // From no selection, VK_DOWN selects item 0. The five notifications come from DOWN to 0, DOWN
    // to 1, DOWN to 2, UP to 1 and END to 4; the DOWN at the last item adds none.
    press(VK_DOWN);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    press(VK_DOWN);
    press(VK_DOWN);
    press(VK_UP);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    press(VK_END);
    press(VK_DOWN); // already last: no change, no notification
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(heardOf(WM_COMMAND, CBN_SELCHANGE).size(), 5u);

    // Open with F4, move, Esc: nothing chosen. Again with Enter: chosen.
    heard().clear();
    press(VK_F4);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    // Inside the open list UP only moves the hot item, to 3; VK_ESCAPE closes the list and the
    // selection stays 4.
    press(VK_UP);
    press(VK_ESCAPE);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 4);
    press(VK_F4);
    // Two UPs from 4 reach 2, and VK_RETURN chooses it with a single CBN_SELCHANGE.
    press(VK_UP);
    press(VK_UP);
    press(VK_RETURN);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(heardOf(WM_COMMAND, CBN_SELCHANGE).size(), 1u);

    // A typed letter goes to the next item starting with it, round the end.
    Headless::typeText("x");
    Headless::runUntilIdle();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 4);
    Headless::typeText("m");
    Headless::runUntilIdle();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ComboBoxControl, LongListScrollsInItsDropDown)
{
    // Room for about four rows below the field.
    HWND combo = makeCombo({}, 0);
    const int h = itemHeight(combo);
    RECT field {};
    GetWindowRect(combo, &field);
    // The combo is resized so that its dropped height is the field, exactly four rows and 2 pixels
    // more.
    MoveWindow(combo, 20, 20, 200, (field.bottom - field.top) + 4 * h + 2, TRUE);
    const char* const sizes[] = {"Original", "80 x 60", "96 x 72", "128 x 96", "160 x 120", "176 x 120",
                                 "176 x 144", "192 x 144", "240 x 180", "320 x 200"};
    for (const char* s : sizes)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    clickAt(combo, 100, 8);
    HWND list = droppedList(combo);
    ASSERT_NE(list, nullptr);
    RECT client {};
    GetClientRect(list, &client);
    EXPECT_EQ(client.bottom, 4 * h);
    // The scroll bar's down arrow at the bottom right: two clicks, two rows.
    clickAt(list, client.right - 4, client.bottom - 4);
    clickAt(list, client.right - 4, client.bottom - 4);
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE) << "the scroll bar does not close the list";
    clickAt(list, 20, h / 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);

    // Keys scroll the list to keep the hot item in view.
    press(VK_F4);
    press(VK_END);
    press(VK_RETURN);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 9);
    clickAt(combo, 100, 8);
    // Choosing item 9 scrolled the list so that item 9 is its last visible row, and the fourth
    // row, 3h + h/2, hits it.
    clickAt(droppedList(combo), 20, 3 * h + h / 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 9) << "the last row shows the last item";
}

} // namespace
} // namespace lumo::test
