// Measuring and drawing items into a memory context, in both looks: the
// pixels the layout fixes (bar, selection, check glyph, embossed images,
// where the text starts and ends).
#include "MenuTestSupport.h"

#include "ui/controls/MenuImages.h"
#include "ui/controls/OwnerDrawMenu.h"

#include <gtest/gtest.h>

using namespace ownermenu::test;
using Look = OwnerDrawMenu::Look;

namespace {

// The item rectangle is placed at (10,4) and is 200 x 20, with canvas on every side of it, so the
// tests can check that pixels just outside the rectangle stay untouched.
constexpr int Left = 10;
constexpr int Top = 4;
constexpr int Width = 200;
constexpr int Height = 20;
// Command of the third item; its image is registered in the shared list under this id.
constexpr int ImageCommand = 301;

// Expected colours come from the current system colours rather than from fixed values, so the
// tests hold under any colour scheme.
COLORREF sys(int index)
{
    return GetSysColor(index);
}

// A popup of owner-drawn items: a command with a shortcut, a separator, a
// command with an image in the shared list.
class OwnerMenuDrawTest : public ::testing::Test {
protected:
    // The image is registered before the items are appended, so that the third item (command 301,
    // no icon of its own) can find its slot by command id when it is created.
    void SetUp() override
    {
        openDisplay();
        registerImage();
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(menu.AppendOwnerItem(u"HHH\tMM", 0, 101));
        // Empty text with command 0 is the separator: it measures to width 0 and draws as an
        // etched line.
        ASSERT_TRUE(menu.AppendOwnerItem(u"", 0, 0));
        ASSERT_TRUE(menu.AppendOwnerItem(u"HHH", 0, ImageCommand));
    }

    // A dark 4 x 4 square at (4,4) on the button face, which is the mask.
    static void registerImage()
    {
        // The shared image store lives across fixtures in the process, so the image is registered
        // only on the first SetUp; later runs find its slot already taken.
        if (MenuImages::SlotOf(ImageCommand) >= 0)
            return;
        HIMAGELIST list = ImageList_Create(OwnerDrawMenu::iconX, OwnerDrawMenu::iconY, ILC_COLOR24 | ILC_MASK, 1, 1);
        // The whole icon is filled with the button face, and that same colour is given as the mask
        // colour below, so only the dark square stays opaque.
        Canvas image(OwnerDrawMenu::iconX, OwnerDrawMenu::iconY, sys(COLOR_BTNFACE));
        RECT square {4, 4, 8, 8};
        HBRUSH dark = CreateSolidBrush(RGB(0x20, 0x20, 0x20));
        FillRect(image.dc(), &square, dark);
        DeleteObject(dark);
        // The canvas pixels are blitted into a standalone 32-bit bitmap, which is selected out and
        // its DC deleted before the bitmap is handed to the image list.
        HBITMAP bitmap = CreateBitmap(OwnerDrawMenu::iconX, OwnerDrawMenu::iconY, 1, 32, nullptr);
        HDC copy = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, OwnerDrawMenu::iconX, OwnerDrawMenu::iconY, image.dc(), 0, 0, SRCCOPY);
        SelectObject(copy, old);
        DeleteDC(copy);
        // Index 0 is expected because the list was created empty.
        ASSERT_EQ(ImageList_AddMasked(list, bitmap, sys(COLOR_BTNFACE)), 0);
        DeleteObject(bitmap);
        // The list is destroyed right after registering, yet the draw tests still find the dark
        // square, so the shared store keeps its own copy of the image.
        ASSERT_GE(MenuImages::Register(ImageCommand, list, 0, false), 0);
        ImageList_Destroy(list);
    }

    // Draws item `index` in a fresh canvas of the given background.
    void draw(Canvas& canvas, int index, UINT state)
    {
        // The record's own address goes in as item data; DrawItem and MeasureItem use it to
        // recognise their own items, and the measure test shows that foreign data is ignored.
        const OwnerMenuItem* record = menu.Record(index);
        // With the constants above the item rectangle is (10,4)-(210,24), drawn whole with the
        // state flags the caller gives.
        DRAWITEMSTRUCT item {ODT_MENU, 0, static_cast<UINT>(record->commandId), ODA_DRAWENTIRE, state,
                             nullptr, canvas.dc(), RECT {Left, Top, Left + Width, Top + Height},
                             reinterpret_cast<ULONG_PTR>(record)};
        menu.DrawItem(&item);
    }

