// Full repaint of a 640 x 480 surface holding 40 lines of text and 20
// edged rectangles, as a window's paint handler would do it through a
// window context. Goal: at least 300 repaints per second.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiTarget.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Window surface provider that knows one window: only the handle held in window gets a drawing
// target, and that target covers the whole 640 x 480 surface.
class OneWindow : public lumo::gdi::WindowSurfaceProvider {
public:
    std::shared_ptr<lumo::gdi::Surface> surface = std::make_shared<lumo::gdi::Surface>(640, 480);
    // Any handle value works here: it only has to match the comparison in targetFor, and no real
    // window is created for it.
    HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10010));
    bool targetFor(HWND w, bool, lumo::gdi::DeviceContextTarget& target) override
    {
        // Every other handle gets false, so a device context asked for it finds no surface to draw
        // on.
        if (w != window)
            return false;
        target.surface = surface;
        target.window = w;
        target.visible = lumo::gdi::Region(surface->bounds());
        return true;
    }
};

void repaint(HWND window, HFONT font)
{
    HDC dc = GetDC(window);
    const RECT all{0, 0, 640, 480};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // The previous font is kept so it can be selected back before the context is released.
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    char line[96];
    for (int i = 0; i < 40; ++i) {
        const int n = std::snprintf(line, sizeof line, "%02d  clip_%02d.avi   00:03:%02d   640 x 480   MPEG-4   Waiting", i,
                                    i, i);
        TextOutA(dc, 8, 4 + i * 12, line, n);
    }
    for (int i = 0; i < 20; ++i) {
        RECT r{400 + (i % 2) * 110, 8 + (i / 2) * 46, 500 + (i % 2) * 110, 46 + (i / 2) * 46};
        // i divisible by 3 (0, 3, 6, ...) gives a sunken edge, every other box a raised one.
        DrawEdge(dc, &r, i % 3 ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    OneWindow display;
    // Installed before the first GetDC so the fake handle resolves to this surface; cleared again
    // before main returns, while display still exists.
    lumo::gdi::SetWindowSurfaceProvider(&display);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    repaint(display.window, font); // fills the glyph cache
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    int frames = 0;
    double elapsed = 0;
    // A do/while runs at least one timed frame, so elapsed is above zero when rate divides by it.
    do {
        repaint(display.window, font);
        ++frames;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < seconds);
    const double rate = frames / elapsed;
    std::printf("gdi repaint 640x480, 40 text lines, 20 edged rectangles: %.0f repaints/s (%.3f ms each), goal 300\n",
                rate, 1000.0 / rate);
    DeleteObject(font);
    lumo::gdi::SetWindowSurfaceProvider(nullptr);
    // Exit status 1 when the measured rate is under 300 repaints per second.
    return rate >= 300 ? 0 : 1;
}
