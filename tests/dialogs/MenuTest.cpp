// Menus: building and querying them, templates held as data, popup menus
// chosen by keys and by the mouse, owner-drawn items, WM_MENUCHAR and the
// system menu.
#include "tests/dialogs/DialogTestSupport.h"

#include "platform/kernel/Kernel.h"

#include <string>

namespace lumo::test {
namespace {

using display::Headless;

class MenuTest : public DialogTest {
protected:
    void TearDown() override
    {
        // menus_ may hold menus a test already destroyed itself, so IsMenu guards each
        // DestroyMenu.
        for (HMENU m : menus_)
            if (IsMenu(m))
                DestroyMenu(m);
        DialogTest::TearDown();
    }

    // "&Open" 100, a separator, "&Save" 101 with a shortcut, "E&xit" 102 greyed.
    HMENU fileMenu()
    {
        // The positions are 0 Open, 1 separator, 2 Save, 3 Exit. Tests use position 2 for Save.
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 100, "&Open");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 101, "&Save\tCtrl+S");
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 102, "E&xit");
        menus_.push_back(menu);
        return menu;
    }

    // Runs the menu; `onIdle` is called each time the menu waits (with the
    // popup window), until it returns false.
    UINT_PTR track(HMENU menu, UINT flags, HWND window, std::function<bool(HWND popup)> onIdle, POINT at = {100, 100})
    {
        int turns = 0;
        // The previous reaction is kept and called for every message, so a test's own handler
        // still sees owner-draw and WM_MENUCHAR messages during tracking. It is restored
        // afterwards. WM_ENTERIDLE with MSGF_MENU carries the popup window in lParam. The menu
        // ends after 20 turns, with no onIdle, or when onIdle returns false.
        auto previous = reaction();
        reaction() = [&, previous](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (w == window && message == WM_ENTERIDLE && wParam == MSGF_MENU) {
                popup_ = reinterpret_cast<HWND>(lParam);
                if (++turns > 20 || !onIdle || !onIdle(popup_))
                    EndMenu();
            }
            return previous ? previous(w, message, wParam, lParam, result) : false;
        };
        // With TPM_RETURNCMD the result is the chosen command, or 0 when nothing was chosen.
        const UINT_PTR result = TrackPopupMenu(menu, flags, at.x, at.y, 0, window, nullptr);
        reaction() = previous;
        return result;
    }

    static POINT itemCentre(HWND window, HMENU menu, int index)
    {
        RECT r {};
        // The rectangle is in screen coordinates and exists only while the menu is showing.
        // Callers therefore use this from onIdle.
        EXPECT_TRUE(GetMenuItemRect(window, menu, static_cast<UINT>(index), &r));
        return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    std::vector<HMENU> menus_;
    HWND popup_ = nullptr;
};

