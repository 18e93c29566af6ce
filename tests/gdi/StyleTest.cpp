// The classic look drawn by the style painter: edges pixel by pixel, the
// focus rectangle, frame controls, and a skin replacing colours.
#include "tests/gdi/GdiTestSupport.h"

#include "platform/gdi/StylePainter.h"
#include "tests/gdi/Snapshot.h"

#include <map>
#include <string>
#include <vector>

using lumo::gdi::StylePainter;
using lumo::gdi::test::Canvas;

namespace {

// Marks pixels that no drawing touched; legend maps '.' and any unlisted letter to it.
constexpr COLORREF kBack = RGB(1, 2, 3);

// Letters for the classic edge colours.
COLORREF legend(char c)
{
    // Each letter stands for the system colour that the classic edge uses for one pixel; pictures
    // in the tests are written with these letters.
    switch (c) {
    case 'L': return GetSysColor(COLOR_3DLIGHT);
    case 'D': return GetSysColor(COLOR_3DDKSHADOW);
    case 'H': return GetSysColor(COLOR_BTNHIGHLIGHT);
    case 'S': return GetSysColor(COLOR_BTNSHADOW);
    case 'F': return GetSysColor(COLOR_BTNFACE);
    default: return kBack;
    }
}

// Only the cells the rows cover are checked, with row index as y and column as x. A failing ASSERT
// returns from this helper, naming the case and position.
void expectPicture(const Canvas& c, const std::vector<std::string>& rows, const char* what)
{
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            ASSERT_EQ(c.at(x, y), legend(rows[y][x])) << what << " at " << x << "," << y;
}

} // namespace

TEST(GdiEdges, EachEdgeKindDrawsItsTwoBordersPixelForPixel)
{
    struct Case {
        const char* name;
        UINT edge;
        UINT flags;
        std::vector<std::string> picture;
    } cases[] = {
        {"raised", EDGE_RAISED, BF_RECT, {"LLLLLD", "LHHHSD", "LH..SD", "LSSSSD", "DDDDDD"}},
        {"sunken", EDGE_SUNKEN, BF_RECT, {"SSSSSH", "SDDDLH", "SD..LH", "SLLLLH", "HHHHHH"}},
        {"etched", EDGE_ETCHED, BF_RECT, {"SSSSSH", "SHHHSH", "SH..SH", "SSSSSH", "HHHHHH"}},
        {"bump", EDGE_BUMP, BF_RECT, {"LLLLLD", "LDDDLD", "LD..LD", "LLLLLD", "DDDDDD"}},
        {"raised middle", EDGE_RAISED, BF_RECT | BF_MIDDLE, {"LLLLLD", "LHHHSD", "LHFFSD", "LSSSSD", "DDDDDD"}},
        {"bottom right only", BDR_RAISEDINNER, BF_BOTTOMRIGHT, {".....S", ".....S", ".....S", ".....S", "SSSSSS"}},
        {"flat", EDGE_SUNKEN, BF_RECT | BF_FLAT, {"SSSSSS", "SFFFFS", "SF..FS", "SFFFFS", "SSSSSS"}},
    };
    // Each case gets a fresh 6×5 canvas with the rectangle covering all of it. In "raised", the
    // outer ring is L on top/left and D on bottom/right, and the inner ring is H and S. The 2×1
    // centre stays background unless BF_MIDDLE fills it with F, and BF_FLAT draws S then F.
    for (const Case& k : cases) {
        Canvas c(6, 5, kBack);
        RECT r{0, 0, 6, 5};
        ASSERT_TRUE(DrawEdge(c.dc(), &r, k.edge, k.flags)) << k.name;
        expectPicture(c, k.picture, k.name);
    }
}

TEST(GdiEdges, AdjustShrinksTheRectangleByWhatWasDrawn)
{
    Canvas c(10, 10, kBack);
    RECT r{1, 1, 9, 9};
    // A sunken edge is two pixels per side, so {1,1,9,9} becomes {3,3,7,7}.
    DrawEdge(c.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 7);
    RECT half{1, 1, 9, 9};
    // A single outer border on left and top moves only those sides, by one pixel; right and bottom
    // stay at 9.
    DrawEdge(c.dc(), &half, BDR_RAISEDOUTER, BF_LEFT | BF_TOP | BF_ADJUST);
    EXPECT_EQ(half.left, 2);
    EXPECT_EQ(half.top, 2);
    EXPECT_EQ(half.right, 9);
    EXPECT_EQ(half.bottom, 9);
    RECT empty{4, 4, 4, 8};
    // Zero width makes DrawEdge report failure.
    EXPECT_FALSE(DrawEdge(c.dc(), &empty, EDGE_RAISED, BF_RECT));
}

