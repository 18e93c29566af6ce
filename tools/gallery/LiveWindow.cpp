// A real framed window on the display: on X11 when DISPLAY is set (it stays
// until closed), otherwise on the headless display, snapshotted to a PNG.
#include "LiveWindow.h"

#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Paints four font samples 22 pixels apart, then a row of edges, two icons and a focus rectangle,
// each placed from the y where the fonts end. With four faces, y ends at 98.
void paintSamples(HWND window)
{
    PAINTSTRUCT paint {};
    HDC dc = BeginPaint(window, &paint);
    RECT client {};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);

    const char* faces[] = {"Arial", "MS Sans Serif", "Liberation Serif", "DejaVu Sans Mono"};
    int y = 10;
    for (const char* face : faces) {
        // The negative height asks for a 14-pixel character height, not counting internal leading.
        HFONT font = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        HGDIOBJ old = SelectObject(dc, font);
        char line[128];
        std::snprintf(line, sizeof line, "%s: The quick brown fox converts 10 clips \xE2\x86\x92 DVD", face);
        TextOutA(dc, 10, y, line, static_cast<int>(std::strlen(line)));
        SelectObject(dc, old);
        DeleteObject(font);
        y += 22;
    }
    const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP};
    for (int i = 0; i < 4; ++i) {
        // The boxes are 60 by 40 and 70 apart (x 10 to 70, 80 to 140, up to 220 to 280), which
        // leaves the icons at 300 and 340 clear.
        RECT box {10 + i * 70, y + 10, 70 + i * 70, y + 50};
        DrawEdge(dc, &box, edges[i], BF_RECT);
    }
    HICON icon = LoadIconA(nullptr, IDI_INFORMATION);
    DrawIconEx(dc, 300, y + 12, icon, 32, 32, 0, nullptr, DI_NORMAL);
    // Draws the same icon again, in its disabled look, beside the normal one.
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 340, y + 12, 32, 32, DST_ICON | DSS_DISABLED);
    RECT focus {10, y + 60, 200, y + 80};
    DrawTextA(dc, "&Focus and mnemonic", -1, &focus, DT_SINGLELINE | DT_VCENTER);
    DrawFocusRect(dc, &focus);
    EndPaint(window, &paint);
}

LRESULT liveProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintSamples(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int showLiveWindow(const std::string& out)
{
    const char* display = std::getenv("DISPLAY");
    // Uses X11 only when DISPLAY is non-empty and LUMO_DISPLAY is unset. In every other case the
    // headless display is opened before any window is made.
    const bool onX11 = display && *display && !std::getenv("LUMO_DISPLAY");
    if (!onX11)
        lumo::display::Headless::open();
    WNDCLASSA cls {};
    cls.lpfnWndProc = liveProc;
    cls.lpszClassName = "GalleryLiveWindow";
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, cls.lpszClassName, "Lumo gallery", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, 40, 40,
                                  440, 300, nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "gallery: cannot create a window (error %u)\n", GetLastError());
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    if (!onX11) {
        // Handles whatever is queued before the window is written, so the PNG shows the window
        // after those messages.
        lumo::display::Headless::runUntilIdle();
        const std::string path = out + "/live-window.png";
        lumo::display::Headless::writeWindowPng(window, path);
        std::printf("gallery: wrote %s (headless; set DISPLAY to see it on X11)\n", path.c_str());
        DestroyWindow(window);
        return 0;
    }
    MSG msg;
    // Runs until the window is closed: WM_DESTROY posts the quit that makes GetMessageA return 0.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
