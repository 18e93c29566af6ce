/*
 * Checks a thread's message queue with a message-only "Recorder" window on the test thread. Its
 * procedure logs user messages, timers and WM_DESTROY into the vector the thread_local pointer
 * names and answers them with wParam * 10, so the tests can check both what arrived and what was
 * returned. SetUpTestSuite registers the class once; each SetUp points the log at the fixture,
 * creates the window and empties the queue, and TearDown destroys the window unless the test
 * already did. Tests cover posting order, peek filters, same-thread and cross-thread sends, quit,
 * timers, destruction of windows and children, handle numbers and subclassing.
 */
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// One logged call of recordingProc.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Only procedures running on a thread that set this pointer log anything; elsewhere it is null and
// nothing is recorded.
thread_local std::vector<Seen>* seen = nullptr;

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged messages are answered with wParam * 10, so WM_USER + 7 with wParam 4 returns 40; all
    // others go to DefWindowProcA.
    if (message >= WM_USER || message == WM_TIMER || message == WM_DESTROY) {
        if (seen)
            seen->push_back({window, message, wParam, lParam});
        return static_cast<LRESULT>(wParam) * 10;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A message-only window on the calling thread that records what it gets.
class QueueTest : public ::testing::Test {
protected:
    // Registered once for the suite; the result is not checked, and CreateWindowExA in SetUp fails
    // if registration did.
    static void SetUpTestSuite()
    {
        WNDCLASSA cls {};
        cls.lpfnWndProc = recordingProc;
        cls.lpszClassName = "Recorder";
        RegisterClassA(&cls);
    }
    void SetUp() override
    {
        seen = &log_;
        window_ = CreateWindowExA(0, "Recorder", "title", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // Removes whatever creating the window or an earlier test left, so each test starts with
        // an empty queue.
        MSG drain;
        while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves, and a second DestroyWindow would fail.
        if (IsWindow(window_))
            DestroyWindow(window_);
        seen = nullptr;
    }
    HWND window_ = nullptr;
    std::vector<Seen> log_;
};

} // namespace

TEST_F(QueueTest, PostedMessagesComeInOrderAndPeekCanLeaveThem)
{
    ASSERT_TRUE(PostMessageA(window_, WM_USER + 1, 1, 0));
    ASSERT_TRUE(PostMessageA(window_, WM_USER + 2, 2, 0));
    MSG msg {};
    // PM_NOREMOVE leaves the first message in place; the peek limited to WM_USER + 2 then takes
    // the second out of order, so GetMessageA gets the first.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // DispatchMessageA returns the procedure's answer, 1 * 10, and is the only call that logged
    // anything.
    EXPECT_EQ(DispatchMessageA(&msg), 10);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, SendOnTheSameThreadIsADirectCall)
{
    EXPECT_EQ(SendMessageA(window_, WM_USER + 7, 4, 0), 40);
    ASSERT_EQ(log_.size(), 1u);
    char text[8];
    // With room for 8 bytes "title" is copied and its length 5 returned; with 3 bytes only "ti"
    // and a NUL fit, and 2 is returned.
    EXPECT_EQ(SendMessageA(window_, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "title");
    EXPECT_EQ(SendMessageA(window_, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), 2);
    EXPECT_STREQ(text, "ti");
}

TEST_F(QueueTest, QuitEndsGetMessageWithItsCode)
{
    // The exit code 42 comes back in wParam while GetMessageA returns FALSE.
    PostQuitMessage(42);
    MSG msg {};
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 42u);
}

TEST_F(QueueTest, TimersComeAsWmTimerUntilKilled)
{
    // With a window, SetTimer returns the id it was given.
    ASSERT_EQ(SetTimer(window_, 9, 10, nullptr), 9u);
    MSG msg {};
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE); // wakes for the timer, no busy wait
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.hwnd, window_);
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_TRUE(KillTimer(window_, 9));
    // The timer is already gone, so a second kill fails; no WM_TIMER arrives in the next 30 ms.
    EXPECT_FALSE(KillTimer(window_, 9));
    EXPECT_EQ(MsgWaitForInput(30), WAIT_TIMEOUT);
}

