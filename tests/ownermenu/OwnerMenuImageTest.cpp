// Item images loaded from a bitmap resource into the shared list, with the
// faded and shadow forms the flat look draws.
#include "MenuTestSupport.h"

#include "platform/gdi/PngCodec.h"
#include "platform/kernel/Resources.h"
#include "ui/controls/MenuImages.h"
#include "ui/controls/OwnerDrawMenu.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ownermenu::test;

namespace {

constexpr UINT BitmapId = 9001;
constexpr UINT CutCommand = 401;
constexpr int Left = 6;
constexpr int Top = 3;
constexpr int Width = 160;
constexpr int Height = 22;
const COLORREF Dark = RGB(0x20, 0x20, 0x20);

COLORREF sys(int index)
{
    return GetSysColor(index);
}

// 16 x 15 on the button face with a dark 4 x 4 square at (4,4), as PNG.
const std::vector<std::uint8_t>& artwork()
{
    static const std::vector<std::uint8_t> png = [] {
        const COLORREF face = sys(COLOR_BTNFACE);
        const std::uint32_t facePixel =
            0xFF000000u | (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
        lumo::gdi::Surface surface(16, 15, facePixel);
        for (int y = 4; y < 8; ++y)
            for (int x = 4; x < 8; ++x)
                surface.setPixel(x, y, 0xFF202020u);
        return lumo::gdi::PngCodec::encode(surface, false);
    }();
    return png;
}

class OwnerMenuImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        openDisplay();
        static const lumo::ResourceEntry entries[] = {
            {RT_BITMAP, MAKEINTRESOURCEA(BitmapId), LANG_NEUTRAL, artwork().data(), artwork().size(), 16, 15},
        };
        static const bool registered = (lumo::RegisterResources(nullptr, entries, 1), true);
        (void)registered;
        menu.SetLook(OwnerDrawMenu::Look::Flat);
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(menu.AppendOwnerItem(u"Cu&t\tCtrl+X", 0, CutCommand, static_cast<int>(BitmapId)));
    }

    void draw(Canvas& canvas, UINT state)
    {
        const OwnerMenuItem* record = menu.Record(0);
        DRAWITEMSTRUCT item {ODT_MENU, 0, CutCommand, ODA_DRAWENTIRE, state, nullptr, canvas.dc(),
                             RECT {Left, Top, Left + Width, Top + Height}, reinterpret_cast<ULONG_PTR>(record)};
        menu.DrawItem(&item);
    }

    // Where the flat look puts the image: centred in the 23-pixel bar.
    static int imageX() { return Left + (23 - 16 + 1) / 2; }
    static int imageY() { return Top + (Height - 15 + 1) / 2; }

    OwnerDrawMenu menu;
};

TEST_F(OwnerMenuImageTest, AResourceImageTakesThreeSharedSlotsInTheFlatLook)
{
    const OwnerMenuItem* record = menu.Record(0);
    ASSERT_GE(record->sharedImageIndex, 0);
    const auto slot = static_cast<std::size_t>(record->sharedImageIndex);
    const auto& ids = MenuImages::SharedIds();
    ASSERT_LT(slot + 2, ids.size());
    EXPECT_EQ(ids[slot], CutCommand);
    EXPECT_EQ(ids[slot + 1], CutCommand);
    EXPECT_EQ(ids[slot + 2], CutCommand);

    // A second item of the same command reuses the slots instead of
    // growing the list.
    const int count = ImageList_GetImageCount(MenuImages::Shared());
    ASSERT_TRUE(menu.AppendOwnerItem(u"Cut again", 0, CutCommand, static_cast<int>(BitmapId)));
    EXPECT_EQ(menu.Record(1)->sharedImageIndex, record->sharedImageIndex);
    EXPECT_EQ(ImageList_GetImageCount(MenuImages::Shared()), count);
    // An item without its own icon finds the command's image by id.
    ASSERT_TRUE(menu.AppendOwnerItem(u"Cut too", 0, CutCommand));
    EXPECT_EQ(menu.Record(2)->sharedImageIndex, record->sharedImageIndex);
}

TEST_F(OwnerMenuImageTest, FlatImagesAreFadedAtRestAndLiftedWithAShadowWhenSelected)
{
    const COLORREF faded = OwnerDrawMenu::Lighten(Dark, 0.3);
    {
        Canvas canvas(Left + Width + 4, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0);
        EXPECT_EQ(canvas.at(imageX() + 5, imageY() + 5), faded);
        EXPECT_EQ(canvas.at(imageX() + 1, imageY() + 1), sys(COLOR_BTNFACE));
    }
    {
        Canvas canvas(Left + Width + 4, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, ODS_SELECTED);
        const COLORREF fill = OwnerDrawMenu::Lighten(sys(COLOR_HIGHLIGHT), 0.7);
        // The image one up-left of its place, its shadow one down-right.
        EXPECT_EQ(canvas.at(imageX() + 3, imageY() + 3), Dark);
        EXPECT_EQ(canvas.at(imageX() + 8, imageY() + 8), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(canvas.at(imageX() + 2, imageY() + 2), fill);
        EXPECT_EQ(canvas.at(imageX() + 9, imageY() + 9), fill);
    }
    {
        Canvas canvas(Left + Width + 4, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, ODS_CHECKED);
        // A checked image sits in a framed, lightened box, one up-left.
        EXPECT_EQ(canvas.at(Left + 1, Top + 1), sys(COLOR_HIGHLIGHT));
        EXPECT_EQ(canvas.at(Left + 21, Top + Height - 2), sys(COLOR_HIGHLIGHT));
        EXPECT_EQ(canvas.at(Left + 2, Top + 2), OwnerDrawMenu::Lighten(sys(COLOR_HIGHLIGHT), 0.85));
        EXPECT_EQ(canvas.at(imageX() + 3, imageY() + 3), Dark);
        EXPECT_NE(canvas.at(imageX() + 7, imageY() + 7), Dark);
    }
}

} // namespace
