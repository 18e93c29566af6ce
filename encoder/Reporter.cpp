#include "encoder/Reporter.h"

#include <cstdio>

#include "platform/base/Types.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

namespace lumoenc {

Reporter::Reporter(std::int32_t window) : window_(window) {}

long Reporter::send(EncoderMessageKind kind, std::int32_t value)
{
    if (window_ == 0)
        return 0;
    const HWND hwnd = WindowNumberToHandle(static_cast<std::uint32_t>(window_));
    SetLastError(ERROR_SUCCESS);
    const LRESULT result =
        SendMessageA(hwnd, EncoderMessage, static_cast<WPARAM>(kind), static_cast<LPARAM>(value));
    if (result == 0 && GetLastError() == ERROR_INVALID_WINDOW_HANDLE) {
        std::fprintf(stderr, "lumoenc: window %d is gone; going on without reports\n",
                     static_cast<int>(window_));
        window_ = 0;
        return 0;
    }
    return static_cast<long>(result);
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