TEST_F(QueueTest, TimerProcedureIsCalledByDispatch)
{
    static std::atomic<int> calls {0};
    calls = 0;
    // Without a window, SetTimer picks a non-zero id; the counter is static so the captureless
    // lambda can reach it.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    ASSERT_NE(id, 0u);
    MSG msg {};
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    DispatchMessageA(&msg);
    EXPECT_EQ(calls.load(), 1);
    KillTimer(nullptr, id);
}

TEST_F(QueueTest, SendFromAnotherThreadWaitsUntilThisThreadTakesMessages)
{
    std::atomic<bool> returned {false};
    LRESULT result = 0;
    std::thread sender([&] {
        result = SendMessageA(window_, WM_USER + 3, 5, 0);
        returned = true;
    });
    // Gives the sender time to block inside SendMessageA.
    Sleep(50);
    // Not handled while this thread does not look at its queue.
    EXPECT_FALSE(returned.load());
    EXPECT_TRUE(log_.empty());
    MSG msg {};
    // Each peek handles the pending sent message; the loop stops once the sender has its answer, 5
    // * 10 = 50.
    while (!returned.load())
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    sender.join();
    EXPECT_EQ(result, 50);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].message, static_cast<UINT>(WM_USER + 3));
}

TEST_F(QueueTest, DestroyedWindowsLoseTheirMessagesAndFailClearly)
{
    // The posted message is dropped with the window and never dispatched, so WM_DESTROY is the
    // only entry logged.
    PostMessageA(window_, WM_USER + 1, 0, 0);
    ASSERT_TRUE(DestroyWindow(window_));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].message, static_cast<UINT>(WM_DESTROY));
    MSG msg {};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(IsWindow(window_));
    SetLastError(0);
    EXPECT_EQ(SendMessageA(window_, WM_USER, 1, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageA(window_, WM_USER, 1, 0));
    EXPECT_FALSE(DestroyWindow(window_));
}

TEST_F(QueueTest, ChildrenAreDestroyedWithTheirParent)
{
    // For a child window the HMENU argument is its control id, read back through GWL_ID.
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD, 0, 0, 10, 10, window_, reinterpret_cast<HMENU>(1018),
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(child, GWL_ID), 1018);
    // A filter on the parent takes the child's messages too.
    PostMessageA(child, WM_USER + 4, 0, 0);
    MSG msg {};
    ASSERT_TRUE(PeekMessageA(&msg, window_, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    DestroyWindow(window_);
    EXPECT_FALSE(IsWindow(child));
    // Only the two WM_DESTROY calls are logged; WM_USER + 4 was removed by the peek without being
    // dispatched.
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0].window, window_); // the parent hears WM_DESTROY first
    EXPECT_EQ(log_[1].window, child);
}

TEST_F(QueueTest, HandlesAre32BitNumbersOfThisProcess)
{
    const auto number = HandleToWindowNumber(window_);
    EXPECT_EQ(WindowNumberToHandle(number), window_);
    EXPECT_GE(number, 0x10000u); // never mistaken for a 16-bit id
    DWORD pid = 0;
    // Returns the owning thread's id and writes the process id.
    EXPECT_EQ(GetWindowThreadProcessId(window_, &pid), GetCurrentThreadId());
    EXPECT_EQ(pid, GetCurrentProcessId());
    // An unregistered class name fails with ERROR_CANNOT_FIND_WND_CLASS.
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(QueueTest, SubclassingReplacesTheProcedure)
{
    // Static so the captureless lambda, turned into a function pointer by the unary plus, can call
    // the original procedure.
    static WNDPROC original = nullptr;
    original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window_, GWL_WNDPROC));
    SetWindowLongPtrA(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        return m == WM_USER + 9 ? LRESULT {-9} : CallWindowProcA(original, w, m, wp, lp);
    }));
    EXPECT_EQ(SendMessageA(window_, WM_USER + 9, 0, 0), -9);
    // Messages other than WM_USER + 9 reach the original procedure: wParam 2 gives 20.
    EXPECT_EQ(SendMessageA(window_, WM_USER + 1, 2, 0), 20);
    // GWL_USERDATA holds an arbitrary value, returned unchanged.
    SetWindowLongPtrA(window_, GWL_USERDATA, 77);
    EXPECT_EQ(GetWindowLongPtrA(window_, GWL_USERDATA), 77);
}
