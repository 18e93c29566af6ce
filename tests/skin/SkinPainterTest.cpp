/*
 * Checks SkinPainter by drawing into off-screen Canvas bitmaps and reading the pixels back. The
 * painter is built from a dialog scheme and a menu scheme whose colours are all distinct
 * constants, so a read pixel shows which role painted it. Parts the skin leaves out are compared
 * pixel for pixel with a default gdi::StylePainter. Every Canvas is pre-filled with Untouched, so
 * pixels the painter did not touch stand out. The suite opens a headless display once before its
 * tests, and Canvas takes its device context from the screen.
 */
#include "skin/SkinPainter.h"

#include "platform/display/Headless.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace lumo::skin {
namespace {

// Fill colour of a fresh Canvas; it equals none of the scheme colours below, so a pixel still
// holding it was never painted.
constexpr COLORREF Untouched = RGB(255, 0, 255);

// A screen-compatible bitmap of known size, filled with a colour no
// painter uses, so what was not drawn shows.
class Canvas {
public:
    // Only the screen's format is needed, so the screen DC is released as soon as the memory DC
    // and bitmap exist. The brush is deleted right after FillRect, because FillRect does not keep
    // it.
    Canvas(int width, int height) : width_(width), height_(height)
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        // The DC's original bitmap is kept so the destructor can select it back; a bitmap still
        // selected into a DC cannot be deleted.
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH brush = CreateSolidBrush(Untouched);
        RECT all {0, 0, width, height};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    // Order matters: restore the original object first, then delete our bitmap, then the DC.
    ~Canvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    gdi::DeviceContext& context() { return *gdi::DeviceContext::fromHandle(dc_); }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    RECT rect() const { return {0, 0, width_, height_}; }
    // Stops at the first differing pixel and walks only this canvas's size, so other must be at
    // least as large.
    bool samePixels(const Canvas& other) const
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) != other.at(x, y))
                    return false;
        return true;
    }
    // r is half-open, as GDI rectangles are: right and bottom are excluded.
    int count(COLORREF c, const RECT& r) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += at(x, y) == c;
        return n;
    }
    // Pixels nearer to `c` than to any of `others`: smoothed text counts
    // by the colour it leans to.
    int nearest(COLORREF c, std::initializer_list<COLORREF> others) const
    {
        // Squared RGB distance, with no root, since it is only compared. For example, MenuText
        // (20,20,20) to MenuFace (245,246,247) is 225²+226²+227² = 153230.
        auto distance = [](COLORREF a, COLORREF b) {
            const int r = GetRValue(a) - GetRValue(b), g = GetGValue(a) - GetGValue(b), l = GetBValue(a) - GetBValue(b);
            return r * r + g * g + l * l;
        };
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const COLORREF p = at(x, y);
                // A pixel counts only if it is strictly nearer to c than to every colour in
                // others, so ties count for neither. The whole canvas is scanned, not a rect. For
                // example, anti-aliased grey (60,60,60) is 4800 from MenuText and 10800 from
                // SelectionText, so it counts as MenuText.
                n += std::all_of(others.begin(), others.end(),
                                 [&](COLORREF o) { return distance(p, c) < distance(p, o); });
            }
        return n;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

namespace colors {
// Each role gets its own value, so a test can tell from one pixel which role drew it.
constexpr COLORREF Face = RGB(200, 210, 220);
constexpr COLORREF Frame = RGB(0, 0, 200);
constexpr COLORREF FrameInactive = RGB(100, 100, 150);
constexpr COLORREF Edge = RGB(0, 0, 50);
constexpr COLORREF CaptionFrom = RGB(0, 50, 150);
constexpr COLORREF CaptionTo = RGB(100, 150, 250);
constexpr COLORREF InactiveFrom = RGB(90, 90, 90);
constexpr COLORREF InactiveTo = RGB(160, 160, 160);
constexpr COLORREF Accent = RGB(250, 120, 0);
constexpr COLORREF CaptionButton = RGB(30, 110, 210);
constexpr COLORREF CaptionClose = RGB(210, 100, 10);
constexpr COLORREF ButtonFrom = RGB(250, 250, 250);
constexpr COLORREF ButtonTo = RGB(150, 170, 190);
constexpr COLORREF ButtonBorder = RGB(90, 100, 110);
constexpr COLORREF ButtonDefault = RGB(240, 120, 0);
constexpr COLORREF MenuFace = RGB(245, 246, 247);
constexpr COLORREF MenuText = RGB(20, 20, 20);
constexpr COLORREF Selection = RGB(253, 227, 196);
constexpr COLORREF SelectionBorder = RGB(245, 124, 0);
constexpr COLORREF SelectionText = RGB(120, 0, 0);
constexpr COLORREF Separator = RGB(180, 190, 200);
} // namespace colors

