// Loading a menu template into owner-drawn items, the registries of
// submenus, the shortcut column, mnemonics and keeping the records in step
// with a system menu changed underneath.
#include "MenuTestSupport.h"

#include "platform/kernel/Resources.h"
#include "ui/controls/OwnerDrawMenu.h"

#include <gtest/gtest.h>

using lumo::MenuTemplate;
using lumo::MenuTemplateItem;
using namespace ownermenu::test;

namespace {

constexpr UINT TemplateId = 7001;

// The WM_MENUCHAR answer that executes the item at a position.
LRESULT answer(int position, int command)
{
    return static_cast<LRESULT>((command << 16) | position);
}

// Nested popups whose last items carry the end bit, as a template does.
const MenuTemplate& fileTemplate()
{
    static const MenuTemplate menu {{
        {MF_POPUP, 0, "&File",
         {
             {0, 101, "&Open\tCtrl+O", {}},
             {0, 102, "Save &As...\tCtrl+Shift+S", {}},
             {MF_SEPARATOR, 0, "", {}},
             {MF_POPUP, 0, "&Recent",
              {
                  {0, 111, "One", {}},
                  {MF_END, 112, "R&&D notes", {}},
              }},
             {MF_GRAYED | MF_END, 103, "E&xit", {}},
         }},
        {MF_POPUP | MF_END, 0, "&Help", {{MF_END, 201, "&About", {}}}},
    }};
    return menu;
}

void registerTemplate()
{
    static const lumo::ResourceEntry entries[] = {
        {RT_MENU, MAKEINTRESOURCEA(TemplateId), LANG_NEUTRAL, &fileTemplate(), sizeof(MenuTemplate)},
    };
    static const bool registered = (lumo::RegisterResources(nullptr, entries, 1), true);
    (void)registered;
}

class OwnerDrawMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        openDisplay();
        registerTemplate();
    }

    static OwnerDrawMenu* submenu(const CMenu& menu, int position)
    {
        return dynamic_cast<OwnerDrawMenu*>(CMenu::FromHandlePermanent(::GetSubMenu(menu.m_hMenu, position)));
    }

    static std::string text(const OwnerDrawMenu& menu, int position)
    {
        std::u16string wide;
        EXPECT_TRUE(menu.GetItemText(static_cast<UINT>(position), wide));
        return OwnerMenuItem::ToUtf8(wide);
    }
};

TEST_F(OwnerDrawMenuTest, LoadingBuildsOwnerDrawnPopupsUnderAPlainBar)
{
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    EXPECT_TRUE(menu.IsLoaded());
    ASSERT_EQ(menu.GetMenuItemCount(), 2);

    // The bar itself is drawn by the system: plain entries with captions
    // (an owner-drawn entry has item data instead of a caption).
    CString caption;
    menu.GetMenuString(0, caption, MF_BYPOSITION);
    EXPECT_EQ(std::string(caption), "&File");
    menu.GetMenuString(1, caption, MF_BYPOSITION);
    EXPECT_EQ(std::string(caption), "&Help");

    OwnerDrawMenu* file = submenu(menu, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetMenuItemCount(), 5);
    ASSERT_EQ(file->RecordCount(), 5);
    // A popup answers its item count in the state's high byte instead.
    for (int i : {0, 1, 2, 4})
        EXPECT_NE(file->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_OWNERDRAW, 0u) << i;
    CString none;
    EXPECT_EQ(file->GetMenuString(3, none, MF_BYPOSITION), 0);

    // The end bit shares its value with the highlight state and must not
    // reach the system.
    const UINT exitState = file->GetMenuState(4, MF_BYPOSITION);
    EXPECT_EQ(exitState & MF_HILITE, 0u);
    EXPECT_NE(exitState & MF_GRAYED, 0u);
    EXPECT_EQ(file->Record(4)->flags & MF_END, 0u);

    // Separators get the owner-draw and separator bits; commands keep ids.
    EXPECT_EQ(file->Record(2)->flags, 0x900u);
    EXPECT_EQ(file->Record(2)->commandId, 0u);
    EXPECT_EQ(file->Record(0)->commandId, 101u);
    EXPECT_EQ(file->Record(0)->ownImageMark, -1);

    // The nested popup is an owner-drawn menu of its own, its record's id
    // the popup's handle.
    OwnerDrawMenu* recent = submenu(*file, 3);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(file->Record(3)->commandId, reinterpret_cast<UINT_PTR>(recent->m_hMenu));
    EXPECT_EQ(recent->RecordCount(), 2);
    EXPECT_EQ(text(*recent, 1), "R&&D notes");

    std::u16string found;
    ASSERT_TRUE(menu.GetCommandText(112, found));
    EXPECT_EQ(OwnerMenuItem::ToUtf8(found), "R&&D notes");
    ASSERT_TRUE(menu.GetCommandText(201, found));
    EXPECT_EQ(OwnerMenuItem::ToUtf8(found), "&About");
    EXPECT_FALSE(menu.GetCommandText(999, found));
}

