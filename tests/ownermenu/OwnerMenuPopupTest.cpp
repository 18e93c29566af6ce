// The menu shown by the system with a window routing the owner-drawn
// messages to it, as the drop-down button does: the items are measured
// and painted by the menu, and typed mnemonics choose through it.
#include "MenuTestSupport.h"

#include "platform/display/Headless.h"
#include "platform/kernel/Resources.h"
#include "platform/dialogs/Dialogs.h"
#include "ui/controls/OwnerDrawMenu.h"

#include <gtest/gtest.h>

#include <functional>

using lumo::display::Headless;
using namespace ownermenu::test;

namespace {

// Resource id under which SetUp registers the edit template and from which LoadFromResource loads
// it; the two only have to agree.
constexpr UINT TemplateId = 7002;

// The function-local static gives the template one fixed address for the whole process, which the
// resource entry built in SetUp points at.
const lumo::MenuTemplate& editTemplate()
{
    // One popup "&Edit" holding items 301 to 303 with the mnemonics C, P and W; the tab in an
    // item's text sets off its shortcut text. MF_END on the last item closes the popup, and MF_END
    // on the popup closes the top level.
    static const lumo::MenuTemplate menu {{
        {MF_POPUP | MF_END, 0, "&Edit",
         {
             {0, 301, "&Copy\tCtrl+C", {}},
             {0, 302, "&Paste\tCtrl+V", {}},
             {MF_CHECKED | MF_END, 303, "&Wrap", {}},
         }},
    }};
    return menu;
}

// What the owner window does with the menu messages; one test at a time.
struct Routing {
    // Called on each idle turn of the menu with the menu window; returning false ends the menu.
    std::function<bool(HWND popup)> onIdle;
    // Counts idle turns; past 20, ownerProc ends the menu even while onIdle keeps returning true,
    // so a test that never stops the menu still finishes.
    int turns = 0;
    int menuChars = 0;
    int measured = 0;
    int drawn = 0;
};

// Points at the running fixture's routing_ from SetUp to TearDown; ownerProc's counters and idle
// calls go through it.
Routing* routing = nullptr;

LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // The measure message names the item only by its id, so the holding menu is found by id,
        // and only when CtlType says the item belongs to a menu; anything else falls through to
        // DefWindowProcA.
        if (CMenu* holder = item->CtlType == ODT_MENU ? CMenu::FindHolder(item->itemID) : nullptr) {
            holder->MeasureItem(item);
            ++routing->measured;
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // For a menu item, hwndItem carries the menu handle, so the holder is looked up from that
        // handle.
        if (CMenu* holder = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem))) {
            holder->DrawItem(item);
            ++routing->drawn;
            return TRUE;
        }
        break;
    }
    case WM_MENUCHAR: {
        HMENU popup = reinterpret_cast<HMENU>(lParam);
        // Only popups registered by OwnerDrawMenu are answered; LOWORD of wParam is the typed
        // character, HIWORD the menu flags, and FindMnemonic's result tells the system which item,
        // if any, to choose.
        if (OwnerDrawMenu::IsRegisteredSubmenu(popup)) {
            ++routing->menuChars;
            return OwnerDrawMenu::FindMnemonic(LOWORD(wParam), HIWORD(wParam), CMenu::FromHandlePermanent(popup));
        }
        break;
    }
    case WM_ENTERIDLE:
        // The turn is counted before onIdle runs, and once 20 is passed onIdle is no longer
        // called; lParam is the menu's window.
        if (wParam == MSGF_MENU && (++routing->turns > 20 || !routing->onIdle(reinterpret_cast<HWND>(lParam))))
            EndMenu();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class OwnerMenuPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        openDisplay();
        // Static, so the entry still exists after the first SetUp that registers it.
        static const lumo::ResourceEntry entries[] = {
            {RT_MENU, MAKEINTRESOURCEA(TemplateId), LANG_NEUTRAL, &editTemplate(), sizeof(lumo::MenuTemplate)},
        };
        // The lambda runs once per process, so resources and the window class are registered once;
        // every SetUp still asserts the result.
        static const bool registered = [] {
            lumo::RegisterResources(nullptr, entries, 1);
            WNDCLASSA windowClass {};
            windowClass.lpfnWndProc = ownerProc;
            windowClass.lpszClassName = "OwnerMenuTestOwner";
            return RegisterClassA(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        // A visible 300 by 200 window at the origin, so the popup tracked at (100, 100) is drawn
        // on the headless screen.
        owner_ = CreateWindowExA(0, "OwnerMenuTestOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        routing = &routing_;
        ASSERT_TRUE(menu_.LoadFromResource(TemplateId));
    }
    void TearDown() override
    {
        routing = nullptr;
        DestroyWindow(owner_);
        Headless::runUntilIdle();
    }

    // Shows the first popup of the loaded menu at (100, 100) and blocks until it ends; with
    // TPM_RETURNCMD the result is the chosen item's id, or 0 when nothing was chosen.
    UINT_PTR track(std::function<bool(HWND)> onIdle)
    {
        routing_.onIdle = std::move(onIdle);
        HMENU popup = ::GetSubMenu(menu_.m_hMenu, 0);
        return static_cast<UINT_PTR>(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr));
    }

    HWND owner_ = nullptr;
    Routing routing_;
    OwnerDrawMenu menu_;
};