TEST(GdiEdges, DrawingHonoursTheWindowOrigin)
{
    Canvas c(8, 7, kBack);
    // With the viewport origin at 2,2, logical (0,0) lands on pixel (2,2), so the 6×5 edge spans
    // pixels 2..7 by 2..6 and (1,1) stays untouched.
    SetViewportOrgEx(c.dc(), 2, 2, nullptr);
    RECT r{0, 0, 6, 5};
    DrawEdge(c.dc(), &r, EDGE_RAISED, BF_RECT);
    EXPECT_EQ(c.at(2, 2), legend('L'));
    EXPECT_EQ(c.at(7, 6), legend('D'));
    EXPECT_EQ(c.at(1, 1), kBack);
}

TEST(GdiFocusRect, DotsEveryOtherBorderPixelAndErasesItselfWhenDrawnTwice)
{
    Canvas c(9, 7, RGB(200, 200, 200));
    const RECT r{1, 1, 8, 6};
    DrawFocusRect(c.dc(), &r);
    // Inverting 200 gives 255 − 200 = 55 per channel.
    const COLORREF inverted = RGB(55, 55, 55);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // The rectangle {1,1,8,6} covers columns 1..7 and rows 1..5. A dot sits where x + y is
            // even, so (1,1) is inverted and (2,1) is not.
            const bool border = x >= 1 && x < 8 && y >= 1 && y < 6 && (x == 1 || x == 7 || y == 1 || y == 5);
            const bool dot = border && (x + y) % 2 == 0;
            ASSERT_EQ(c.at(x, y), dot ? inverted : RGB(200, 200, 200)) << x << "," << y;
        }
    DrawFocusRect(c.dc(), &r);
    // A second draw inverts the same dots back, leaving all 9×7 = 63 pixels grey.
    EXPECT_EQ(c.count(RGB(200, 200, 200)), 63);
}

