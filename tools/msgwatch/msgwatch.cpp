// msgwatch: a window that prints every message it receives. Its handle goes
// on the first line, as a signed decimal, so it can be handed to the encoder
// (or any program) in place of the converter's window.
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT EncoderMessage = 0x720;
constexpr WPARAM ProgressKind = 6;
constexpr UINT_PTR ExitTimer = 1;

struct Options {
    long stopAt = 0;       // reply 1 to the N-th progress report and later ones; 0: never
    long exitAfterMs = 0;  // 0: run until closed
};

Options options;
long progressCount = 0;
// Messages of the window's own making come before its handle is printed;
// only what arrives afterwards is watched.
bool watching = false;

LRESULT watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == ExitTimer) {
            PostQuitMessage(0);
            return 0;
        }
        break;
    default:
        break;
    }
    if (!watching)
        return DefWindowProcA(window, message, wParam, lParam);
    std::printf("0x%04x %lu %ld\n", message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
    std::fflush(stdout);
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == EncoderMessage && wParam == ProgressKind && options.stopAt > 0 && ++progressCount >= options.stopAt)
        return 1;
    return 0;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: msgwatch [--stop-at N] [--exit-after SECONDS]\n"
                 "  Prints its window handle (signed decimal) on the first line, then one line\n"
                 "  per message received: message (hex), wParam, lParam. Replies 0.\n"
                 "  --stop-at N         reply 1 to message 0x720 of kind 6 from its N-th occurrence on\n"
                 "  --exit-after SECONDS  exit after that time (fractions allowed)\n");
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stop-at") == 0 && i + 1 < argc) {
            options.stopAt = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) {
            options.exitAfterMs = static_cast<long>(std::strtod(argv[++i], nullptr) * 1000.0);
        } else {
            usage();
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    WNDCLASSA cls {};
    cls.lpfnWndProc = watch;
    cls.lpszClassName = "LumoMessageWatch";
    if (!RegisterClassA(&cls))
        return 1;
    HWND window = CreateWindowExA(0, cls.lpszClassName, "msgwatch", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "msgwatch: cannot create a window (error %u)\n", GetLastError());
        return 1;
    }
    std::printf("%d\n", static_cast<int>(static_cast<std::int32_t>(HandleToWindowNumber(window))));
    std::fflush(stdout);
    watching = true;
    if (options.exitAfterMs > 0)
        SetTimer(window, ExitTimer, static_cast<UINT>(options.exitAfterMs), nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DestroyWindow(window);
    return 0;
}
