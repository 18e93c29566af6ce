/*
 * Runs a message loop for a fixed span of wall-clock time: each pass waits up to 20 ms for input,
 * then drains and dispatches every queued message.
 */
#include "tests/support/MessagePump.h"

#include "platform/user/User.h"

#include <chrono>

namespace lumo::test {

void pumpMessagesFor(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG msg;
    while (std::chrono::steady_clock::now() < end) {
        MsgWaitForInput(20);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

} // namespace lumo::test