    OwnerDrawMenu menu;
};

// A strip across the item's height minus a 2-pixel margin at top and bottom (y 6 to 22), spanning
// x0 to x1; used to look for text pixels.
RECT row(int x0, int x1)
{
    return RECT {x0, Top + 2, x1, Top + Height - 2};
}

TEST_F(OwnerMenuDrawTest, MeasuresPadsAndSeparatorsPerLook)
{
    // Item heights never drop below the system menu-bar height, and separators never drop below
    // half of it.
    const int barHeight = GetSystemMetrics(SM_CYMENU);
    const int textWidth = menuTextWidth("HHH\tMM");
    struct Case {
        Look look;
        int pad;
        int extraWidth;
    };
    // Classic adds 2 * 16 + 1 = 33 to the text width and pads the 15-pixel image height by 4 (19);
    // flat adds 16 + 7 + 8 = 31 and pads by 7 (22).
    for (const Case& c : {Case {Look::Classic, 4, 2 * 16 + 1}, Case {Look::Flat, 7, 16 + 7 + 8}}) {
        menu.SetLook(c.look);
        MEASUREITEMSTRUCT item {ODT_MENU, 0, 101, 0, 0, reinterpret_cast<ULONG_PTR>(menu.Record(0))};
        menu.MeasureItem(&item);
        // The pad is streamed so that a failure shows which look it came from.
        EXPECT_EQ(static_cast<int>(item.itemWidth), textWidth + c.extraWidth) << c.pad;
        EXPECT_EQ(static_cast<int>(item.itemHeight), std::max(15 + c.pad, barHeight)) << c.pad;

        MEASUREITEMSTRUCT separator {ODT_MENU, 0, 0, 0, 0, reinterpret_cast<ULONG_PTR>(menu.Record(1))};
        menu.MeasureItem(&separator);
        EXPECT_EQ(separator.itemWidth, 0u);
        // Separators take half the padded height, truncated: classic max(19 / 2 = 9, bar / 2),
        // flat max(22 / 2 = 11, bar / 2).
        EXPECT_EQ(static_cast<int>(separator.itemHeight), std::max((15 + c.pad) / 2, barHeight / 2)) << c.pad;
    }
    // Item data that is not one of the menu's records is not touched.
    OwnerMenuItem stranger;
    // Width and height are preset to 7, so unchanged values prove that MeasureItem returned
    // without writing.
    MEASUREITEMSTRUCT foreign {ODT_MENU, 0, 101, 7, 7, reinterpret_cast<ULONG_PTR>(&stranger)};
    menu.MeasureItem(&foreign);
    EXPECT_EQ(foreign.itemWidth, 7u);
    EXPECT_EQ(foreign.itemHeight, 7u);
}

TEST_F(OwnerMenuDrawTest, ClassicSelectionLeavesTheImageColumnForChecks)
{
    menu.SetLook(Look::Classic);
    const COLORREF menuColour = sys(COLOR_MENU);
    const COLORREF highlight = sys(COLOR_HIGHLIGHT);
    {
        // The canvas starts in an odd colour so that pixels the item leaves alone can be told
        // apart from the menu's own colours.
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, 0);
        // Unselected, the classic look fills the whole rectangle, corner to corner, with the menu
        // colour.
        EXPECT_EQ(canvas.at(Left, Top), menuColour);
        EXPECT_EQ(canvas.at(Left + Width - 1, Top + Height - 1), menuColour);
        EXPECT_EQ(canvas.at(Left - 1, Top), RGB(1, 2, 3));
    }
    {
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, ODS_SELECTED);
        // Checked one row below the top edge.
        EXPECT_EQ(canvas.at(Left, Top + 1), highlight);
        // Selected text is in the highlight-text colour.
        EXPECT_TRUE(canvas.anyOf(row(Left + 25, Left + 60), sys(COLOR_HIGHLIGHTTEXT)));
    }
    {
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, ODS_SELECTED | ODS_CHECKED);
        // When checked, the selection starts only after the 16-pixel image column plus 4: x = Left
        // + 20 keeps the menu colour and Left + 21 is highlighted, so the check box is not
        // covered.
        EXPECT_EQ(canvas.at(Left + 16 + 4, Top + Height - 1), menuColour);
        EXPECT_EQ(canvas.at(Left + 16 + 5, Top + Height - 1), highlight);
    }
}

