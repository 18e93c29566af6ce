// The window layer's side of a display: it keeps each window's update
// area and each top-level window's surface, hands WM_PAINT to the queues
// when nothing else waits, gives device contexts their surface and visible
// region, and tells the driver what to show. One per process, over the
// driver chosen by the environment.
//
// FIXME: update areas are kept without a lock; invalidating a window from
// a thread other than its own is not safe yet.
#pragma once

#include "platform/display/DisplayDriver.h"
#include "platform/gdi/GdiTarget.h"
#include "platform/user/Window.h"

#include <memory>

namespace lumo::display {

// What the display keeps per window (Window::displayData).
struct WindowState {
    gdi::Region update;   // client coordinates
    bool erase = false;   // WM_ERASEBKGND due with the next BeginPaint
    bool frame = false;   // the frame needs painting
    bool internal = false; // RDW_INTERNALPAINT: WM_PAINT even with no update area
    bool activeFrame = false;
    int pressedButton = 0; // HTCLOSE or HTMINBUTTON while the mouse holds it
    bool urgent = false;   // FlashWindow asked for attention; activation ends it
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // Top-level windows only.
    std::shared_ptr<gdi::Surface> surface;
    bool mapped = false;
};

class Desktop final : public WindowObserver, public gdi::WindowSurfaceProvider {
public:
    // Opens the display the environment names (LUMO_DISPLAY=headless, or no
    // DISPLAY, chooses the headless one) on first use; the calling thread
    // then reads its events.
    static Desktop& instance();
    static Desktop* ifOpen();
    // For tests and tools that want a particular display; fails when one is open.
    static bool open(std::unique_ptr<DisplayDriver> driver);

    DisplayDriver& driver() { return *driver_; }
    static WindowState& state(Window& window);

    // Update areas.
    void invalidate(Window& window, const gdi::Region* area, bool erase, bool children, bool frame);
    void invalidateAll(Window& window);
    void validate(Window& window, const gdi::Region* area);
    // Sends WM_NCPAINT and WM_PAINT now to the window (and its children) when due.
    void updateNow(Window& window, bool children);
    // Pushes the pixels of a window to the screen.
    void presentWindow(Window& window);

    // The surface of the top-level window that holds `window`, and where
    // `window` lies on it.
    std::shared_ptr<gdi::Surface> surfaceOf(Window& window, POINT& windowOffset);
    // The whole screen as the display shows it: desktop colour, then the
    // top-level windows from the bottom up.
    gdi::Surface composeScreen();

    // WindowObserver.
    void windowCreated(Window& window) override;
    void windowDestroyed(Window& window) override;
    void windowChanged(Window& window, const RECT& oldRect, bool wasVisible) override;
    void windowTextChanged(Window& window) override;
    void cursorChanged(HCURSOR cursor) override;
    void cursorMoved(POINT screen) override;
    void beep(UINT type) override;
    std::vector<RECT> monitors() override { return driver_->monitors(); }
    bool pointerPosition(POINT& screen) override { return driver_->pointerPosition(screen); }
    bool setSelectionText(Selection which, const std::string& text) override
    {
        driver_->setSelectionText(which, text);
        return true;
    }
    bool selectionText(Selection which, std::string& text) override
    {
        text = driver_->selectionText(which);
        return true;
    }

    // WindowSurfaceProvider.
    bool targetFor(HWND window, bool wholeWindow, gdi::DeviceContextTarget& target) override;
    void released(HWND window) override;

private:
    explicit Desktop(std::unique_ptr<DisplayDriver> driver);
    static std::unique_ptr<DisplayDriver> driverFromEnvironment();
    void adopt(Window& window);
    bool paintSource(HWND filter, MSG& msg);
    bool findPaint(Window& window, HWND filter, MSG& msg);
    void syncTopLevel(Window& window);
    gdi::Region visibleRegion(Window& window, bool wholeWindow, POINT offset);

    std::unique_ptr<DisplayDriver> driver_;
    std::shared_ptr<gdi::Surface> screen_;
    DWORD displayThread_ = 0; // reads the display's events
};

} // namespace lumo::display
