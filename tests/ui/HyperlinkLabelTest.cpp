// Links on the headless display: fitted to their text, drawn in the colour
// of their state, opened by a click through the desktop's opener, and
// explaining a failed open in a message box.
#include "LinkTestSupport.h"

#include "ui/controls/HyperlinkLabel.h"

#include <cstring>

using lumo::display::Headless;
using lumo::test::answerModalBox;
using lumo::test::pumpUntil;

namespace {

class HyperlinkLabelTest : public lumo::test::LinkTest {
protected:
    // Subclasses the control into the fixture's link and lets the first paint run before any
    // check.
    HyperlinkLabel& bind(HWND control)
    {
        EXPECT_TRUE(control);
        EXPECT_TRUE(link.SubclassWindow(control));
        Headless::runUntilIdle();
        return link;
    }

    // Where a control lies in its parent's client area.
    RECT placeOf(HWND control) const
    {
        RECT r {};
        GetWindowRect(control, &r);
        // The rectangle is converted from screen coordinates into the host's client area, the
        // space makeStatic's rectangles use.
        MapWindowPoints(nullptr, host.m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
        return r;
    }

    // The text's extent in the underlined copy of the control's font, which
    // is the stock GUI font for a control that was given none.
    static SIZE underlinedExtent(const char* text)
    {
        // Builds the same underlined stock GUI font the link draws with, so the fitted size can be
        // predicted independently.
        LOGFONTA description {};
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
        description.lfUnderline = TRUE;
        HFONT font = CreateFontIndirectA(&description);
        // A screen DC is enough for measuring; the font is deselected before it is deleted.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
        return extent;
    }

    void moveAway()
    {
        // A point far from every control these tests make, so the link loses the hover.
        Headless::mouseMove(1000, 700);
        Headless::runUntilIdle();
    }

    HyperlinkLabel link;
};

// One case of fitting: the style to create with, which edges stay fixed, and how many border
// pixels add to each side.
struct FitCase {
    const char* name;
    DWORD style;
    // Which edges of the template rectangle (20, 20, 220, 60) survive.
    enum { Left, Right, Centre } horizontal;
    bool verticalCentre;
    int border; // non-client pixels on each side
};

class FitToTextTest : public HyperlinkLabelTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitToTextTest, LinkTakesTheSizeOfItsTextAndKeepsTheEdgesItsStyleBitsName)
{
    const FitCase& c = GetParam();
    const char* text = "Fitted link text";
    HWND control = makeStatic(text, c.style, RECT {20, 20, 220, 60});
    bind(control);

    const SIZE extent = underlinedExtent(text);
    // The border is counted twice on each axis, once on each side: a 1-pixel border adds 2 to the
    // width.
    const int width = extent.cx + 2 * c.border;
    const int height = extent.cy + 2 * c.border;
    const RECT r = placeOf(control);
    switch (c.horizontal) {
    case FitCase::Left:
        EXPECT_EQ(r.left, 20);
        EXPECT_EQ(r.right, 20 + width);
        break;
    case FitCase::Right:
        EXPECT_EQ(r.right, 220);
        EXPECT_EQ(r.left, 220 - width);
        break;
    case FitCase::Centre: {
        // The template is 200 wide; a fitted width of 120 gives shrink (200 - 120) / 2 = 40, so
        // the expected edges are 60 and 180.
        const int shrink = (200 - width) / 2;
        EXPECT_EQ(r.left, 20 + shrink);
        EXPECT_EQ(r.right, 220 - shrink);
        break;
    }
    }
    if (c.verticalCentre) {
        // The same centring on the 40-pixel template height; the integer division rounds the
        // shrink down.
        const int shrink = (40 - height) / 2;
        EXPECT_EQ(r.top, 20 + shrink);
        EXPECT_EQ(r.bottom, 60 - shrink);
    } else {
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.bottom, 20 + height);
    }
}

