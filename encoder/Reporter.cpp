#include "encoder/Reporter.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/Types.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

namespace lumoenc {

Reporter::Reporter(std::int32_t window) : window_(window)
{
    // Tests shorten the wait; a person answering the cancel question needs
    // the long one.
    if (const char* text = std::getenv("LUMOENC_REPLY_TIMEOUT_MS")) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 10);
        if (end != text && *end == '\0' && value > 0 && value <= DefaultReplyTimeout)
            replyTimeout_ = static_cast<unsigned>(value);
    }
}

long Reporter::send(EncoderMessageKind kind, std::int32_t value)
{
    if (window_ == 0)
        return 0;
    const HWND hwnd = WindowNumberToHandle(static_cast<std::uint32_t>(window_));
    SetLastError(ERROR_SUCCESS);
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(hwnd, EncoderMessage, static_cast<WPARAM>(kind), static_cast<LPARAM>(value),
                            SMTO_NORMAL, replyTimeout_, &result))
        return static_cast<long>(result);
    const DWORD error = GetLastError();
    if (error == ERROR_TIMEOUT) {
        // A reply that comes later would be taken for the next one's; the
        // run goes on without a window rather than wait for ever.
        std::fprintf(stderr, "lumoenc: window %d did not answer within %u ms; going on without reports\n",
                     static_cast<int>(window_), static_cast<unsigned>(replyTimeout_));
        window_ = 0;
    } else if (error == ERROR_INVALID_WINDOW_HANDLE) {
        std::fprintf(stderr, "lumoenc: window %d is gone; going on without reports\n",
                     static_cast<int>(window_));
        window_ = 0;
    }
    return 0;
}

bool Reporter::progress(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    if (seconds <= lastPosition_)
        return false;
    lastPosition_ = seconds;
    const std::int32_t value = seconds > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(seconds);
    return send(EncoderMessageKind::Progress, value) == 1;
}

}  // namespace lumoenc