TEST(GdiFrameControls, CheckBoxShowsTheMarkOnlyWhenChecked)
{
    Canvas plain(13, 13, kBack), checked(13, 13, kBack), disabled(13, 13, kBack);
    RECT r{0, 0, 13, 13};
    DrawFrameControl(plain.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK);
    DrawFrameControl(checked.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    DrawFrameControl(disabled.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    // Sunken frame, white well.
    EXPECT_EQ(plain.at(0, 0), legend('S'));
    EXPECT_EQ(plain.at(12, 12), legend('H'));
    // The well {2,2,11,11} is 9×9 = 81 pixels, all window colour when unchecked.
    EXPECT_EQ(plain.count(GetSysColor(COLOR_WINDOW), {2, 2, 11, 11}), 81);
    const int ink = checked.count(GetSysColor(COLOR_WINDOWTEXT), {2, 2, 11, 11});
    EXPECT_GE(ink, 15);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            // Pixels outside columns and rows 2..10 form the frame, which must not change with the
            // check state.
            if (x < 2 || y < 2 || x > 10 || y > 10) {
                ASSERT_EQ(plain.at(x, y), checked.at(x, y)) << "frame differs at " << x << "," << y;
            }
        }
    // Disabled: grey mark on the face colour.
    EXPECT_EQ(disabled.count(GetSysColor(COLOR_BTNSHADOW), {2, 2, 11, 11}), ink);
    EXPECT_EQ(disabled.count(GetSysColor(COLOR_WINDOW), {2, 2, 11, 11}), 0);
}

TEST(GdiFrameControls, PushedButtonIsSunkenAndRaisedButtonIsRaised)
{
    Canvas up(20, 10, kBack), down(20, 10, kBack);
    RECT r{0, 0, 20, 10};
    DrawFrameControl(up.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawFrameControl(down.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    // Raised: dark shadow at the outer bottom-right corner and highlight on the inner ring at
    // (1,1). Pushed swaps them; the centre shows the face colour.
    EXPECT_EQ(up.at(19, 9), legend('D'));
    EXPECT_EQ(up.at(1, 1), legend('H'));
    EXPECT_EQ(down.at(19, 9), legend('H'));
    EXPECT_EQ(down.at(1, 1), legend('D'));
    EXPECT_EQ(up.at(10, 5), legend('F'));
}

TEST(GdiControlParts, ProgressBlocksGrowWithThePosition)
{
    auto highlightColumns = [](int position, bool smooth) {
        // At 104 pixels wide, a two-pixel frame on each side leaves 100 columns, so in smooth mode
        // the position maps one to one onto highlighted columns. Only row 6, the middle, is
        // sampled.
        Canvas c(104, 12, kBack);
        StylePainter::current().drawProgressBar(*lumo::gdi::DeviceContext::fromHandle(c.dc()), {0, 0, 104, 12},
                                                position, 0, 100, smooth);
        int columns = 0;
        for (int x = 0; x < 104; ++x)
            columns += c.at(x, 6) == GetSysColor(COLOR_HIGHLIGHT);
        EXPECT_EQ(c.at(0, 0), GetSysColor(COLOR_BTNSHADOW)); // thin sunken frame
        EXPECT_EQ(c.at(103, 11), GetSysColor(COLOR_BTNHIGHLIGHT));
        return columns;
    };
    EXPECT_EQ(highlightColumns(0, false), 0);
    EXPECT_EQ(highlightColumns(50, true), 50);   // 100 pixels inside the frame
    EXPECT_EQ(highlightColumns(100, true), 100);
    EXPECT_EQ(highlightColumns(150, true), 100); // clamped
    // Block mode leaves gaps, so position 50 lights fewer than the smooth 50 columns but more than
    // 30.
    const int half = highlightColumns(50, false);
    EXPECT_GT(half, 30);
    EXPECT_LT(half, 50); // gaps between blocks
    EXPECT_GT(highlightColumns(100, false), half);
}

TEST(GdiControlParts, TrackbarThumbAndTooltipStayInTheirRectangles)
{
    Canvas c(30, 30, kBack);
    auto dc = lumo::gdi::DeviceContext::fromHandle(c.dc());
    // The thumb rectangle is 11×21 pixels. Its top row is filled, and its point narrows towards
    // the bottom.
    StylePainter::current().drawTrackbarThumb(*dc, {5, 5, 16, 26}, true, false, false);
    EXPECT_EQ(c.count(kBack, {5, 5, 16, 6}), 0);           // the top row is drawn
    EXPECT_EQ(c.at(5, 25), kBack);                          // the point leaves the corners
    EXPECT_NE(c.at(10, 24), kBack);                         // but reaches down the middle
    // Every pixel outside {5,5,16,26} must keep the background colour.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (x < 5 || x >= 16 || y < 5 || y >= 26) {
                ASSERT_EQ(c.at(x, y), kBack) << x << "," << y;
            }
    Canvas tip(20, 10, kBack);
    StylePainter::current().drawTooltipFrame(*lumo::gdi::DeviceContext::fromHandle(tip.dc()), {0, 0, 20, 10});
    // The tooltip has an info-text border at the corner and an info-background fill inside.
    EXPECT_EQ(tip.at(0, 0), GetSysColor(COLOR_INFOTEXT));
    EXPECT_EQ(tip.at(10, 5), GetSysColor(COLOR_INFOBK));
}

TEST(GdiCaption, ButtonsSitAtTheRightWithTheCloseButtonApart)
{
    StylePainter& painter = StylePainter::current();
    using B = StylePainter::CaptionButton;
    // The mask has one bit per CaptionButton value; Help is left out.
    const unsigned all = (1u << unsigned(B::Close)) | (1u << unsigned(B::Minimize)) | (1u << unsigned(B::Maximize));
    const RECT caption{0, 0, 200, 19};
    const RECT close = painter.captionButtonRect(caption, B::Close, all);
    const RECT max = painter.captionButtonRect(caption, B::Maximize, all);
    const RECT min = painter.captionButtonRect(caption, B::Minimize, all);
    const int w = GetSystemMetrics(SM_CXSIZE) - 2;
    // In a 200-pixel caption, Close ends 2 pixels from the right and is SM_CXSIZE − 2 wide.
    // Maximize ends 2 pixels before it, and Minimize touches Maximize.
    EXPECT_EQ(close.right, 198);
    EXPECT_EQ(close.right - close.left, w);
    EXPECT_EQ(max.right, close.left - 2);
    EXPECT_EQ(min.right, max.left);
    EXPECT_EQ(close.bottom - close.top, GetSystemMetrics(SM_CYSIZE) - 4);
    // A button missing from the mask gets an empty rectangle.
    const RECT none = painter.captionButtonRect(caption, B::Help, all);
    EXPECT_TRUE(IsRectEmpty(&none));
}

TEST(GdiMenuItems, SelectedItemsUseTheHighlightColours)
{
    Canvas c(120, 19, kBack);
    auto dc = lumo::gdi::DeviceContext::fromHandle(c.dc());
    StylePainter::MenuItemState st;
    st.selected = true;
    StylePainter::current().drawMenuItem(*dc, {0, 0, 120, 19}, "&Convert", st);
    EXPECT_EQ(c.at(1, 1), GetSysColor(COLOR_HIGHLIGHT));
    // The caption is drawn in the highlight text colour (white, antialiased).
    int bright = 0;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 120; ++x)
            bright += GetRValue(c.at(x, y)) > 160;
    EXPECT_GT(bright, 20);
    EXPECT_GT(c.count(GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
    // A selected item fills its whole rectangle, leaving no background.
    EXPECT_EQ(c.count(kBack), 0);
    Canvas sep(120, 9, kBack);
    st = {};
    st.separator = true;
    StylePainter::current().drawMenuItem(*lumo::gdi::DeviceContext::fromHandle(sep.dc()), {0, 0, 120, 9}, "", st);
    // In a 9-pixel separator, the shadow line is at y = 3 and the highlight at y = 4.
    EXPECT_EQ(sep.at(60, 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(sep.at(60, 4), GetSysColor(COLOR_BTNHIGHLIGHT));
}

namespace {

// A skin that only changes colours.
class GreenSkin : public StylePainter {
public:
    COLORREF color(int index) const override
    {
        // Only the button shadow changes; every other index falls back to the classic colour.
        return index == COLOR_BTNSHADOW ? RGB(0, 128, 0) : StylePainter::color(index);
    }
};

} // namespace

TEST(GdiSkin, ReplacingThePainterChangesEveryEdge)
{
    StylePainter::setCurrent(std::make_shared<GreenSkin>());
    Canvas c(6, 5, kBack);
    RECT r{0, 0, 6, 5};
    DrawEdge(c.dc(), &r, EDGE_SUNKEN, BF_RECT);
    // The outer top-left pixel of a sunken edge is 'S', the button shadow, so it shows the skin's
    // green.
    EXPECT_EQ(c.at(0, 0), RGB(0, 128, 0));
    // The skin is removed before the test ends, since later tests draw through
    // StylePainter::current(); the second canvas checks that the classic colour is back.
    StylePainter::setCurrent(nullptr);
    Canvas classic(6, 5, kBack);
    DrawEdge(classic.dc(), &r, EDGE_SUNKEN, BF_RECT);
    EXPECT_EQ(classic.at(0, 0), GetSysColor(COLOR_BTNSHADOW));
}

TEST(GdiSnapshots, ClassicLookMatchesTheGoldenImage)
{
    // One picture of every part, so that a change of the look shows up here
    // and is rebaselined in one place.
    Canvas c(320, 150, GetSysColor(COLOR_BTNFACE));
    auto dc = lumo::gdi::DeviceContext::fromHandle(c.dc());
    StylePainter& p = StylePainter::current();
    using B = StylePainter::CaptionButton;
    // The caption shows only the Close and Minimize buttons.
    p.drawCaption(*dc, {0, 0, 320, 19}, "Lumo Video Converter", nullptr, true,
                  (1u << unsigned(B::Close)) | (1u << unsigned(B::Minimize)));
    StylePainter::ButtonState st;
    p.drawPushButton(*dc, {4, 24, 79, 47}, st);
    st.isDefault = true;
    p.drawPushButton(*dc, {84, 24, 159, 47}, st);
    st = {};
    st.pushed = true;
    p.drawPushButton(*dc, {164, 24, 239, 47}, st);
    st = {};
    st.flat = true;
    st.hot = true;
    p.drawPushButton(*dc, {244, 24, 316, 47}, st);
    p.drawCheckBox(*dc, {4, 54, 17, 67}, 1, false, false);
    p.drawCheckBox(*dc, {24, 54, 37, 67}, 0, false, true);
    p.drawRadioButton(*dc, {44, 54, 56, 66}, true, false, false);
    p.drawScrollArrow(*dc, {64, 52, 80, 68}, StylePainter::Arrow::Down, false, false);
    p.drawScrollArrow(*dc, {84, 52, 100, 68}, StylePainter::Arrow::Up, true, false);
    p.drawScrollTrack(*dc, {104, 52, 164, 68}, false);
    p.drawScrollThumb(*dc, {120, 52, 140, 68});
    p.drawHeaderItem(*dc, {170, 52, 240, 70}, false);
    p.drawProgressBar(*dc, {244, 54, 316, 68}, 60, 0, 100, false);
    StylePainter::MenuItemState ms;
    p.drawMenuItem(*dc, {4, 76, 160, 95}, "&Open...\tCtrl+O", ms);
    ms.selected = true;
    p.drawMenuItem(*dc, {4, 95, 160, 114}, "&Convert", ms);
    ms = {};
    ms.disabled = true;
    p.drawMenuItem(*dc, {4, 114, 160, 133}, "Disabled", ms);
    p.drawTrackbarChannel(*dc, {170, 90, 310, 94});
    p.drawTrackbarThumb(*dc, {230, 82, 241, 103}, true, false, false);
    p.drawTooltipFrame(*dc, {170, 112, 310, 130});
    RECT focus{4, 136, 100, 148};
    DrawFocusRect(c.dc(), &focus);
    // The result names the golden file and, on failure, the temp path of the actual image.
    const auto result = lumo::gdi::test::compareWithGolden("classic-look", c.surface());
    EXPECT_TRUE(result.ok) << result.message;
}