TEST_F(OwnerMenuDrawTest, CheckGlyphIsSevenStrokesOfThreePixels)
{
    // Column i of the tick is inked in rows starts[i] to starts[i] + 2; the strokes fall for three
    // columns and then rise for four.
    static constexpr int starts[] = {2, 3, 4, 3, 2, 1, 0};
    const COLORREF ink = sys(COLOR_MENUTEXT);
    struct Case {
        Look look;
        int glyphX;
        int glyphY;
    };
    // Classic: box at (left + 1, top + dy + 2), glyph 4 further in; flat:
    // a 16 x 16 box centred in the 23-pixel bar, glyph at (+5, +4).
    const int dy = std::max(0, (Height - 15 - 4) / 2);
    // With Height 20, dy = max(0, 1 / 2) = 0, so the classic glyph is at (Left + 5, Top + 6);
    // flatX = Left + 4 and flatY = Top + 2, so the flat glyph is at (Left + 9, Top + 6).
    const int flatX = Left + (23 - 16 + 1) / 2, flatY = Top + (Height - 16 + 1) / 2;
    for (const Case& c : {Case {Look::Classic, Left + 1 + 4, Top + dy + 2 + 4}, Case {Look::Flat, flatX + 5, flatY + 4}}) {
        menu.SetLook(c.look);
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, ODS_CHECKED);
        // Rows -1 and 7 fall outside every stroke, so the check also proves that nothing is inked
        // above or below the tick.
        for (int i = 0; i < 7; ++i)
            for (int y = -1; y < 8; ++y) {
                const bool stroke = y >= starts[i] && y < starts[i] + 3;
                EXPECT_EQ(canvas.at(c.glyphX + i, c.glyphY + y) == ink, stroke)
                    << "column " << i << " row " << y << " look " << static_cast<int>(c.look);
            }
        // Column 7 of the tick stays empty, so the glyph is exactly seven columns wide.
        EXPECT_NE(canvas.at(c.glyphX + 7, c.glyphY + 1), ink);
        if (c.look == Look::Flat) {
            // The flat check box has a highlight frame at its corners (0,0) and (15,15) and is
            // filled inside with the highlight lightened by 0.85.
            EXPECT_EQ(canvas.at(flatX, flatY), sys(COLOR_HIGHLIGHT));
            EXPECT_EQ(canvas.at(flatX + 15, flatY + 15), sys(COLOR_HIGHLIGHT));
            EXPECT_EQ(canvas.at(flatX + 1, flatY + 1), OwnerDrawMenu::Lighten(sys(COLOR_HIGHLIGHT), 0.85));
        } else {
            // Unselected, the box sits on the lightened menu colour.
            EXPECT_EQ(canvas.at(Left + 3, Top + dy + 14), OwnerDrawMenu::Lighten(sys(COLOR_MENU), 0.6));
        }
    }
}