TEST_F(MenuTest, ItemsAreAddedChangedAndQueried)
{
    HMENU menu = fileMenu();
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 2), 101u);
    char text[32] = {};
    // The count leaves out the NUL. "&Save\tCtrl+S" is 1 + 4 + 1 + 6 = 12 characters. With room
    // for 4, the text is cut to 3 characters and the result is 3.
    EXPECT_EQ(GetMenuStringA(menu, 101, text, sizeof text, MF_BYCOMMAND), 12);
    EXPECT_STREQ(text, "&Save\tCtrl+S");
    EXPECT_EQ(GetMenuStringA(menu, 0, text, 4, MF_BYPOSITION), 3);
    EXPECT_STREQ(text, "&Op");
    EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));

    // CheckMenuItem and EnableMenuItem return the state the item had before the call.
    EXPECT_EQ(CheckMenuItem(menu, 101, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 101, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(menu, 102, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), static_cast<UINT>(MF_ENABLED));

    // Inserting by command puts the new item before 101, so it takes position 2 and Save moves to
    // 3. Position -1 appends, making "Last" position 5. ModifyMenu swaps the id in place.
    EXPECT_TRUE(InsertMenuA(menu, 101, MF_BYCOMMAND | MF_STRING, 99, "Save &as"));
    EXPECT_EQ(GetMenuItemID(menu, 2), 99u);
    EXPECT_TRUE(InsertMenuA(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 103, "Last"));
    EXPECT_EQ(GetMenuItemID(menu, 5), 103u);
    EXPECT_TRUE(ModifyMenuA(menu, 103, MF_BYCOMMAND | MF_STRING, 104, "Changed"));
    EXPECT_EQ(GetMenuItemID(menu, 5), 104u);

    // A popup entry: deleting destroys its menu, removing keeps it.
    HMENU sub = CreatePopupMenu();
    HMENU sub2 = CreatePopupMenu();
    menus_.push_back(sub2);
    AppendMenuA(sub, MF_STRING, 300, "Inner");
    // The two popup entries land at positions 6 and 7. A popup entry has no command id, so
    // GetMenuItemID gives -1. GetMenuState puts the submenu's item count in its high byte.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub2), "&Other");
    EXPECT_EQ(GetSubMenu(menu, 6), sub);
    EXPECT_EQ(GetMenuItemID(menu, 6), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, 6, MF_BYPOSITION) >> 8, 1u); // its item count
    // By command, submenus are searched too.
    EXPECT_EQ(GetMenuStringA(menu, 300, text, sizeof text, MF_BYCOMMAND), 5);
    // DeleteMenu destroys sub along with its entry, so sub is not kept in menus_. RemoveMenu at
    // position 6 then meets sub2, which has moved up. It detaches sub2 but leaves it alive for
    // TearDown to destroy.
    EXPECT_TRUE(DeleteMenu(menu, 6, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_TRUE(RemoveMenu(menu, 6, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub2));
    EXPECT_EQ(GetMenuItemCount(menu), 6);

    // An unknown id makes delete fail and the queries return -1. A number that is not a menu
    // handle cannot be appended as a popup.
    EXPECT_FALSE(DeleteMenu(menu, 999, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, 12345, "Not a menu"));
}

TEST_F(MenuTest, DestroyedAndUnknownHandlesAreRejected)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(DestroyMenu(menu));
    // Clearing the last error first makes sure the code checked comes from the second DestroyMenu.
    SetLastError(0);
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
    HWND window = owner();
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, window, nullptr));
    // Tracking also needs an owner window; a null owner is refused.
    EXPECT_FALSE(TrackPopupMenu(fileMenu(), TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr));
}

TEST_F(MenuTest, LoadMenuBuildsTheTemplate)
{
    MenuTemplate help;
    // A template item holds flags, id, text and child items. MF_END marks the last child. The
    // template is registered under id 136 with no module, which is where LoadMenuA then looks.
    MenuTemplateItem popup {MF_POPUP, 0, "Help", {}};
    popup.items = {{MF_STRING, 32771, "Content", {}},
                   {MF_SEPARATOR, 0, "", {}},
                   {MF_STRING, 32772, "About", {}},
                   {MF_STRING, 32773, "Home page", {}},
                   {MF_STRING | MF_END, 32774, "Tip of the Day...", {}}};
    help.items = {popup};
    ASSERT_TRUE(RegisterMenuTemplate(nullptr, MAKEINTRESOURCEA(136), &help));

    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(136));
    ASSERT_NE(menu, nullptr);
    menus_.push_back(menu);
    HMENU first = GetSubMenu(menu, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(GetMenuItemCount(first), 5);
    const UINT ids[] = {32771, 0, 32772, 32773, 32774};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetMenuItemID(first, i), ids[i]);
    char text[32] = {};
    GetMenuStringA(first, 4, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Tip of the Day...");

    SetLastError(0);
    // An id with no registered template gives null and ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(MenuTest, KeysChooseFromAPopupMenu)
{
    struct Case {
        const char* name;
        std::vector<UINT> keys; // one per idle turn
        UINT_PTR result;
    };
    // With nothing selected, Down goes to Open and a second Down skips the separator to Save. Up
    // goes to Exit, the last item, which is greyed, and a second Up reaches Save. 'X' is Exit's
    // mnemonic, but a greyed item cannot be chosen, so Escape is needed.
    const Case cases[] = {
        {"down to the first item, past the separator, Enter", {VK_DOWN, VK_DOWN, VK_RETURN}, 101},
        {"a mnemonic chooses at once", {'S'}, 101},
        {"a greyed item's mnemonic does not choose it", {'X', VK_ESCAPE}, 0},
        {"Enter on a greyed item does nothing", {VK_UP, VK_RETURN, VK_ESCAPE}, 0},
        {"up wraps to the last item", {VK_UP, VK_UP, VK_RETURN}, 101},
        {"Esc dismisses", {VK_ESCAPE}, 0},
    };
    HWND window = owner();
    HMENU menu = fileMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t next = 0;
        const UINT_PTR result = track(menu, TPM_RETURNCMD, window, [&](HWND) {
            if (next >= c.keys.size())
                return false;
            Headless::pressKey(c.keys[next++]);
            return true;
        });
        EXPECT_EQ(result, c.result);
        // Every key must have been used before the menu closed, which shows it stayed open until
        // the last key. runUntilIdle drains leftover messages before the next case.
        EXPECT_EQ(next, c.keys.size());
        EXPECT_FALSE(IsWindow(popup_));
        Headless::runUntilIdle();
    }
}

