// Where windows are: the coordinate spaces of a window (screen, window,
// client), visibility along the parent chain, and hit testing. Everything
// here reads window state only.
#pragma once

#include "platform/user/Window.h"

namespace lumo {

class WindowGeometry {
public:
    // A live window of this process, or null with the last error set.
    static std::shared_ptr<Window> live(HWND window);
    // Screen position of the window rectangle's and the client area's top-left corner.
    static POINT windowOrigin(const Window& window);
    static POINT clientOrigin(const Window& window);
    static RECT screenRect(const Window& window);
    static RECT clientScreenRect(const Window& window);
    // WS_VISIBLE on the window and every ancestor, and no minimised top-level.
    static bool isShowing(const Window& window);
    // The window and every ancestor are enabled.
    static bool acceptsInput(const Window& window);
    static std::shared_ptr<Window> root(const std::shared_ptr<Window>& window);
    // Asks the window for its client area (WM_NCCALCSIZE) and keeps it.
    static void recalcClient(Window& window);
    // The deepest enabled, showing window under a screen point and the
    // WM_NCHITTEST area it reported there; null over the desktop.
    static HWND hitTest(POINT screen, int* area);

    static bool contains(const RECT& r, POINT p)
    {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    }
    static RECT offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
};

} // namespace lumo