TEST_F(OwnerMenuDrawTest, FlatBarSelectionAndDisabledItems)
{
    menu.SetLook(Look::Flat);
    // In the flat look, a 23-pixel bar in the button face runs down the left, and the rest of the
    // row is window colour.
    const COLORREF bar = sys(COLOR_BTNFACE);
    const COLORREF back = sys(COLOR_WINDOW);
    // A flat selection is a highlight frame filled with the highlight lightened by 0.7.
    const COLORREF fillColour = OwnerDrawMenu::Lighten(sys(COLOR_HIGHLIGHT), 0.7);
    const int mid = Top + Height / 2;
    {
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, 0);
        EXPECT_EQ(canvas.at(Left, mid), bar);
        // The bar covers x = Left to Left + 22, and the window colour begins at Left + 23.
        EXPECT_EQ(canvas.at(Left + 22, mid), bar);
        EXPECT_EQ(canvas.at(Left + 23, mid), back);
        EXPECT_EQ(canvas.at(Left + Width - 1, mid), back);
        EXPECT_EQ(canvas.at(Left - 1, mid), RGB(1, 2, 3));
    }
    {
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, ODS_SELECTED);
        EXPECT_EQ(canvas.at(Left, Top), sys(COLOR_HIGHLIGHT));
        EXPECT_EQ(canvas.at(Left + Width - 1, Top + Height - 1), sys(COLOR_HIGHLIGHT));
        EXPECT_EQ(canvas.at(Left + 1, Top + 1), fillColour);
        // The fill also covers the bar area (Left + 12), so the selection spans the whole row.
        EXPECT_EQ(canvas.at(Left + 12, mid), fillColour);
    }
    {
        // A disabled item is never drawn selected here.
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, ODS_SELECTED | ODS_GRAYED);
        // Grayed and selected draws exactly as unselected: bar at the corner, window colour at the
        // right.
        EXPECT_EQ(canvas.at(Left, Top), bar);
        EXPECT_EQ(canvas.at(Left + Width - 1, Top + 1), back);
        // Flat text starts at Left + 31, which is the bar width plus 8.
        EXPECT_TRUE(canvas.anyOf(row(Left + 31, Left + 60), sys(COLOR_GRAYTEXT)));
    }
    {
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        // The flat separator leaves the bar alone and starts its line at Left + 30; the line sits
        // at Top + 10, shadow over highlight, with plain window colour above it.
        draw(canvas, 1, 0);
        const int line = Top + Height / 2;
        EXPECT_EQ(canvas.at(Left + 5, line), bar);
        EXPECT_EQ(canvas.at(Left + 29, line), back);
        EXPECT_EQ(canvas.at(Left + 30, line), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(canvas.at(Left + 30, line + 1), sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(canvas.at(Left + 30, line - 1), back);
    }
}

TEST_F(OwnerMenuDrawTest, ClassicSeparatorIsAnEtchedLineAcrossTheLowerHalf)
{
    menu.SetLook(Look::Classic);
    Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
    draw(canvas, 1, 0);
    const int line = Top + Height / 2;
    // The classic separator runs from the very left edge at Top + Height / 2; the row above it and
    // the top row keep the menu colour.
    EXPECT_EQ(canvas.at(Left, line), sys(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.at(Left, line + 1), sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.at(Left, line - 1), sys(COLOR_MENU));
    EXPECT_EQ(canvas.at(Left + Width - 1, Top), sys(COLOR_MENU));
}

TEST_F(OwnerMenuDrawTest, TextStartsAfterTheImageColumnAndShortcutsEndBeforeTheMargin)
{
    struct Case {
        Look look;
        int textLeft;
        COLORREF back;
    };
    // The text starts at the image column plus a gap: classic Left + 16 + 9 = Left + 25, flat Left
    // + 23 + 8 = Left + 31.
    for (const Case& c : {Case {Look::Classic, Left + 16 + 9, sys(COLOR_MENU)},
                          Case {Look::Flat, Left + 23 + 8, sys(COLOR_WINDOW)}}) {
        menu.SetLook(c.look);
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, 0);
        const int look = static_cast<int>(c.look);
        // "HHH" begins with a vertical stroke at the text's left edge.
        EXPECT_FALSE(canvas.anyOtherThan(row(c.textLeft - 3, c.textLeft), c.back)) << look;
        EXPECT_TRUE(canvas.anyOtherThan(row(c.textLeft, c.textLeft + 3), c.back)) << look;
        // The shortcut is right-aligned 16 pixels short of the right edge.
        const int right = Left + Width - 16;
        // With right = Left + 184, nothing is drawn from there to the last column, while the four
        // pixels just before it hold the end of "MM".
        EXPECT_FALSE(canvas.anyOtherThan(row(right, Left + Width - 1), c.back)) << look;
        EXPECT_TRUE(canvas.anyOtherThan(row(right - 4, right), c.back)) << look;
    }
}

TEST_F(OwnerMenuDrawTest, DisabledClassicTextIsEngravedAndSelectedDisabledTextVanishes)
{
    menu.SetLook(Look::Classic);
    {
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, ODS_GRAYED);
        // Engraved text is drawn in gray, with a highlight copy one pixel to the right (the strip
        // shifted by one), and never in the normal text colour.
        EXPECT_TRUE(canvas.anyOf(row(Left + 25, Left + 60), sys(COLOR_GRAYTEXT)));
        EXPECT_TRUE(canvas.anyOf(row(Left + 26, Left + 61), sys(COLOR_BTNHIGHLIGHT)));
        EXPECT_FALSE(canvas.anyOf(row(Left + 25, Left + 60), sys(COLOR_MENUTEXT)));
    }
    {
        // Disabled items may be selected in this look; the text then takes
        // the background colour.
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 0, ODS_GRAYED | ODS_SELECTED);
        EXPECT_EQ(canvas.at(Left + 1, Top + 1), sys(COLOR_HIGHLIGHT));
        // The row itself is highlighted here, so finding menu-colour pixels in the text strip
        // means that the text was drawn in that colour.
        EXPECT_TRUE(canvas.anyOf(row(Left + 25, Left + 60), sys(COLOR_MENU)));
    }
}

