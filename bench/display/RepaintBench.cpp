// Full repaint of a 640 x 480 window holding 40 lines of text and 20 edged
// rectangles, through the whole window path: invalidate, WM_PAINT with
// BeginPaint/EndPaint, and the display showing the pixels. Headless by
// default; "x11" starts an Xvfb of its own (or uses DISPLAY with
// "x11 --existing"). Goal: at least 300 repaints per second headless.
#include "platform/display/Desktop.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Times full repaints of one popup window through the window layer, so each figure covers
// invalidation, the WM_PAINT handler's drawing and the display driver presenting the result. main
// chooses the driver through LUMO_DISPLAY, and may first start a private Xvfb with startXvfb. It
// then registers paintProc and repeats InvalidateRect plus UpdateWindow until the time budget is
// spent. g_font is created in main and read by paintProc on every paint, so it must exist before
// the first UpdateWindow.
HFONT g_font = nullptr;

LRESULT CALLBACK paintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // The fill covers the whole 640 x 480 client area rather than ps.rcPaint, so every paint
    // redraws everything.
    const RECT all {0, 0, 640, 480};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    char line[96];
    for (int i = 0; i < 40; ++i) {
        const int n = std::snprintf(line, sizeof line, "%02d  clip_%02d.avi   00:03:%02d   640 x 480   MPEG-4   Waiting",
                                    i, i, i);
        TextOutA(dc, 8, 4 + i * 12, line, n);
    }
    for (int i = 0; i < 20; ++i) {
        // The rectangles form two columns (400-500 and 510-610) and ten rows 38 pixels tall on a
        // 46-pixel pitch; for example, i = 19 gives 510,422 to 610,460.
        RECT r {400 + (i % 2) * 110, 8 + (i / 2) * 46, 500 + (i % 2) * 110, 46 + (i / 2) * 46};
        // i % 3 is zero for i = 0, 3, ..., 18, so 7 rectangles are sunken and 13 raised; BF_MIDDLE
        // fills their insides too.
        DrawEdge(dc, &r, i % 3 ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    }
    SelectObject(dc, old);
    EndPaint(window, &ps);
    return 0;
}

// Starts Xvfb on a free display number; returns its pid, or -1.
pid_t startXvfb(std::string& display)
{
    for (int n = 190; n < 290; ++n) {
        if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
            std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            continue;
        display = ":" + std::to_string(n);
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // The server counts as ready once its socket appears, polled every 50 ms for up to 5
        // seconds; if the child has already exited, the next display number is tried.
        for (int tries = 0; tries < 100; ++tries) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                return pid;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool x11 = argc > 1 && std::strcmp(argv[1], "x11") == 0;
    const bool existing = argc > 2 && std::strcmp(argv[2], "--existing") == 0;
    const double seconds = std::getenv("LUMO_BENCH_SECONDS") ? std::atof(std::getenv("LUMO_BENCH_SECONDS")) : 3.0;
    pid_t server = -1;
    if (x11 && !existing) {
        std::string display;
        server = startXvfb(display);
        if (server < 0) {
            std::fprintf(stderr, "cannot start Xvfb\n");
            return 2;
        }
        setenv("DISPLAY", display.c_str(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // LUMO_DISPLAY must be settled before Desktop::instance() is first called below, since that
    // call picks the driver.
    if (x11)
        unsetenv("LUMO_DISPLAY");
    else
        setenv("LUMO_DISPLAY", "headless", 1);
    auto& desktop = lumo::display::Desktop::instance();
    if (x11 && std::strcmp(desktop.driver().name(), "x11") != 0) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    WNDCLASSA cls {};
    cls.lpfnWndProc = paintProc;
    cls.lpszClassName = "RepaintBench";
    RegisterClassA(&cls);
    g_font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HWND window = CreateWindowExA(0, "RepaintBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                  nullptr, nullptr);
    UpdateWindow(window); // fills the glyph cache
    // Flushing here keeps the warm-up frame out of the timed span.
    desktop.driver().flush();

    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    int frames = 0;
    double elapsed = 0;
    do {
        // FALSE skips background erasing because paintProc fills the window itself; UpdateWindow
        // then delivers WM_PAINT before it returns.
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        ++frames;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < seconds);
    // The server has shown every frame once this returns.
    desktop.driver().flush();
    // Elapsed is taken again after the flush so the last wait for the display counts; for example,
    // 900 frames in 3.0 s give 300/s, 3.333 ms each.
    elapsed = std::chrono::duration<double>(clock::now() - start).count();
    const double rate = frames / elapsed;
    const auto* server11 = dynamic_cast<lumo::display::X11Display*>(&desktop.driver());
    std::printf("window repaint 640x480 (%s%s), 40 text lines, 20 edged rectangles: %.0f repaints/s (%.3f ms each)%s\n",
                desktop.driver().name(),
                server11 ? (server11->usesSharedMemory() ? ", shared memory" : ", plain images") : "", rate,
                1000.0 / rate, x11 ? "" : ", goal 300");
    DestroyWindow(window);
    DeleteObject(g_font);
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    // An X11 run always exits 0; a headless run returns 1 below 300 repaints per second.
    return x11 || rate >= 300 ? 0 : 1;
}
