// How the display layer hands window surfaces to the drawing layer.
// GetDC, GetWindowDC and ReleaseDC ask the registered provider where a
// window's pixels are; BeginPaint in the window layer makes its context with
// CreateTargetDC, clipped to the update area.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <memory>

namespace lumo::gdi {

struct DeviceContextTarget {
    std::shared_ptr<Surface> surface;
    POINT origin{0, 0}; // where the context's (0, 0) lies on the surface
    Region visible;     // the pixels the context may touch, in surface coordinates
    HWND window = nullptr;
};

class WindowSurfaceProvider {
public:
    virtual ~WindowSurfaceProvider() = default;
    // Fills `target` for the client area (wholeWindow false) or the whole
    // window including its frame; false for an unknown window. A null
    // window means the screen.
    virtual bool targetFor(HWND window, bool wholeWindow, DeviceContextTarget& target) = 0;
    // Called by ReleaseDC and DeleteDC once drawing through the context is done,
    // so the display can present the changed pixels.
    virtual void released(HWND window) { (void)window; }
};

// Registered by the display at start-up; null unregisters.
void SetWindowSurfaceProvider(WindowSurfaceProvider* provider);

// A context over a target, as BeginPaint needs it; delete with DeleteDC.
HDC CreateTargetDC(const DeviceContextTarget& target);
// The surface and visible region behind a context, for the display.
bool GetTargetOfDC(HDC dc, DeviceContextTarget& target);

// Resources of modules (icons, cursors) come from the resource layer.
using IconResourceLoader = HICON (*)(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height);
void SetIconResourceLoader(IconResourceLoader loader);

} // namespace lumo::gdi