TEST_F(MenuTest, MouseChoosesWithTheButtonsTheFlagsAllow)
{
    struct Case {
        const char* name;
        UINT flags;
        Headless::Button button;
        bool outside;
        UINT_PTR result;
    };
    const Case cases[] = {
        {"left click on Save", TPM_RETURNCMD, Headless::Button::Left, false, 101},
        {"right click with right-button tracking", TPM_RETURNCMD | TPM_RIGHTBUTTON, Headless::Button::Right, false,
         101},
        {"right click without it chooses nothing", TPM_RETURNCMD, Headless::Button::Right, false, 0},
        {"a click outside dismisses", TPM_RETURNCMD, Headless::Button::Left, true, 0},
    };
    HWND window = owner();
    HMENU menu = fileMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int turn = 0;
        const UINT_PTR result = track(menu, c.flags, window, [&](HWND) {
            // A click that did nothing, like a right click without TPM_RIGHTBUTTON, leaves the
            // menu open. The second wait then dismisses it.
            if (turn++ > 0)
                return false; // still open on the second wait: dismiss
            // The point 700,500 lies outside a popup opened at 100,100.
            const POINT p = c.outside ? POINT {700, 500} : itemCentre(window, menu, 2);
            Headless::click(p.x, p.y, c.button);
            return true;
        });
        EXPECT_EQ(result, c.result);
        Headless::runUntilIdle();
    }
}

TEST_F(MenuTest, TheSelectedItemIsPaintedHighlightedAndOnlyOneMenuTracksAtATime)
{
    HWND window = owner();
    HMENU menu = fileMenu();
    COLORREF before = 0, after = 0;
    BOOL nested = TRUE;
    DWORD nestedError = 0;
    int turn = 0;
    // Before anything is selected, the first run samples the Save item two pixels inside its
    // corner. A nested TrackPopupMenu must then fail, and GetLastError is read at once, before
    // another call can change it.
    track(menu, TPM_RETURNCMD, window, [&](HWND) {
        RECT r {};
        GetMenuItemRect(window, menu, 2, &r);
        switch (turn++) {
        case 0:
            before = Headless::screenPixel(r.left + 2, r.top + 2);
            nested = TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, window, nullptr);
            nestedError = GetLastError();
            return false;
        default: return false;
        }
    });
    // Down, Down lands on Save; the screen shows it in the highlight colour.
    turn = 0;
    track(menu, TPM_RETURNCMD, window, [&](HWND) {
        RECT r {};
        GetMenuItemRect(window, menu, 2, &r);
        switch (turn++) {
        case 0:
            Headless::pressKey(VK_DOWN);
            Headless::pressKey(VK_DOWN);
            return true;
        // This sample is taken on the wait after both Downs, so Save has been repainted as
        // selected.
        case 1: after = Headless::screenPixel(r.left + 2, r.top + 2); return false;
        default: return false;
        }
    });
    EXPECT_EQ(before, GetSysColor(COLOR_MENU));
    EXPECT_EQ(after, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_FALSE(nested);
    EXPECT_EQ(nestedError, static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));
    Headless::runUntilIdle();
}