TEST_F(OwnerMenuPopupTest, TypedMnemonicsChooseThroughTheMenu)
{
    struct Case {
        UINT key;
        UINT_PTR command;
    };
    for (const Case& c : {Case {'P', 302}, Case {'W', 303}, Case {'C', 301}}) {
        // Resets the counters and onIdle; the global routing pointer still points at routing_.
        routing_ = Routing {};
        bool typed = false;
        // On the first idle turn the key is pressed and the menu kept open; any later turn returns
        // false and ends the menu, in case the key chose nothing.
        const UINT_PTR chosen = track([&](HWND) {
            if (typed)
                return false;
            typed = true;
            Headless::pressKey(c.key);
            return true;
        });
        EXPECT_EQ(chosen, c.command) << static_cast<char>(c.key);
        // Exactly one WM_MENUCHAR per key shows the choice came through the owner's FindMnemonic
        // branch.
        EXPECT_EQ(routing_.menuChars, 1);
    }
}

TEST_F(OwnerMenuPopupTest, ItemsAreMeasuredAndPaintedByTheMenuInTheChosenLook)
{
    // The look is set before tracking so measuring and painting both use it.
    menu_.SetLook(OwnerDrawMenu::Look::Flat);
    HMENU popup = ::GetSubMenu(menu_.m_hMenu, 0);
    RECT item {};
    COLORREF barPixel = 0, selectedPixel = 0, restPixel = 0;
    int turn = 0;
    // Turn 0 reads item 0's screen rectangle and samples its vertical middle 2 pixels in from the
    // left (the bar) and 3 in from the right, then presses Down to select that item; turn 1
    // samples the same right-hand pixel, now selected, and ends the menu.
    track([&](HWND) {
        switch (turn++) {
        case 0:
            EXPECT_TRUE(GetMenuItemRect(owner_, popup, 0, &item));
            barPixel = Headless::screenPixel(item.left + 2, (item.top + item.bottom) / 2);
            restPixel = Headless::screenPixel(item.right - 3, (item.top + item.bottom) / 2);
            Headless::pressKey(VK_DOWN);
            return true;
        case 1:
            selectedPixel = Headless::screenPixel(item.right - 3, (item.top + item.bottom) / 2);
            return false;
        default: return false;
        }
    });
    // Each of the three items is measured once; painting may repeat, so drawn is only bounded
    // below.
    EXPECT_EQ(routing_.measured, 3);
    EXPECT_GE(routing_.drawn, 3);
    // The item is 15 + 7 = 22 pixels high unless the system menu height is larger: with SM_CYMENU
    // at 19 the height is 22, at 25 it is 25.
    EXPECT_EQ(item.bottom - item.top, std::max(15 + 7, GetSystemMetrics(SM_CYMENU)));
    EXPECT_EQ(barPixel, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(restPixel, GetSysColor(COLOR_WINDOW));
    // The selected background is the highlight colour lightened by 0.7, not the plain highlight.
    EXPECT_EQ(selectedPixel, OwnerDrawMenu::Lighten(GetSysColor(COLOR_HIGHLIGHT), 0.7));
}

} // namespace