// Sets no Text, Highlight or Light, so those roles must fall back or be derived by the painter.
SkinScheme dialogScheme()
{
    SkinScheme s("Dialog");
    s.setColor(SkinColor::Face, colors::Face);
    s.setColor(SkinColor::Frame, colors::Frame);
    s.setColor(SkinColor::FrameInactive, colors::FrameInactive);
    s.setColor(SkinColor::FrameEdge, colors::Edge);
    s.setColor(SkinColor::CaptionFrom, colors::CaptionFrom);
    s.setColor(SkinColor::CaptionTo, colors::CaptionTo);
    s.setColor(SkinColor::CaptionInactiveFrom, colors::InactiveFrom);
    s.setColor(SkinColor::CaptionInactiveTo, colors::InactiveTo);
    s.setColor(SkinColor::CaptionAccent, colors::Accent);
    s.setColor(SkinColor::CaptionButton, colors::CaptionButton);
    s.setColor(SkinColor::CaptionClose, colors::CaptionClose);
    s.setColor(SkinColor::ButtonFrom, colors::ButtonFrom);
    s.setColor(SkinColor::ButtonTo, colors::ButtonTo);
    s.setColor(SkinColor::ButtonBorder, colors::ButtonBorder);
    s.setColor(SkinColor::ButtonDefault, colors::ButtonDefault);
    return s;
}

// Feeds COLOR_MENU and COLOR_MENUTEXT, separately from the dialog scheme.
SkinScheme menuScheme()
{
    SkinScheme s("Menu");
    s.setColor(SkinColor::Face, colors::MenuFace);
    s.setColor(SkinColor::Text, colors::MenuText);
    s.setColor(SkinColor::Selection, colors::Selection);
    s.setColor(SkinColor::SelectionBorder, colors::SelectionBorder);
    s.setColor(SkinColor::SelectionText, colors::SelectionText);
    s.setColor(SkinColor::Separator, colors::Separator);
    return s;
}

class SkinPainterTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any fixture is built.
    static void SetUpTestSuite() { ASSERT_TRUE(display::Headless::open()); }

    // gtest builds a new fixture for each test, so every test gets a fresh painter. classic_ is
    // the default painter that parts left out are compared with.
    SkinPainter painter_ {dialogScheme(), menuScheme()};
    gdi::StylePainter classic_;
};