TEST_F(MenuTest, WithoutReturnCommandTheChoiceArrivesAsACommand)
{
    HWND window = owner();
    HMENU menu = fileMenu();
    seen().clear();
    // The converter's help menu: right-button tracking, flag 2.
    EXPECT_TRUE(track(menu, TPM_RIGHTBUTTON, window, [](HWND) {
        Headless::pressKey('S');
        return true;
    }));
    Headless::runUntilIdle();
    const auto sent = commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, 101u);
    EXPECT_FALSE(commands(WM_INITMENUPOPUP).empty());
    EXPECT_EQ(commands(WM_ENTERMENULOOP).size(), 1u);
    EXPECT_EQ(commands(WM_EXITMENULOOP).size(), 1u);

    // No notifications at all: keys go in before the menu shows.
    seen().clear();
    // The key is queued before the menu opens, so it picks Save with no idle hook. With
    // TPM_NONOTIFY neither WM_INITMENUPOPUP nor a WM_COMMAND reaches the owner.
    Headless::pressKey('S');
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_NONOTIFY, 100, 100, 0, window, nullptr));
    Headless::runUntilIdle();
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(commands(WM_INITMENUPOPUP).empty());
}

TEST_F(MenuTest, AlignmentPlacesThePopupAroundThePoint)
{
    struct Case {
        UINT flags;
        POINT at;
        // Which edges of the popup meet the point.
        bool right;
        bool bottom;
    };
    // In the corner case there is no room to the right or below, so the popup flips and its right
    // and bottom edges meet the point.
    const Case cases[] = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, {300, 200}, false, false},
        {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {300, 200}, true, true},
        // Too near the screen's corner, it turns to the other side.
        {TPM_LEFTALIGN | TPM_TOPALIGN, {GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5}, true,
         true},
    };
    HWND window = owner();
    HMENU menu = fileMenu();
    for (const auto& c : cases) {
        RECT r {};
        bool topLevel = false;
        track(menu, TPM_RETURNCMD | c.flags, window, [&](HWND popup) {
            GetWindowRect(popup, &r);
            // The popup must be a visible top-level window.
            topLevel = GetParent(popup) == nullptr && IsWindowVisible(popup);
            return false;
        }, c.at);
        EXPECT_TRUE(topLevel);
        EXPECT_EQ(c.right ? r.right : r.left, c.at.x);
        EXPECT_EQ(c.bottom ? r.bottom : r.top, c.at.y);
        // The width check rules out an empty rectangle passing the edge checks.
        EXPECT_GT(r.right - r.left, 20);
    }
    // Centred on the point.
    RECT r {};
    track(menu, TPM_RETURNCMD | TPM_CENTERALIGN | TPM_VCENTERALIGN, window, [&](HWND popup) {
        GetWindowRect(popup, &r);
        return false;
    }, POINT {300, 200});
    // A tolerance of 1 allows for rounding when the popup's size is odd.
    EXPECT_LE(std::abs((r.left + r.right) / 2 - 300), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) / 2 - 200), 1);
}

