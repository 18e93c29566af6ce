// The progress bar drawn at its position, and the trackbar moved by
// dragging, clicks and keys, telling its parent with WM_HSCROLL.
#include "ControlsTestSupport.h"

using lumo::display::Headless;

namespace lumo::test {
namespace {

class ProgressBarControl : public ControlsTest {
protected:
    // How many columns of the bar's middle row show the highlight colour.
    static int filledColumns(HWND bar)
    {
        // Lets pending painting finish before the pixels are sampled.
        Headless::runUntilIdle();
        const auto pixels = Headless::window(bar);
        const int y = pixels.height() / 2;
        int filled = 0, last = -1;
        for (int x = 0; x < pixels.width(); ++x)
            if (gdi::colorFromPixel(pixels.pixel(x, y)) == GetSysColor(COLOR_HIGHLIGHT)) {
                ++filled;
                last = x;
            }
        // Returns the last filled column + 1, not the count, so the gaps between blocks do not
        // shorten the measured end; 0 when nothing is filled.
        return filled ? last + 1 : 0;
    }
};

TEST_F(ProgressBarControl, PositionIsDrawnInProportionToTheRange)
{
    const int width = 202; // 198 pixels inside the frame and its one-pixel gap
    HWND smooth = make(PROGRESS_CLASSA, "", PBS_SMOOTH, 10, 10, width, 16, 1033);
    HWND blocks = make(PROGRESS_CLASSA, "", 0, 10, 40, width, 16, 1034);
    EXPECT_EQ(filledColumns(smooth), 0);
    struct Case {
        int low, high, position;
        int expectedEnd; // the last filled column + 1, frame and gap included
    };
    // Each expected end is 2 plus the filled part of the 198 inner columns. For example, 50 of
    // 0..100 gives 99; 250 of 0..1000 gives 49.5, taken as 49; 150 of 100..200 is halfway, so 99;
    // and position 0 fills nothing.
    const Case cases[] = {{0, 100, 50, 2 + 99}, {0, 100, 100, 2 + 198}, {0, 1000, 250, 2 + 49},
                          {100, 200, 150, 2 + 99}, {0, 100, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        SendMessageA(smooth, PBM_SETRANGE, 0, MAKELPARAM(c.low, c.high));
        SendMessageA(smooth, PBM_SETPOS, c.position, 0);
        SendMessageA(blocks, PBM_SETRANGE, 0, MAKELPARAM(c.low, c.high));
        SendMessageA(blocks, PBM_SETPOS, c.position, 0);
        EXPECT_EQ(filledColumns(smooth), c.expectedEnd);
        // Blocks stop at or before the position, within one block.
        const int blockEnd = filledColumns(blocks);
        EXPECT_LE(blockEnd, c.expectedEnd);
        // A block bar may end up to 14 columns short of the smooth bar's end.
        EXPECT_GE(blockEnd, c.expectedEnd - 14);
    }
}

TEST_F(ProgressBarControl, MessagesAnswerWithThePreviousValuesAndClamp)
{
    HWND bar = make(PROGRESS_CLASSA, "", 0, 10, 10, 200, 16, 1033);
    // PBM_SETRANGE answers with the old range packed as low and high words; before any range is
    // set, the old range is 0..100.
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 1000)), MAKELONG(0, 100));
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 300, 0), 0);
    // 5000 is clamped to the maximum of 1000, and the answer is the previous position, 300.
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 5000, 0), 300);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 1000);
    // -5 is clamped to the minimum, 0.
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(-5), 0), 1000);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
    SendMessageA(bar, PBM_SETPOS, 700, 0);
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 500));
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 500) << "a smaller range pulls the position in";
    PBRANGE range {};
    // With FALSE, PBM_GETRANGE returns the high limit and also fills in the PBRANGE.
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 500);
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 500);
}

class TrackbarControl : public ControlsTest {
protected:
    // A 0..40 trackbar at 20. Messages from setting it up are cleared, so tests hear only what
    // follows.
    HWND makeVolume()
    {
        HWND bar = make(TRACKBAR_CLASSA, "", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 20, 20, 200, 24, 1073);
        SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 40));
        SendMessageA(bar, TBM_SETPOS, TRUE, 20);
        Headless::runUntilIdle();
        heard().clear();
        return bar;
    }

    static RECT thumb(HWND bar)
    {
        RECT r {};
        SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }

    // Keeps only the WM_HSCROLL codes, in the order they came.
    static std::vector<int> scrollCodes()
    {
        std::vector<int> codes;
        for (const auto& h : heard())
            if (h.message == WM_HSCROLL)
                codes.push_back(h.code);
        return codes;
    }
};

