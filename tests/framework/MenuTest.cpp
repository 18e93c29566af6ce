// Popup menus with owner-drawn items on the headless display: the menu
// object measures and draws its items, the choice comes back by keys.
#include "framework/CDC.h"
#include "framework/CMenu.h"
#include "framework/CWnd.h"
#include "platform/display/Headless.h"

#include <functional>
#include <gtest/gtest.h>

using lumo::display::Headless;

namespace {

constexpr UINT IdContent = 32771;
constexpr UINT IdAbout = 32772;
constexpr COLORREF ItemFace = RGB(30, 60, 200);

// Each owner-drawn item measures 120 by 24. Drawing fills the item rectangle and records its item
// data.
class OwnerDrawnMenu : public CMenu {
public:
    int measured = 0;
    int drawn = 0;
    ULONG_PTR lastData = 0;

    void MeasureItem(MEASUREITEMSTRUCT* item) override
    {
        ++measured;
        item->itemWidth = 120;
        item->itemHeight = 24;
    }
    void DrawItem(DRAWITEMSTRUCT* item) override
    {
        ++drawn;
        lastData = item->itemData;
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, ItemFace);
    }
};

// Hears the menu idle and then plays the user.
class MenuOwner : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    std::function<void(HWND)> user;
    bool played = false;

private:
    // The lParam of WM_ENTERIDLE is the popup's window. played makes the script run only on the
    // first idle.
    LRESULT onEnterIdle(WPARAM, LPARAM window)
    {
        if (!played && user) {
            played = true;
            user(reinterpret_cast<HWND>(window));
        }
        return 0;
    }
};

const MessageMap* MenuOwner::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Message<&MenuOwner::onEnterIdle>(WM_ENTERIDLE),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

class MenuTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool opened = Headless::open();
        ASSERT_TRUE(opened);
    }
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 400, 300,
                                   nullptr, nullptr));
        Headless::runUntilIdle();
        ASSERT_TRUE(menu.CreatePopupMenu());
        // For MF_OWNERDRAW the string argument carries item data, here 7, which DrawItem later
        // receives as itemData.
        ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, IdContent, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(7))));
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, IdAbout, "About"));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        Headless::runUntilIdle();
    }

    MenuOwner owner;
    OwnerDrawnMenu menu;
};

} // namespace

TEST_F(MenuTest, OwnerDrawnItemsAreTheMenusOwnAndTheChoiceComesBack)
{
    COLORREF seen = 0;
    owner.user = [&](HWND popup) {
        CRect shown;
        ::GetWindowRect(popup, &shown);
        // The owner-drawn item is the first row, just inside the frame.
        seen = Headless::screenPixel(shown.left + 10, shown.top + 8);
        // The test expects Down followed by Return to choose the owner-drawn first item.
        Headless::pressKey(VK_DOWN);
        Headless::pressKey(VK_RETURN);
    };
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command to the owner.
    const BOOL chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 50, 50, &owner);
    EXPECT_EQ(static_cast<UINT>(chosen), IdContent);
    EXPECT_GE(menu.measured, 1);
    EXPECT_GE(menu.drawn, 1);
    EXPECT_EQ(menu.lastData, 7u) << "the item's data reaches DrawItem";
    EXPECT_EQ(seen, ItemFace);
}

TEST_F(MenuTest, HandlesAndTemporaries)
{
    EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
    // FindHolder returns the menu object holding an item with that id, and nullptr for an id no
    // menu has.
    EXPECT_EQ(CMenu::FindHolder(IdAbout), &menu);
    EXPECT_EQ(CMenu::FindHolder(4242), nullptr);

    CMenu parentMenu;
    ASSERT_TRUE(parentMenu.CreatePopupMenu());
    // Detach hands the handle over, so from here parentMenu holds it as its submenu.
    ASSERT_TRUE(parentMenu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu.Detach()), "Help"));
    CMenu* sub = parentMenu.GetSubMenu(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(CMenu::FromHandlePermanent(sub->m_hMenu), nullptr) << "a submenu reached by position is a temporary";
    CString text;
    // The returned 5 is the length of "About", the item at position 1.
    EXPECT_EQ(sub->GetMenuString(1, text, MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "About");

    HMENU whole = parentMenu.m_hMenu;
    // Dropping the temporaries, such as sub, leaves the menu handles themselves alone.
    CMenu::DeleteTempMap();
    EXPECT_TRUE(IsMenu(whole)) << "dropping temporaries keeps the menus";
    // Destroying the parent popup destroys its submenu with it.
    parentMenu.DestroyMenu();
    EXPECT_FALSE(IsMenu(whole));
}