TEST_F(OwnerDrawMenuTest, AMissingTemplateLeavesTheMenuAsItWas)
{
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    HMENU before = menu.m_hMenu;
    EXPECT_FALSE(menu.LoadFromResource(TemplateId + 1));
    EXPECT_EQ(menu.m_hMenu, before);
    EXPECT_TRUE(::IsMenu(before));
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
}

TEST_F(OwnerDrawMenuTest, SubmenusAreRegisteredUntilTheMenuIsDestroyed)
{
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    HMENU file = ::GetSubMenu(menu.m_hMenu, 0);
    HMENU recent = ::GetSubMenu(file, 3);
    HMENU help = ::GetSubMenu(menu.m_hMenu, 1);
    for (HMENU sub : {file, recent, help})
        EXPECT_TRUE(OwnerDrawMenu::IsRegisteredSubmenu(sub));
    EXPECT_FALSE(OwnerDrawMenu::IsRegisteredSubmenu(menu.m_hMenu));
    EXPECT_FALSE(OwnerDrawMenu::IsRegisteredSubmenu(nullptr));

    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.m_hMenu, nullptr);
    EXPECT_EQ(menu.RecordCount(), 0);
    for (HMENU sub : {file, recent, help}) {
        EXPECT_FALSE(OwnerDrawMenu::IsRegisteredSubmenu(sub));
        EXPECT_FALSE(::IsMenu(sub));
        EXPECT_EQ(CMenu::FromHandlePermanent(sub), nullptr);
    }
    // Loading again after a destroy works from scratch.
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    EXPECT_EQ(submenu(menu, 0)->RecordCount(), 5);
}

TEST_F(OwnerDrawMenuTest, ShortcutsLineUpInOneColumn)
{
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    OwnerDrawMenu* file = submenu(menu, 0);
    ASSERT_NE(file, nullptr);

    int widest = 0;
    for (const char* label : {"&Open", "Save &As...", "", "&Recent", "E&xit"})
        widest = std::max(widest, menuTextWidth(std::string(label) + " "));
    for (int i : {0, 1}) {
        const std::string caption = text(*file, i);
        const auto tab = caption.find('\t');
        ASSERT_NE(tab, std::string::npos) << caption;
        const std::string label = caption.substr(0, tab);
        EXPECT_GE(menuTextWidth(label), widest) << caption;
        // Padded just far enough: one blank less falls short.
        ASSERT_EQ(label.back(), ' ') << caption;
        EXPECT_LT(menuTextWidth(label.substr(0, label.size() - 1)), widest) << caption;
    }
    EXPECT_EQ(text(*file, 0).substr(text(*file, 0).find('\t')), "\tCtrl+O");
    EXPECT_EQ(text(*file, 1).substr(text(*file, 1).find('\t')), "\tCtrl+Shift+S");
    // Items without a tab are left alone.
    EXPECT_EQ(text(*file, 4), "E&xit");
}

