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

// Artwork of a module's bitmap, icon and cursor resources is PNG; the
// resource layer finds it, the drawing layer decodes and sizes it.
struct ImageResource {
    const void* data = nullptr;
    std::size_t size = 0;
    POINT hotSpot{0, 0}; // cursors only
};
// `imageType` is IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR; false when the
// module has no such resource.
using ImageResourceLookup = bool (*)(HINSTANCE instance, LPCSTR name, UINT imageType, ImageResource& out);
void SetImageResourceLookup(ImageResourceLookup lookup);

// Told after SetSysColors changed colours, so that the window layer can
// send WM_SYSCOLORCHANGE to every top-level window.
using SysColorChangeListener = void (*)();
void SetSysColorChangeListener(SysColorChangeListener listener);

} // namespace lumo::gdi
