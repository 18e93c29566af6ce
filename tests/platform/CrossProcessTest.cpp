/*
 * Sends window messages between this process and child processes and checks the results, failures
 * and error codes that come back. A peer started with LUMO_TEST_PEER prints its window's number as
 * its first line, handleFrom turns that line into a handle, and message 0x500 is then sent to it;
 * the asserts show the peer answering with wParam + lParam. The tests cover windows that are gone,
 * sockets left by a crash, sends with a time-out, refused pointer-carrying messages, another
 * process sending into this one, and the msgwatch tool. Most tests end the peer by sending
 * WM_CLOSE.
 */
#include "TestSupport.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/MessageChannel.h"
#include "platform/user/User.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using lumo::test::Child;

namespace {

// The line is read as a signed number and narrowed through int32 to uint32, so a number printed
// negative gets its high bit back: "-2147483148" becomes 0x800001F4.
HWND handleFrom(const std::string& line)
{
    return WindowNumberToHandle(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::stol(line))));
}

} // namespace

TEST(CrossProcess, ResultsComeBackFromAnotherProcess)
{
    Child peer({LUMO_TEST_PEER, "window"});
    HWND window = handleFrom(peer.readLine());
    EXPECT_TRUE(IsWindow(window));
    // The peer answers wParam + lParam, so i and -1000 give i - 1000.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(SendMessageA(window, 0x500, static_cast<WPARAM>(i), -1000), i - 1000);
    // Negative values travel intact.
    EXPECT_EQ(SendMessageA(window, 0x500, 0, -2147483647 - 1), -2147483647 - 1);
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(peer.wait(), 0);
}