TEST_F(OwnerDrawMenuTest, MnemonicsAnswerWithThePositionToExecute)
{
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    OwnerDrawMenu* file = submenu(menu, 0);
    OwnerDrawMenu* recent = submenu(*file, 3);
    struct Case {
        OwnerDrawMenu* menu;
        UINT character;
        LRESULT answer;
    };
    const Case cases[] = {
        {file, 'o', answer(0, MNC_EXECUTE)},
        {file, 'O', answer(0, MNC_EXECUTE)},
        {file, 'a', answer(1, MNC_EXECUTE)},
        {file, 'X', answer(4, MNC_EXECUTE)},
        {file, 'r', answer(3, MNC_EXECUTE)},
        {file, 'z', 0},
        // A doubled ampersand before a letter still reads as "&d".
        {recent, 'd', answer(1, MNC_EXECUTE)},
        {recent, 'o', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnerDrawMenu::FindMnemonic(c.character, MF_POPUP, c.menu), c.answer)
            << static_cast<char>(c.character);

    // Only popups answer, and only menus of ours.
    EXPECT_EQ(OwnerDrawMenu::FindMnemonic('o', 0, file), 0);
    EXPECT_EQ(OwnerDrawMenu::FindMnemonic('o', MF_POPUP, nullptr), 0);
    CMenu plain;
    ASSERT_TRUE(plain.CreatePopupMenu());
    plain.AppendMenu(MF_STRING, 1, "&Open");
    EXPECT_EQ(OwnerDrawMenu::FindMnemonic('o', MF_POPUP, &plain), 0);
}

TEST_F(OwnerDrawMenuTest, RecordsFollowTheSystemMenuChangedUnderneath)
{
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    OwnerDrawMenu* file = submenu(menu, 0);
    const OwnerMenuItem* open = file->Record(0);
    const OwnerMenuItem* separator = file->Record(2);
    const OwnerMenuItem* recent = file->Record(3);

    // Someone else removes "Save As" and appends a plain item.
    ASSERT_TRUE(::DeleteMenu(file->m_hMenu, 1, MF_BYPOSITION));
    ASSERT_TRUE(::AppendMenuA(file->m_hMenu, MF_STRING | MF_CHECKED, 150, "&Print"));
    ASSERT_TRUE(::AppendMenuA(file->m_hMenu, MF_SEPARATOR, 0, nullptr));
    ASSERT_NE(file->GetMenuItemCount(), file->RecordCount());

    // The mnemonic search notices and brings the records in step first.
    EXPECT_EQ(OwnerDrawMenu::FindMnemonic('p', MF_POPUP, file), answer(4, MNC_EXECUTE));
    ASSERT_EQ(file->RecordCount(), 6);
    ASSERT_EQ(file->GetMenuItemCount(), 6);
    EXPECT_EQ(file->Record(0), open);
    EXPECT_EQ(file->Record(1), separator);
    EXPECT_EQ(file->Record(2), recent);
    EXPECT_EQ(file->Record(3)->commandId, 103u);

    const OwnerMenuItem* print = file->Record(4);
    EXPECT_EQ(print->commandId, 150u);
    EXPECT_EQ(OwnerMenuItem::ToUtf8(print->text), "&Print");
    const UINT printState = file->GetMenuState(4, MF_BYPOSITION);
    EXPECT_NE(printState & MF_OWNERDRAW, 0u);
    EXPECT_NE(printState & MF_CHECKED, 0u);

    const OwnerMenuItem* added = file->Record(5);
    EXPECT_EQ(added->commandId, 0u);
    EXPECT_TRUE(added->IsSeparator());
    EXPECT_NE(file->GetMenuState(5, MF_BYPOSITION) & MF_OWNERDRAW, 0u);

    // Item data handed to the owner is the record now at that place.
    MEASUREITEMSTRUCT measure {ODT_MENU, 0, 150, 0, 0, reinterpret_cast<ULONG_PTR>(print)};
    file->MeasureItem(&measure);
    EXPECT_GT(measure.itemWidth, 0u);
}

TEST_F(OwnerDrawMenuTest, TheTopMenuMeasuresItemsOfEveryLevelBelowIt)
{
    // A button holding the menu hands every measure request to the menu it
    // owns, whichever popup the item is in.
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    OwnerDrawMenu* recent = submenu(*submenu(menu, 0), 3);
    ASSERT_NE(recent, nullptr);
    MEASUREITEMSTRUCT nested {ODT_MENU, 0, 111, 0, 0, reinterpret_cast<ULONG_PTR>(recent->Record(0))};
    menu.MeasureItem(&nested);
    MEASUREITEMSTRUCT direct {ODT_MENU, 0, 111, 0, 0, reinterpret_cast<ULONG_PTR>(recent->Record(0))};
    recent->MeasureItem(&direct);
    EXPECT_GT(nested.itemWidth, 0u);
    EXPECT_EQ(nested.itemWidth, direct.itemWidth);
    EXPECT_EQ(nested.itemHeight, direct.itemHeight);
}

TEST_F(OwnerDrawMenuTest, AppendingToALoadedMenuKeepsTheBarPlain)
{
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadFromResource(TemplateId));
    ASSERT_TRUE(menu.AppendOwnerItem(u"&Tools", 0, 501));
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    CString caption;
    menu.GetMenuString(0, caption, MF_BYPOSITION);
    EXPECT_EQ(std::string(caption), "&File");
    menu.GetMenuString(1, caption, MF_BYPOSITION);
    EXPECT_EQ(std::string(caption), "&Help");
    EXPECT_NE(menu.GetMenuState(2, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
}

TEST_F(OwnerDrawMenuTest, ReplacingAnItemSwapsItsRecord)
{
    OwnerDrawMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendOwnerItem(u"&One", 0, 1));
    ASSERT_TRUE(menu.AppendOwnerItem(u"&Two", 0, 2));
    ASSERT_TRUE(menu.ReplaceOwnerItem(1, MF_BYPOSITION | MF_OWNERDRAW, 22, "T&wo \xC3\xA9"));
    ASSERT_EQ(menu.RecordCount(), 2);
    EXPECT_EQ(menu.Record(1)->commandId, 22u);
    EXPECT_EQ(menu.Record(1)->text, u"T&wo \u00e9");
    EXPECT_EQ(menu.GetMenuItemID(1), 22u);
    EXPECT_EQ(OwnerDrawMenu::FindMnemonic('w', MF_POPUP, &menu), answer(1, MNC_EXECUTE));
    // A separator appended with id 0 takes the break form when asked.
    ASSERT_TRUE(menu.AppendOwnerItem(u"", MF_BYPOSITION, 0));
    EXPECT_EQ(menu.Record(2)->flags, 0xD00u);
    EXPECT_FALSE(menu.ReplaceOwnerItem(9, MF_BYPOSITION | MF_OWNERDRAW, 5, "x"));
    EXPECT_EQ(menu.RecordCount(), 3);
}

TEST_F(OwnerDrawMenuTest, WideCaptionsSurviveTheTripThroughUtf8)
{
    const std::u16string wide = u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600";
    EXPECT_EQ(OwnerMenuItem::FromUtf8(OwnerMenuItem::ToUtf8(wide)), wide);
    EXPECT_EQ(OwnerMenuItem::ToUtf8(u"\u00e9"), "\xC3\xA9");
    // Bytes that are not UTF-8 still come through one by one.
    EXPECT_EQ(OwnerMenuItem::FromUtf8("a\xFFz\xC3"), std::u16string(u"a\u00ffz\u00c3"));
}

} // namespace