TEST_F(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner)
{
    HWND window = owner();
    HMENU menu = CreatePopupMenu();
    menus_.push_back(menu);
    // For an owner-drawn item, the string argument is not text but a value echoed back as itemData
    // in WM_MEASUREITEM and WM_DRAWITEM.
    AppendMenuA(menu, MF_OWNERDRAW, 200, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x1234)));
    AppendMenuA(menu, MF_OWNERDRAW | MF_CHECKED, 201, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x5678)));

    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    // The owner measures every item as 120 by 24. It fills an item blue when selected and green
    // otherwise. Setting the result to TRUE and returning true mark each message handled.
    reaction() = [&](HWND w, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (w != window)
            return false;
        if (message == WM_MEASUREITEM) {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measured.push_back(*m);
            m->itemWidth = 120;
            m->itemHeight = 24;
            result = TRUE;
            return true;
        }
        if (message == WM_DRAWITEM) {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            drawn.push_back(*d);
            HBRUSH brush = CreateSolidBrush((d->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 255, 0));
            FillRect(d->hDC, &d->rcItem, brush);
            DeleteObject(brush);
            result = TRUE;
            return true;
        }
        return false;
    };
    RECT popupRect {};
    COLORREF before = 0, after = 0;
    int turn = 0;
    // On the first wait item 0 is not yet selected, so it is green; Down then selects it. The
    // second wait samples blue, and Enter chooses 200.
    const UINT_PTR result = track(menu, TPM_RETURNCMD, window, [&](HWND popup) {
        const POINT p = itemCentre(window, menu, 0);
        switch (turn++) {
        case 0:
            GetWindowRect(popup, &popupRect);
            before = Headless::screenPixel(p.x, p.y);
            Headless::pressKey(VK_DOWN);
            return true;
        case 1:
            after = Headless::screenPixel(p.x, p.y);
            Headless::pressKey(VK_RETURN);
            return true;
        default: return false;
        }
    });
    EXPECT_EQ(result, 200u);
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(measured[0].itemID, 200u);
    EXPECT_EQ(measured[0].itemData, 0x1234u);
    EXPECT_EQ(measured[1].itemData, 0x5678u);
    // The popup is as big as the owner said, plus its frame on each side.
    EXPECT_EQ(popupRect.right - popupRect.left, 120 + 6);
    EXPECT_EQ(popupRect.bottom - popupRect.top, 2 * 24 + 6);

    // There are at least three draws: each item drawn in full, then item 0 drawn again when
    // selected. For menus, hwndItem carries the menu handle.
    ASSERT_GE(drawn.size(), 3u);
    const auto& first = drawn[0];
    EXPECT_EQ(first.CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(first.itemID, 200u);
    EXPECT_EQ(first.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(first.hwndItem, reinterpret_cast<HWND>(menu));
    EXPECT_EQ(first.itemData, 0x1234u);
    EXPECT_EQ(first.rcItem.right - first.rcItem.left, 120);
    EXPECT_EQ(first.rcItem.bottom - first.rcItem.top, 24);
    EXPECT_EQ(drawn[1].itemState & ODS_CHECKED, static_cast<UINT>(ODS_CHECKED));
    bool selectedDrawn = false;
    for (const auto& d : drawn)
        selectedDrawn |= d.itemID == 200 && (d.itemState & ODS_SELECTED);
    EXPECT_TRUE(selectedDrawn);
    EXPECT_EQ(before, RGB(0, 255, 0));
    EXPECT_EQ(after, RGB(0, 0, 255));
}

TEST_F(MenuTest, UnknownMnemonicAsksTheOwnerWithMenuChar)
{
    struct Case {
        const char* name;
        LRESULT answer;
        std::vector<UINT> keysAfter;
        UINT_PTR result;
    };
    // MNC_EXECUTE with index 1 chooses 201 at once. MNC_SELECT only highlights it, so Enter is
    // needed. MNC_CLOSE ends the menu with 0. MNC_IGNORE leaves it open until Escape. The items
    // have no text, so 'Q' matches no mnemonic.
    const Case cases[] = {
        {"execute", MAKELONG(1, MNC_EXECUTE), {}, 201},
        {"select, then Enter", MAKELONG(1, MNC_SELECT), {VK_RETURN}, 201},
        {"close", MAKELONG(0, MNC_CLOSE), {}, 0},
        {"ignore keeps the menu open", MAKELONG(0, MNC_IGNORE), {VK_ESCAPE}, 0},
    };
    HWND window = owner();
    HMENU menu = CreatePopupMenu();
    menus_.push_back(menu);
    AppendMenuA(menu, MF_OWNERDRAW, 200, nullptr);
    AppendMenuA(menu, MF_OWNERDRAW, 201, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Seen> asked;
        reaction() = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (w == window && message == WM_MEASUREITEM) {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemWidth = 80;
                result = TRUE;
                return true;
            }
            if (w == window && message == WM_MENUCHAR) {
                asked.push_back({w, message, wParam, lParam});
                result = c.answer;
                return true;
            }
            return false;
        };
        std::size_t next = 0;
        bool typed = false;
        const UINT_PTR result = track(menu, TPM_RETURNCMD, window, [&](HWND) {
            if (!typed) {
                typed = true;
                Headless::pressKey('Q');
                return true;
            }
            if (next >= c.keysAfter.size())
                return false;
            Headless::pressKey(c.keysAfter[next++]);
            return true;
        });
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(asked.size(), 1u);
        // The low word holds the character in lower case. The high word's flags include MF_POPUP
        // because this is a popup menu. lParam is the menu asked about.
        EXPECT_EQ(LOWORD(asked[0].wParam), 'q');
        EXPECT_EQ(HIWORD(asked[0].wParam) & MF_POPUP, static_cast<UINT>(MF_POPUP));
        EXPECT_EQ(reinterpret_cast<HMENU>(asked[0].lParam), menu);
        reaction() = nullptr;
        Headless::runUntilIdle();
    }
}