TEST_F(TrackbarControl, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    HWND bar = makeVolume();
    EXPECT_TRUE(heard().empty()) << "positions set by messages are not reported";
    const RECT t = thumb(bar);
    const POINT from = screenOf(bar, (t.left + t.right) / 2, (t.top + t.bottom) / 2);
    RECT channel {};
    SendMessageA(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // The target is 30 pixels past the channel's right end, so the drag overshoots and the
    // position clamps at the maximum, 40.
    const POINT to = screenOf(bar, channel.right + 30, (t.top + t.bottom) / 2);
    Headless::drag(from, to, 6);
    Headless::runUntilIdle();

    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 40);
    const auto tracks = heardOf(WM_HSCROLL, TB_THUMBTRACK);
    ASSERT_GE(tracks.size(), 2u);
    for (std::size_t i = 1; i < tracks.size(); ++i)
        EXPECT_GT(tracks[i].scrollPosition, tracks[i - 1].scrollPosition);
    EXPECT_EQ(tracks.back().from, bar);
    const auto codes = scrollCodes();
    ASSERT_GE(codes.size(), 2u);
    // The last two codes must be TB_THUMBPOSITION and then TB_ENDTRACK.
    EXPECT_EQ(codes[codes.size() - 2], TB_THUMBPOSITION);
    EXPECT_EQ(heardOf(WM_HSCROLL, TB_THUMBPOSITION)[0].scrollPosition, 40);
    EXPECT_EQ(codes.back(), TB_ENDTRACK);
    // The thumb is drawn where the position says.
    EXPECT_GT(thumb(bar).left, t.left);
}

TEST_F(TrackbarControl, KeysAndChannelClicksMoveByLinesAndPages)
{
    HWND bar = makeVolume();
    SetFocus(bar);
    struct Step {
        UINT key;
        int code;
        int position;
    };
    // A page is a fifth of the range unless set.
    const Step steps[] = {{VK_LEFT, TB_LINEUP, 19},  {VK_RIGHT, TB_LINEDOWN, 20}, {VK_NEXT, TB_PAGEDOWN, 28},
                          {VK_PRIOR, TB_PAGEUP, 20}, {VK_HOME, TB_TOP, 0},        {VK_UP, TB_LINEUP, 0},
                          {VK_END, TB_BOTTOM, 40}};
    for (const auto& s : steps) {
        heard().clear();
        press(s.key);
        EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), s.position) << s.key;
        EXPECT_EQ(scrollCodes(), (std::vector<int> {s.code, TB_ENDTRACK})) << s.key;
    }

    heard().clear();
    const RECT t = thumb(bar);
    // After VK_END the thumb sits at 40; a click at x 5, left of it, pages up by 8 to 32.
    clickAt(bar, 5, (t.top + t.bottom) / 2);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 32);
    EXPECT_EQ(scrollCodes(), (std::vector<int> {TB_PAGEUP, TB_ENDTRACK}));

    // Positions outside 0..40 are clamped: 99 gives 40, -3 gives 0.
    SendMessageA(bar, TBM_SETPOS, TRUE, 99);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 40);
    SendMessageA(bar, TBM_SETPOS, TRUE, -3);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 0);
}

TEST_F(TrackbarControl, VerticalTrackbarMovesDownwardsAndTellsWithVerticalScrolls)
{
    HWND bar = make(TRACKBAR_CLASSA, "", TBS_VERT | TBS_BOTH, 20, 20, 24, 200, 1076);
    heard().clear();
    RECT t {};
    SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&t));
    EXPECT_GT(t.bottom - t.top, 0);
    EXPECT_LT(t.top, 20) << "the minimum is at the top";
    const int x = (t.left + t.right) / 2;
    // With the range left at its default, dragging to y 100 of the 200-pixel bar is expected to
    // land near 50, within 3.
    Headless::drag(screenOf(bar, x, (t.top + t.bottom) / 2), screenOf(bar, x, 100), 5);
    Headless::runUntilIdle();
    const int position = static_cast<int>(SendMessageA(bar, TBM_GETPOS, 0, 0));
    EXPECT_NEAR(position, 50, 3);
    const auto ends = heardOf(WM_VSCROLL, TB_THUMBPOSITION);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].scrollPosition, position);
    // A vertical trackbar reports only through WM_VSCROLL.
    EXPECT_TRUE(heardOf(WM_HSCROLL, TB_THUMBPOSITION).empty());
}

} // namespace
} // namespace lumo::test