TEST_F(OwnerMenuDrawTest, DisabledImagesAreEmbossedInBothLooks)
{
    // Record 2 is the item of ImageCommand, which has no icon of its own.
    const OwnerMenuItem* record = menu.Record(2);
    ASSERT_EQ(record->sharedImageIndex, MenuImages::SlotOf(ImageCommand));
    ASSERT_GE(record->sharedImageIndex, 0);
    struct Case {
        Look look;
        int imageX;
        int imageY;
        COLORREF background;
    };
    const int dy = std::max(0, (Height - 15 - 4) / 2);
    // Classic images are at (Left + 2, Top + dy + 2) with dy = 0; flat images are centred in the
    // bar at (Left + 4, Top + 3), using the image height 15 instead of the check box's 16.
    for (const Case& c : {Case {Look::Classic, Left + 2, Top + dy + 2, sys(COLOR_MENU)},
                          Case {Look::Flat, Left + (23 - 16 + 1) / 2, Top + (Height - 15 + 1) / 2, sys(COLOR_BTNFACE)}}) {
        menu.SetLook(c.look);
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 2, ODS_GRAYED);
        // Every pixel of the 16 x 15 image cell is checked. The shape is drawn in shadow, a copy
        // one pixel down-right is drawn in highlight where the shape does not cover it, and the
        // rest keeps the background. ASSERT stops at the first mismatch.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool shape = x >= 4 && x < 8 && y >= 4 && y < 8;
                const bool below = x >= 5 && x < 9 && y >= 5 && y < 9;
                const COLORREF want = shape ? sys(COLOR_BTNSHADOW) : below ? sys(COLOR_BTNHIGHLIGHT) : c.background;
                ASSERT_EQ(canvas.at(c.imageX + x, c.imageY + y), want)
                    << x << "," << y << " look " << static_cast<int>(c.look);
            }
    }
}

TEST_F(OwnerMenuDrawTest, ClassicImagesGetRaisedOrSunkenFrames)
{
    menu.SetLook(Look::Classic);
    const int dy = std::max(0, (Height - 15 - 4) / 2);
    // With dy = 0 the frame spans (Left, Top) to (Left + 19, Top + 18), which is 3 pixels wider
    // and taller than the image.
    const int frameLeft = Left, frameTop = Top + dy, frameRight = Left + 16 + 3, frameBottom = Top + dy + 15 + 3;
    {
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 2, ODS_SELECTED);
        // Selected images get a raised frame: highlight on the left, shadow on the right and
        // bottom.
        EXPECT_EQ(canvas.at(frameLeft, frameTop + 5), sys(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(canvas.at(frameRight, frameTop + 5), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(canvas.at(frameLeft + 5, frameBottom), sys(COLOR_BTNSHADOW));
        // The image itself, at (left + 2, top + dy + 2).
        EXPECT_EQ(canvas.at(Left + 2 + 5, Top + dy + 2 + 5), RGB(0x20, 0x20, 0x20));
        // The selection highlight starts at Left + 21, past the image frame.
        EXPECT_EQ(canvas.at(Left + 16 + 5, Top + 1), sys(COLOR_HIGHLIGHT));
    }
    {
        Canvas canvas(Left + Width + 10, Top + Height + 4, RGB(1, 2, 3));
        draw(canvas, 2, ODS_CHECKED);
        // Checked images get a sunken frame: the same edges with the colours swapped.
        EXPECT_EQ(canvas.at(frameLeft, frameTop + 5), sys(COLOR_BTNSHADOW));
        EXPECT_EQ(canvas.at(frameRight, frameTop + 5), sys(COLOR_BTNHIGHLIGHT));
        // The image's transparent pixels show the menu colour lightened by 0.6 behind a checked
        // image.
        EXPECT_EQ(canvas.at(Left + 2 + 1, Top + dy + 2 + 1), OwnerDrawMenu::Lighten(sys(COLOR_MENU), 0.6));
    }
}

} // namespace