// COLOR_3DLIGHT maps to the skin's Face even though dialogScheme sets no Light. The classic
// expectations are read with GetSysColor at run time, so the test does not depend on the display's
// theme.
TEST_F(SkinPainterTest, SystemColoursComeFromTheSchemesOrStayClassic)
{
    struct Case {
        int role;
        COLORREF expected;
    };
    const Case cases[] = {
        {COLOR_BTNFACE, colors::Face},          {COLOR_3DLIGHT, colors::Face},
        {COLOR_ACTIVECAPTION, colors::CaptionFrom}, {COLOR_GRADIENTACTIVECAPTION, colors::CaptionTo},
        {COLOR_ACTIVEBORDER, colors::Frame},    {COLOR_MENU, colors::MenuFace},
        {COLOR_MENUTEXT, colors::MenuText},
        // Not in the skin, or no role of the skin's at all: classic.
        {COLOR_HIGHLIGHT, GetSysColor(COLOR_HIGHLIGHT)}, {COLOR_INFOBK, GetSysColor(COLOR_INFOBK)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(painter_.color(c.role), c.expected) << c.role;

    // listsFace is assigned, not or-ed, so if COLOR_BTNFACE appears more than once, its last entry
    // decides.
    bool listsHighlight = false, listsFace = false;
    for (const auto& [role, value] : painter_.systemColors()) {
        listsHighlight |= role == COLOR_HIGHLIGHT;
        if (role == COLOR_BTNFACE)
            listsFace = value == colors::Face;
    }
    EXPECT_TRUE(listsFace);
    EXPECT_FALSE(listsHighlight) << "a colour the skin leaves out must not be set";
}

// Each frame must have a one-pixel Edge ring on the outside, then width−1 band pixels inward along
// the left side and the bottom, and then an untouched pixel. If SM_CXDLGFRAME were 3: x=0 is Edge,
// x=1 and 2 are band, and x=3 stays Untouched. For Thin the width is 1, so the band loop never
// runs and only the edge is checked.
TEST_F(SkinPainterTest, WindowFramesAreFlatBandsInsideAnEdge)
{
    using Frame = gdi::StylePainter::Frame;
    struct Case {
        Frame frame;
        bool active;
        COLORREF band;
        int width;
    };
    const Case cases[] = {
        {Frame::Dialog, true, colors::Frame, GetSystemMetrics(SM_CXDLGFRAME)},
        {Frame::Dialog, false, colors::FrameInactive, GetSystemMetrics(SM_CXDLGFRAME)},
        {Frame::Thick, true, colors::Frame, GetSystemMetrics(SM_CXFRAME)},
        {Frame::Thin, true, colors::Edge, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Canvas canvas(100, 80);
        painter_.drawWindowFrame(canvas.context(), canvas.rect(), c.frame, c.active);
        EXPECT_EQ(canvas.at(0, 40), colors::Edge);
        EXPECT_EQ(canvas.at(99, 40), colors::Edge);
        EXPECT_EQ(canvas.at(50, 79), colors::Edge);
        for (int i = 1; i < c.width; ++i) {
            EXPECT_EQ(canvas.at(i, 40), c.band) << i;
            EXPECT_EQ(canvas.at(50, 79 - i), c.band) << i;
        }
        EXPECT_EQ(canvas.at(c.width, 40), Untouched) << "the client area is not the frame's";
    }
}

// A skin that says nothing about a part leaves it exactly classic.
TEST_F(SkinPainterTest, PartsTheSkinLeavesOutAreClassic)
{
    // Schemes with a name but no colours: every part drawn must match the classic painter exactly,
    // including a default button's extra border.
    SkinPainter bare(SkinScheme("Dialog"), SkinScheme("Menu"));
    Canvas skinned(120, 40), plain(120, 40);
    bare.drawWindowFrame(skinned.context(), skinned.rect(), gdi::StylePainter::Frame::Dialog, true);
    classic_.drawWindowFrame(plain.context(), plain.rect(), gdi::StylePainter::Frame::Dialog, true);
    EXPECT_TRUE(skinned.samePixels(plain));

    Canvas skinnedButton(60, 24), plainButton(60, 24);
    gdi::StylePainter::ButtonState st;
    st.isDefault = true;
    bare.drawPushButton(skinnedButton.context(), skinnedButton.rect(), st);
    classic_.drawPushButton(plainButton.context(), plainButton.rect(), st);
    EXPECT_TRUE(skinnedButton.samePixels(plainButton));
}

// Pushed swaps the gradient's direction, and a default button gets a two-pixel ButtonDefault
// border. Disabled is flat Face. The middle column x=30 is sampled: for default (inset 2), y=0 and
// 1 are ButtonDefault, y=2 is ButtonFrom and y=21 is ButtonTo.
TEST_F(SkinPainterTest, PushButtonsHaveAGradientFaceInABorder)
{
    struct Case {
        const char* name;
        gdi::StylePainter::ButtonState state;
        COLORREF outer, top, bottom;
        int inset;
    };
    gdi::StylePainter::ButtonState normal, pushed, isDefault, disabled;
    pushed.pushed = true;
    isDefault.isDefault = true;
    disabled.disabled = true;
    const Case cases[] = {
        {"normal", normal, colors::ButtonBorder, colors::ButtonFrom, colors::ButtonTo, 1},
        {"pushed", pushed, colors::ButtonBorder, colors::ButtonTo, colors::ButtonFrom, 1},
        {"default", isDefault, colors::ButtonDefault, colors::ButtonFrom, colors::ButtonTo, 2},
        {"disabled", disabled, colors::ButtonBorder, colors::Face, colors::Face, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(60, 24);
        painter_.drawPushButton(canvas.context(), canvas.rect(), c.state);
        for (int i = 0; i < c.inset; ++i)
            EXPECT_EQ(canvas.at(30, i), c.outer);
        EXPECT_EQ(canvas.at(30, c.inset), c.top);
        EXPECT_EQ(canvas.at(30, 23 - c.inset), c.bottom);
        // Face, not the border colour, in both corners means the painter fills corners with the
        // face instead of squaring the border.
        EXPECT_EQ(canvas.at(0, 0), colors::Face) << "corners are softened";
        EXPECT_EQ(canvas.at(59, 23), colors::Face);
    }
}

TEST_F(SkinPainterTest, CaptionHasGradientAccentAndSkinnedButtons)
{
    using Button = gdi::StylePainter::CaptionButton;
    // One bit per button, indexed by its enum value. << binds tighter than |, so this is
    // (1<<Close)|(1<<Minimize).
    const unsigned buttons = 1u << static_cast<unsigned>(Button::Close) | 1u << static_cast<unsigned>(Button::Minimize);
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        Canvas canvas(200, 18);
        // Empty title and no icon, so only the gradient, the accent line and the buttons are
        // painted.
        painter_.drawCaption(canvas.context(), canvas.rect(), "", nullptr, active, buttons);
        // The gradient starts at its From colour on the left edge. The bottom two rows, y=16 and
        // 17, carry the accent only when the caption is active.
        EXPECT_EQ(canvas.at(0, 5), active ? colors::CaptionFrom : colors::InactiveFrom);
        EXPECT_EQ(canvas.at(40, 17) == colors::Accent, active);
        EXPECT_EQ(canvas.at(40, 16) == colors::Accent, active);

        // Button rectangles come from the painter itself, so the samples follow its layout. Each
        // button has an Edge outline, sampled three rows down its left column, and a fill, sampled
        // at (1,1) inside it.
        const RECT close = painter_.captionButtonRect(canvas.rect(), Button::Close, buttons);
        const RECT minimize = painter_.captionButtonRect(canvas.rect(), Button::Minimize, buttons);
        EXPECT_EQ(canvas.at(close.left, close.top + 3), colors::Edge);
        // Bright buttons on the active caption, quiet ones on an inactive one.
        EXPECT_EQ(canvas.at(close.left + 1, close.top + 1), active ? colors::CaptionClose : colors::InactiveFrom);
        EXPECT_EQ(canvas.at(minimize.left + 1, minimize.top + 1),
                  active ? colors::CaptionButton : colors::InactiveFrom);
        // The glyph is there, in the caption text colour.
        EXPECT_GT(canvas.count(painter_.color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT), close), 10);
    }
}

// "&Remove\tDel" carries a mnemonic marker and a tab-separated accelerator, the usual menu label
// form.
TEST_F(SkinPainterTest, MenuSelectionIsAFramedBoxWithItsOwnText)
{
    gdi::StylePainter::MenuItemState plain, selected, separator;
    selected.selected = true;
    separator.separator = true;

    Canvas a(160, 20);
    painter_.drawMenuItem(a.context(), a.rect(), "&Remove\tDel", plain);
    // The unselected item is plain MenuFace, both near the left edge and near the top.
    EXPECT_EQ(a.at(2, 10), colors::MenuFace);
    EXPECT_EQ(a.at(4, 2), colors::MenuFace);
    EXPECT_GT(a.nearest(colors::MenuText, {colors::MenuFace, colors::SelectionText}), 20) << "the label is drawn";

    Canvas b(160, 20);
    painter_.drawMenuItem(b.context(), b.rect(), "&Remove\tDel", selected);
    // The selection box starts two pixels in on the left (x=2) and ends at x=157 on the right,
    // with its border on the top row, y=0, and the Selection fill inside.
    EXPECT_EQ(b.at(1, 10), colors::MenuFace);
    EXPECT_EQ(b.at(2, 10), colors::SelectionBorder);
    EXPECT_EQ(b.at(157, 10), colors::SelectionBorder);
    EXPECT_EQ(b.at(80, 0), colors::SelectionBorder);
    EXPECT_EQ(b.at(4, 2), colors::Selection);
    // auto with a braced list deduces std::initializer_list<COLORREF>, which nearest takes as is.
    const auto grounds = {colors::Selection, colors::SelectionBorder, colors::MenuFace};
    EXPECT_GT(b.nearest(colors::SelectionText, grounds), 20);
    // No pixel may lean to the normal menu text colour: a selected label is drawn only in
    // SelectionText.
    EXPECT_EQ(b.nearest(colors::MenuText, {colors::SelectionText, colors::Selection, colors::MenuFace}), 0);

    // The separator is a line in the middle row, y=4 of 9, indented from the sides, with MenuFace
    // above it.
    Canvas c(160, 9);
    painter_.drawMenuItem(c.context(), c.rect(), "", separator);
    EXPECT_EQ(c.at(80, 4), colors::Separator);
    EXPECT_EQ(c.at(1, 4), colors::MenuFace);
    EXPECT_EQ(c.at(80, 1), colors::MenuFace);
}

} // namespace
} // namespace lumo::skin
