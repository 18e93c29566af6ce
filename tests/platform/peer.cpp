// A second process for the tests: a window in another process, or a sender
// of messages to one.
//   peer window [--no-pump MS] [--crash-after-handle]
//       prints its window handle, then takes messages until WM_CLOSE; replies
//       wParam + lParam to message 0x500, and 0 to others.
//   peer send HANDLE MESSAGE WPARAM LPARAM...  sends each, prints "result error"
//   peer args OUTFILE ARG...  writes its arguments, one per line, and exits 7
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

LRESULT peerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case 0x500:
        return static_cast<LRESULT>(wParam) + lParam;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int runWindow(int argc, char** argv)
{
    long noPumpMs = 0;
    bool crash = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-pump") == 0 && i + 1 < argc)
            noPumpMs = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--crash-after-handle") == 0)
            crash = true;
    }
    WNDCLASSA cls {};
    cls.lpfnWndProc = peerProc;
    cls.lpszClassName = "Peer";
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, "Peer", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    std::printf("%d\n", static_cast<int>(static_cast<std::int32_t>(HandleToWindowNumber(window))));
    std::fflush(stdout);
    if (crash)
        std::abort();
    if (noPumpMs > 0)
        Sleep(static_cast<DWORD>(noPumpMs));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

int runSend(int argc, char** argv)
{
    if (argc < 6)
        return 2;
    HWND window = WindowNumberToHandle(static_cast<std::uint32_t>(std::strtol(argv[2], nullptr, 10)));
    for (int i = 3; i + 2 < argc; i += 3) {
        SetLastError(0);
        const LRESULT result = SendMessageA(window, static_cast<UINT>(std::strtoul(argv[i], nullptr, 0)),
                                            std::strtoul(argv[i + 1], nullptr, 0), std::strtol(argv[i + 2], nullptr, 0));
        std::printf("%ld %u\n", static_cast<long>(result), GetLastError());
    }
    return 0;
}

int runArgs(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    FILE* out = std::fopen(argv[2], "w");
    if (!out)
        return 3;
    for (int i = 3; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    char cwd[4096];
    std::fprintf(out, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    std::fclose(out);
    return 7;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "window") == 0)
        return runWindow(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "send") == 0)
        return runSend(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "args") == 0)
        return runArgs(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "sleep") == 0) {
        Sleep(static_cast<DWORD>(argc >= 3 ? std::strtol(argv[2], nullptr, 10) : 1000));
        return 3;
    }
    return 2;
}
