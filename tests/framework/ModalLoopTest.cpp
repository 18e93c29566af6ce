// The framework's modal loop over real posted messages.
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr UINT Finish = WM_USER + 1;
constexpr UINT Work = WM_USER + 2;
constexpr UINT Destroy = WM_USER + 3;

class ModalWindow : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    std::vector<UINT> previewed;
    std::vector<UINT> handled;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        previewed.push_back(msg->message);
        // Returning FALSE lets every previewed message go on to be dispatched.
        return FALSE;
    }

private:
    LRESULT onFinish(WPARAM result, LPARAM)
    {
        handled.push_back(Finish);
        // The posted wParam becomes the value RunModalLoop returns, 42 in the first test.
        EndModalLoop(static_cast<int>(result));
        return 0;
    }
    LRESULT onWork(WPARAM, LPARAM)
    {
        handled.push_back(Work);
        return 0;
    }
    LRESULT onDestroy(WPARAM, LPARAM)
    {
        // Destroying the window from inside its own handler is what ends the loop with -1 in the
        // last test.
        DestroyWindow();
        return 0;
    }
};

const MessageMap* ModalWindow::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Message<&ModalWindow::onFinish>(Finish),
        On::Message<&ModalWindow::onWork>(Work),
        On::Message<&ModalWindow::onDestroy>(Destroy),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

class ModalLoopTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateEx(0, nullptr, "modal", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr));
    }
    ModalWindow window;
};

} // namespace

TEST_F(ModalLoopTest, RunsUntilEndedWithEveryMessagePreviewed)
{
    window.PostMessage(Work);
    window.PostMessage(Finish, 42);
    window.PostMessage(Work); // after the end: left for whoever runs next
    // The loop handles Work and then Finish, returns 42, and stops before the second Work.
    EXPECT_EQ(window.RunModalLoop(), 42);
    EXPECT_EQ(window.handled, (std::vector<UINT> {Work, Finish}));
    EXPECT_EQ(window.previewed, (std::vector<UINT> {Work, Finish}));
    // Once the loop has returned, the window no longer reports itself as modal.
    EXPECT_FALSE(window.ContinueModal());

    MSG left {};
    ASSERT_TRUE(PeekMessageA(&left, window.m_hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(left.message, Work);
}

TEST_F(ModalLoopTest, EndedBeforeTheLoopReturnsAtOnce)
{
    window.EndModalLoop(7);
    // An end requested before the loop starts makes it return 7 without waiting for a message.
    EXPECT_EQ(window.RunModalLoop(), 7);
    // The next run starts afresh.
    window.PostMessage(Finish, 8);
    EXPECT_EQ(window.RunModalLoop(), 8);
}

TEST_F(ModalLoopTest, QuitEndsTheLoopAndIsPassedOn)
{
    PostQuitMessage(5);
    // A quit ends the loop with -1 and is posted again with its code 5, so an outer loop still
    // sees it.
    EXPECT_EQ(window.RunModalLoop(), -1);
    MSG quit {};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 5u);
}

TEST_F(ModalLoopTest, WindowGoingAwayEndsTheLoop)
{
    window.PostMessage(Destroy);
    EXPECT_EQ(window.RunModalLoop(), -1);
    // The loop also leaves the object detached from the destroyed window.
    EXPECT_EQ(window.m_hWnd, nullptr);
}
