// Framework windows on the headless display: painting through CPaintDC and
// mouse input reaching the cracked handlers of the right window.
#include "framework/CPaintDC.h"
#include "framework/CWnd.h"
#include "platform/display/Headless.h"

#include <gtest/gtest.h>
#include <vector>

using lumo::display::Headless;

namespace {

class Canvas : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    // Each Canvas fills its whole client area with its own colour.
    explicit Canvas(COLORREF colour_)
        : colour(colour_)
    {
    }
    std::vector<CPoint> presses;
    int releases = 0;

private:
    void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, colour);
    }
    // The point is in the client coordinates of the window that got the press.
    void OnLButtonDown(UINT, CPoint point) { presses.push_back(point); }
    void OnLButtonUp(UINT, CPoint) { ++releases; }
    COLORREF colour;
};

const MessageMap* Canvas::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Paint<&Canvas::OnPaint>(),
        On::LButtonDown<&Canvas::OnLButtonDown>(),
        On::LButtonUp<&Canvas::OnLButtonUp>(),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

class DisplayedWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool opened = Headless::open();
        ASSERT_TRUE(opened);
    }

    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "Canvas", WS_OVERLAPPED | WS_CAPTION, 100, 100, 240, 180, nullptr,
                                   nullptr));
        // The panel sits at 20, 10 to 80, 50 in the frame's client area and has id 7.
        ASSERT_TRUE(panel.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(20, 10, 80, 50), &frame, 7));
        frame.ShowWindow(SW_SHOW);
        Headless::runUntilIdle();
    }

    void TearDown() override
    {
        frame.DestroyWindow();
        Headless::runUntilIdle();
    }

    static CPoint onScreen(const CWnd& window, CPoint client)
    {
        window.ClientToScreen(&client);
        return client;
    }

    // The colours are distinct so a single pixel shows which window painted it.
    Canvas frame {RGB(0, 128, 0)};
    Canvas panel {RGB(200, 0, 0)};
};

} // namespace

TEST_F(DisplayedWindowTest, PaintHandlersDrawTheirOwnClientArea)
{
    const CPoint inPanel = onScreen(panel, CPoint(5, 5));
    // The point 150, 100 in the frame lies outside the panel's 20 to 80 by 10 to 50.
    const CPoint inFrame = onScreen(frame, CPoint(150, 100));
    EXPECT_EQ(Headless::screenPixel(inPanel.x, inPanel.y), RGB(200, 0, 0));
    EXPECT_EQ(Headless::screenPixel(inFrame.x, inFrame.y), RGB(0, 128, 0));
    EXPECT_EQ(panel.GetDlgCtrlID(), 7);
    EXPECT_EQ(panel.GetParent(), &frame);
    EXPECT_EQ(frame.GetDlgItem(7), &panel);

    frame.SetDlgItemText(7, "/home/user/output video/");
    CString text;
    // GetDlgItemText returns the length of the text, 24 characters here.
    EXPECT_EQ(frame.GetDlgItemText(7, text), 24);
    EXPECT_STREQ(text, "/home/user/output video/");
    // No child has id 99, so the call returns 0 and empties text.
    EXPECT_EQ(frame.GetDlgItemText(99, text), 0) << "no such control";
    EXPECT_STREQ(text, "");
}

TEST_F(DisplayedWindowTest, ClicksReachTheWindowUnderThePointerInClientCoordinates)
{
    const CPoint at = onScreen(panel, CPoint(7, 9));
    Headless::click(at.x, at.y);
    Headless::runUntilIdle();
    ASSERT_EQ(panel.presses.size(), 1u);
    // The panel gets the press at its own client point, not at frame coordinates.
    EXPECT_TRUE(panel.presses[0] == CPoint(7, 9));
    EXPECT_EQ(panel.releases, 1);
    EXPECT_TRUE(frame.presses.empty());

    const CPoint outside = onScreen(frame, CPoint(150, 100));
    Headless::click(outside.x, outside.y);
    Headless::runUntilIdle();
    ASSERT_EQ(frame.presses.size(), 1u);
    EXPECT_TRUE(frame.presses[0] == CPoint(150, 100));
}