TEST_F(MenuTest, SystemMenuSendsSysCommandAndCanBeReverted)
{
    HWND dialog = modeless(dialogTemplate({control(WC_EDITA, "", 10, 10, 10, 80, 12, WS_TABSTOP | WS_BORDER)}));
    // A FALSE argument returns the window's own modifiable copy, and later calls give the same
    // handle.
    HMENU system = GetSystemMenu(dialog, FALSE);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    char text[32] = {};
    GetMenuStringA(system, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Close\tAlt+F4");
    // What the converter's main window adds.
    const int standard = GetMenuItemCount(system);
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, 16, "&About Lumo Video Converter...");
    EXPECT_EQ(GetSystemMenu(dialog, FALSE), system);

    struct Case {
        UINT key;
        UINT_PTR command;
    };
    const Case cases[] = {{'A', 16}, {'C', SC_CLOSE}};
    for (const auto& c : cases) {
        seen().clear();
        // Alt+Space opens the system menu, and the next key acts as a mnemonic. 'A' picks the
        // appended item 16 and 'C' picks Close. The low four bits are masked off both sides before
        // comparing.
        Headless::keyDown(VK_MENU);
        Headless::pressKey(VK_SPACE);
        Headless::keyUp(VK_MENU);
        Headless::pressKey(c.key);
        pump(dialog);
        const auto sys = commands(WM_SYSCOMMAND);
        ASSERT_FALSE(sys.empty());
        EXPECT_EQ(sys.back().wParam & 0xFFF0, c.command & 0xFFF0);
    }
    // Close goes on to WM_CLOSE, which the dialog turns into IDCANCEL.
    bool cancelled = false;
    // The close must lead to a WM_COMMAND for IDCANCEL with BN_CLICKED.
    for (const auto& s : commands())
        cancelled |= s.wParam == MAKEWPARAM(IDCANCEL, BN_CLICKED);
    EXPECT_TRUE(cancelled);

    // TRUE reverts: the modified copy is destroyed and null returned. The next FALSE call builds a
    // fresh copy with the standard count and no item 16.
    EXPECT_EQ(GetSystemMenu(dialog, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(system));
    HMENU fresh = GetSystemMenu(dialog, FALSE);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(GetMenuItemCount(fresh), standard);
    EXPECT_EQ(GetMenuState(fresh, 16, MF_BYCOMMAND), static_cast<UINT>(-1));
    // A window without a system menu style has none.
    HWND plain = CreateWindowExA(0, "DialogOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    made_.push_back(plain);
    EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr);
}

} // namespace
} // namespace lumo::test