TEST(CrossProcess, AGoneWindowFailsAtOnceInsteadOfHanging)
{
    HWND window = nullptr;
    {
        Child peer({LUMO_TEST_PEER, "window"});
        window = handleFrom(peer.readLine());
        ASSERT_EQ(SendMessageA(window, 0x500, 1, 1), 2);
        // Killed while its window still exists, so the handle now names a window of a process that
        // is gone.
        peer.kill();
        peer.wait();
    }
    SetLastError(0);
    // The send returns 0 at once instead of waiting for an answer that cannot come.
    EXPECT_EQ(SendMessageA(window, 0x500, 1, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(IsWindow(window));
    // A handle of this very process that names no window.
    const auto ownSlot = 0x80000000u | (static_cast<std::uint32_t>(GetCurrentProcessId()) << 9) | 500u;
    EXPECT_EQ(SendMessageA(WindowNumberToHandle(ownSlot), 0x500, 1, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Small numbers, such as control ids, are never window handles.
    EXPECT_FALSE(IsWindow(WindowNumberToHandle(1025)));
    EXPECT_EQ(SendMessageA(WindowNumberToHandle(1025), 0x500, 1, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(CrossProcess, ACrashLeavesNothingThatBreaksTheNextRun)
{
    std::string socket;
    {
        // This peer exits abnormally after printing its handle, so it never removes its socket.
        Child crashing({LUMO_TEST_PEER, "window", "--crash-after-handle"});
        crashing.readLine();
        // The socket path is derived from the process id, so it can be computed after the child is
        // gone.
        socket = lumo::MessageChannel::socketPath(static_cast<DWORD>(crashing.pid()));
        crashing.wait();
    }
    EXPECT_TRUE(std::filesystem::exists(socket)); // left behind by the crash
    Child peer({LUMO_TEST_PEER, "window"});
    HWND window = handleFrom(peer.readLine());
    EXPECT_EQ(SendMessageA(window, 0x500, 2, 3), 5);
    EXPECT_FALSE(std::filesystem::exists(socket)); // cleared by the next listener
    SendMessageA(window, WM_CLOSE, 0, 0);
}

TEST(CrossProcess, HandledOnlyWhileTheReceiverTakesMessages)
{
    // With --no-pump the peer does not take messages at first, so the 100 ms send times out with
    // ERROR_TIMEOUT; the 5000 ms send later returns non-zero with the result 4 + 4 = 8.
    Child peer({LUMO_TEST_PEER, "window", "--no-pump", "400"});
    HWND window = handleFrom(peer.readLine());
    DWORD_PTR result = 0;
    EXPECT_EQ(SendMessageTimeoutA(window, 0x500, 1, 1, SMTO_NORMAL, 100, &result), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    // Once it takes messages, the same send goes through.
    EXPECT_EQ(SendMessageTimeoutA(window, 0x500, 4, 4, SMTO_NORMAL, 5000, &result), 1);
    EXPECT_EQ(result, 8u);
    SendMessageA(window, WM_CLOSE, 0, 0);
}

TEST(CrossProcess, SystemMessagesWithPointersAreRefused)
{
    Child peer({LUMO_TEST_PEER, "window"});
    HWND window = handleFrom(peer.readLine());
    char text[16] = "x";
    // WM_GETTEXT and WM_SETTEXT carry a pointer that is only valid in the sending process, so the
    // receiver refuses them with ERROR_ACCESS_DENIED instead of using it.
    EXPECT_EQ(SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SendMessageA(window, WM_SETTEXT, 0, 0x1234), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SendMessageA(window, OCM__BASE + WM_NOTIFY, 0, 0x1234), 0); // a forged reflection
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SendMessageA(window, 0x500, 1, 2), 3); // still serving
    SendMessageA(window, WM_CLOSE, 0, 0);
}

TEST(CrossProcess, AnotherProcessReachesAWindowOfThisOne)
{
    // Static because the procedure is a lambda without captures, which is what lets it convert to
    // a plain function pointer.
    static int received = 0;
    WNDCLASSA cls {};
    cls.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == 0x720) {
            received += static_cast<int>(wp);
            // Sums wParam across calls and answers twice lParam: the sends 6, 21 and 1, -4 leave
            // received at 7 and answer 42 and -8.
            return lp * 2;
        }
        return DefWindowProcA(w, m, wp, lp);
    };
    cls.lpszClassName = "CrossTarget";
    RegisterClassA(&cls);
    // A message-only window, reached only by its handle.
    HWND window = CreateWindowExA(0, "CrossTarget", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // Printed as a signed 32-bit number, the same form handleFrom reads back.
    const std::string handle = std::to_string(static_cast<std::int32_t>(HandleToWindowNumber(window)));
    // After the handle come two groups of message, wParam and lParam; the sender prints one line
    // per send, starting with the result.
    Child sender({LUMO_TEST_PEER, "send", handle, "0x720", "6", "21", "0x720", "1", "-4"});
    // The sender blocks until this thread takes messages; sent messages are
    // handled inside the wait and never come out of the queue.
    while (received < 7)
        MsgWaitForInput(100);
    EXPECT_EQ(sender.readLine(), "42 0");
    EXPECT_EQ(sender.readLine(), "-8 0");
    EXPECT_EQ(sender.wait(), 0);
    DestroyWindow(window);
}

TEST(CrossProcess, MsgwatchPrintsWhatItReceivesAndAsksToStop)
{
    // From the results below, msgwatch answers 0 to the first two messages and 1 to each later
    // one, and prints every message it gets, WM_CLOSE too.
    Child watch({LUMO_MSGWATCH, "--stop-at", "2", "--exit-after", "20"});
    HWND window = handleFrom(watch.readLine());
    EXPECT_EQ(SendMessageA(window, 0x720, 1, 125), 0);
    EXPECT_EQ(SendMessageA(window, 0x720, 6, 3), 0);
    EXPECT_EQ(SendMessageA(window, 0x720, 6, 4), 1);
    EXPECT_EQ(SendMessageA(window, 0x720, 6, 5), 1);
    // Each line gives the message as four hex digits, then wParam and lParam, in the order
    // received.
    EXPECT_EQ(watch.readLine(), "0x0720 1 125");
    EXPECT_EQ(watch.readLine(), "0x0720 6 3");
    EXPECT_EQ(watch.readLine(), "0x0720 6 4");
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(watch.readLine(), "0x0720 6 5");
    // 0x0010 is WM_CLOSE, printed before msgwatch exits with 0.
    EXPECT_EQ(watch.readLine(), "0x0010 0 0");
    EXPECT_EQ(watch.wait(), 0);
}
