// Real controls of the platform, subclassed by framework objects, on the
// headless display: their notifications come back to them by reflection.
#include "framework/CButton.h"
#include "framework/CDC.h"
#include "framework/CStatic.h"
#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumo::display::Headless;

namespace {

using Log = std::vector<std::string>;

// The parent's command entries match these ids. The first test expects the link's reflected entry
// to take STN_CLICKED, so the IdLink entry never logs.
constexpr UINT IdLink = 1050;
constexpr UINT IdTool = 1002;
// The tests count screen pixels of exactly these colours, so each must differ from anything else
// drawn in the same rectangles.
constexpr COLORREF LinkBlue = RGB(0, 0, 238);
constexpr COLORREF ToolFace = RGB(10, 160, 90);

class Dialogish : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    Log log;

private:
    void onLink() { log.push_back("parent link"); }
    void onTool() { log.push_back("parent tool"); }
};

const MessageMap* Dialogish::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Command<&Dialogish::onLink>(IdLink),
        On::Command<&Dialogish::onTool>(IdTool),
    };
    // Chaining to CWnd::messageMap lets messages with no entry here fall through to the base
    // handling.
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

class Link : public CStatic {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    Log log;
    int colourQueries = 0;

private:
    void onClicked() { log.push_back("link clicked"); }
    // This answers the colour query reflected back to the link. It counts only CTLCOLOR_STATIC
    // queries and sets blue text on a transparent background. It returns the stock white brush,
    // which is never deleted.
    HBRUSH ctlColor(CDC* dc, UINT ctlType)
    {
        if (ctlType == CTLCOLOR_STATIC)
            ++colourQueries;
        dc->SetTextColor(LinkBlue);
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
};

const MessageMap* Link::messageMap()
{
    // The reflected entries run on the control's own object for notifications the control sends to
    // its parent.
    static constexpr MessageMapEntry entries[] = {
        On::ReflectedCommand<&Link::onClicked>(STN_CLICKED),
        On::ReflectedCtlColor<&Link::ctlColor>(),
    };
    static constexpr MessageMap map {&CStatic::messageMap, entries};
    return &map;
}

class ToolButton : public CButton {
public:
    int draws = 0;
    // Called for the BS_OWNERDRAW button. It fills the whole item rectangle, so the centre pixel
    // of the button reads ToolFace.
    void DrawItem(DRAWITEMSTRUCT* item) override
    {
        ++draws;
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, ToolFace);
    }
};

class ControlReflectionTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static local makes Headless::open run at most once however often this function is
        // called. ASSERT_TRUE stops the suite if the open failed.
        static const bool opened = Headless::open();
        ASSERT_TRUE(opened);
        InitCommonControls();
    }

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Reflection", WS_OVERLAPPED | WS_CAPTION, 50, 50, 300, 200,
                                    nullptr, nullptr));
        // SS_NOTIFY makes the static control send STN_CLICKED; without it a click on the link
        // would log nothing.
        ASSERT_TRUE(link.Create("http://www.example.com/", WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 200, 30), &parent,
                                IdLink));
        ASSERT_TRUE(tool.Create("Add", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 50, 80, 100), &parent, IdTool));
        parent.ShowWindow(SW_SHOW);
        // Draining the queue here lets the painting and colour queries finish before any test
        // reads counters or pixels.
        Headless::runUntilIdle();
    }

    void TearDown() override
    {
        // Destroying the parent also destroys both child controls.
        parent.DestroyWindow();
        Headless::runUntilIdle();
    }

    // Headless::click takes screen positions, so the client point is converted first. The queue is
    // then drained so the handlers run before the caller's expectations.
    static void clickAt(const CWnd& window, CPoint client)
    {
        window.ClientToScreen(&client);
        Headless::click(client.x, client.y);
        Headless::runUntilIdle();
    }

    // The loop scans every pixel of the window rectangle in screen coordinates, right and bottom
    // edges excluded. The 190 by 20 link gives 3800 reads.
    int pixelsOf(const CWnd& window, COLORREF colour)
    {
        CRect area;
        window.GetWindowRect(&area);
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += Headless::screenPixel(x, y) == colour;
        return count;
    }

    Dialogish parent;
    Link link;
    ToolButton tool;
};

} // namespace

TEST_F(ControlReflectionTest, StaticClickComesBackToTheLink)
{
    clickAt(link, CPoint(5, 5));
    EXPECT_EQ(link.log, (Log {"link clicked"}));
    EXPECT_TRUE(parent.log.empty()) << "the link took its click away from the parent";
}

TEST_F(ControlReflectionTest, StaticTakesItsColoursFromItsOwnObject)
{
    EXPECT_GT(link.colourQueries, 0);
    EXPECT_GT(pixelsOf(link, LinkBlue), 0) << "the text is drawn in the colour the link chose";
}

TEST_F(ControlReflectionTest, OwnerDrawnButtonDrawsItselfAndItsClickReachesTheParent)
{
    EXPECT_GT(tool.draws, 0);
    CRect face;
    tool.GetWindowRect(&face);
    EXPECT_EQ(Headless::screenPixel(face.CenterPoint().x, face.CenterPoint().y), ToolFace);

    // The point (20, 20) lies inside the 70 by 50 button.
    clickAt(tool, CPoint(20, 20));
    EXPECT_EQ(parent.log, (Log {"parent tool"}));
}