// Each case's name field becomes its test name, so a failure reads as
// FitToTextTest/StaticTypes.Right and the like.
INSTANTIATE_TEST_SUITE_P(
    StaticTypes, FitToTextTest,
    testing::Values(FitCase {"PlainLeft", SS_LEFT, FitCase::Left, false, 0},
                    FitCase {"Right", SS_RIGHT, FitCase::Right, false, 0},
                    // 0x0B has the centre bit set, so the link keeps its middle.
                    FitCase {"SimpleKeepsItsCentre", SS_SIMPLE, FitCase::Centre, false, 0},
                    FitCase {"Centred", SS_CENTER, FitCase::Centre, false, 0},
                    FitCase {"VerticallyCentred", SS_LEFT | SS_CENTERIMAGE, FitCase::Left, true, 0},
                    FitCase {"BorderCounts", SS_LEFT | WS_BORDER, FitCase::Left, false, 1}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST_F(HyperlinkLabelTest, TextAndTargetStandInForEachOther)
{
    HWND addressOnly = makeStatic("https://example.org/from-text", SS_LEFT, RECT {10, 10, 300, 30}, 1);
    bind(addressOnly);
    EXPECT_STREQ(link.GetTarget(), "https://example.org/from-text");
    // Binding must set SS_NOTIFY, because a static without it gets no click notifications.
    EXPECT_TRUE(GetWindowLongA(addressOnly, GWL_STYLE) & SS_NOTIFY) << "the link must hear clicks";

    HyperlinkLabel second;
    // A target set before binding fills an empty text: the label then shows its target.
    second.SetTarget("https://example.org/from-target");
    HWND empty = makeStatic("", SS_LEFT, RECT {10, 40, 300, 60}, 2);
    ASSERT_TRUE(second.SubclassWindow(empty));
    char text[128] = {};
    GetWindowTextA(empty, text, sizeof text);
    EXPECT_STREQ(text, "https://example.org/from-target");
}

TEST_F(HyperlinkLabelTest, RestsBlueTurnsRedUnderTheMouseAndBlueAgainAfterItLeaves)
{
    HWND control = makeStatic("Colour probe link", SS_LEFT, RECT {30, 30, 330, 60});
    bind(control);
    // inkOf counts the pixels of one colour in the control; at rest there should be link ink and
    // no hover ink.
    EXPECT_GT(inkOf(control, HyperlinkLabel::LinkColour), 0);
    EXPECT_EQ(inkOf(control, HyperlinkLabel::HoverColour), 0);

    const POINT centre = centreOf(control);
    Headless::mouseMove(centre.x, centre.y);
    Headless::runUntilIdle();
    EXPECT_TRUE(link.IsMouseOver());
    EXPECT_GT(inkOf(control, HyperlinkLabel::HoverColour), 0);
    // Hover text is drawn over the resting text, so no pixel of the link colour may be left.
    EXPECT_EQ(inkOf(control, HyperlinkLabel::LinkColour), 0) << "the red text covers the blue";

    // The control hears nothing when the mouse leaves; its timer notices.
    moveAway();
    // The wait lasts until the hover colour is gone, since the timer that notices the mouse
    // leaving runs on its own schedule.
    EXPECT_TRUE(pumpUntil([&] { return inkOf(control, HyperlinkLabel::HoverColour) == 0; }));
    EXPECT_FALSE(link.IsMouseOver());
    EXPECT_GT(inkOf(control, HyperlinkLabel::LinkColour), 0);
}

TEST_F(HyperlinkLabelTest, UnderlineModeOneDrawsUnderlinedAndKeepsItWhileHovering)
{
    HWND control = makeStatic("Underlined", SS_LEFT, RECT {30, 30, 330, 60});
    bind(control);
    // Reads the underline flag of whatever font the control currently draws with.
    auto underlined = [&] {
        LOGFONTA description {};
        GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof description,
                   &description);
        return description.lfUnderline != 0;
    };
    // The default mode draws without underline at rest.
    EXPECT_FALSE(underlined());
    link.SetUnderlineMode(1);
    EXPECT_TRUE(underlined());

    const POINT centre = centreOf(control);
    Headless::mouseMove(centre.x, centre.y);
    Headless::runUntilIdle();
    moveAway();
    // Hovering and then leaving must leave the font untouched in mode 1.
    pumpUntil([&] { return !link.IsMouseOver(); });
    EXPECT_TRUE(underlined()) << "hovering never changes the font in underline mode 1";

    link.SetUnderlineMode(0);
    EXPECT_FALSE(underlined());
}

TEST_F(HyperlinkLabelTest, ShowsTheHelpProgramsHandCursor)
{
    HWND control = makeStatic("Hand", SS_LEFT, RECT {30, 30, 330, 60});
    bind(control);
    ASSERT_NE(link.GetHandCursor(), nullptr) << "cursor 106 of the help program's module";
    ICONINFO info {};
    ASSERT_TRUE(GetIconInfo(link.GetHandCursor(), &info));
    // fIcon is false for a cursor, which is what the link should hand out.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u) << "the fingertip points";
    EXPECT_EQ(info.yHotspot, 1u);
    // GetIconInfo makes copies of the bitmaps that the caller must delete.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    const POINT centre = centreOf(control);
    Headless::mouseMove(centre.x, centre.y);
    Headless::runUntilIdle();
    // With the mouse over the link, the system cursor is the link's hand.
    EXPECT_EQ(GetCursor(), link.GetHandCursor());
}

TEST_F(HyperlinkLabelTest, TooltipShowsTheTarget)
{
    HWND control = makeStatic("Tip", SS_LEFT, RECT {30, 30, 330, 60});
    bind(control);
    link.SetTarget("https://example.org/tip");
    ASSERT_NE(link.GetToolTip(), nullptr);
    char text[256] = {};
    TOOLINFOA tool {};
    tool.cbSize = sizeof tool;
    tool.hwnd = control;
    tool.uId = 1;
    tool.lpszText = text;
    // The tooltip's text should follow a target set after binding.
    SendMessageA(link.GetToolTip(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "https://example.org/tip");
}

TEST_F(HyperlinkLabelTest, ClickOpensTheTargetAndTurnsTheLinkPurpleUntilAnOpenFails)
{
    auto opener = installOpener();
    HWND control = makeStatic("Open me", SS_LEFT, RECT {30, 30, 330, 60});
    bind(control);
    // The query string carries '&'; the opener must get it as one argument, unchanged.
    link.SetTarget("https://example.org/clicked?a=1&b=2");

    const POINT centre = centreOf(control);
    Headless::click(centre.x, centre.y);
    Headless::runUntilIdle();
    const auto arguments = opener->waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, std::vector<std::string> {"https://example.org/clicked?a=1&b=2"});
    // A successful open marks the link visited, and once the mouse has left it draws in the
    // visited colour.
    EXPECT_TRUE(link.IsVisited());
    moveAway();
    pumpUntil([&] { return !link.IsMouseOver(); });
    EXPECT_GT(inkOf(control, HyperlinkLabel::VisitedColour), 0);
    EXPECT_EQ(inkOf(control, HyperlinkLabel::LinkColour), 0);

    // No opener any more, and the registered browser is missing too.
    std::remove(opener->path().c_str());
    registerBrowserCommand("\"" + folder.file("missing-browser") + "\" \"%1\"");
    // The click opens a message box, which answerModalBox captures and closes so the test can go
    // on.
    const auto box = answerModalBox([&] {
        Headless::click(centre.x, centre.y);
        Headless::runUntilIdle();
    });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Unable to open hyperlink:\n\nThe specified file was not found.");
    // A failed open clears the visited mark; Invalidate forces a repaint so the colour check sees
    // the resting colour.
    EXPECT_FALSE(link.IsVisited());
    link.Invalidate();
    moveAway();
    pumpUntil([&] { return !link.IsMouseOver(); });
    EXPECT_GT(inkOf(control, HyperlinkLabel::LinkColour), 0) << "blue again after the failed open";
}

TEST_F(HyperlinkLabelTest, ErrorBoxNamesTheFailure)
{
    const struct {
        INT_PTR code;
        const char* text;
    } cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {1, "Unknown Error (1) occurred."},
        {1155, "Unknown Error (1155) occurred."},
    };
    // Each code is shown through the static error box; codes with no text of their own, such as 1
    // and 1155, fall back to the numbered Unknown Error line.
    for (const auto& c : cases) {
        const auto box = answerModalBox([&] { HyperlinkLabel::ShowOpenError(c.code); });
        ASSERT_TRUE(box) << c.code;
        EXPECT_EQ(box->text, std::string("Unable to open hyperlink:\n\n") + c.text) << c.code;
    }
}

} // namespace
