// What a display does for the window layer: it shows top-level windows
// (their pixels, position, stacking and title), the cursor and the bell,
// and feeds mouse and keyboard input to the input router. Both displays
// (X11 and headless) draw the same pixels: the window layer draws every
// top-level window, frame included, into a surface the driver provides.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"

#include <memory>
#include <string>
#include <vector>

namespace lumo::display {

using lumo::Selection;

class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;

    virtual const char* name() const = 0;
    virtual SIZE screenSize() const = 0;
    // The monitors' rectangles, the primary first.
    virtual std::vector<RECT> monitors() const
    {
        const SIZE size = screenSize();
        return {RECT {0, 0, size.cx, size.cy}};
    }

    // The pixels of a top-level window of the given size; called again when
    // the size changes. The old surface's content need not survive.
    virtual std::shared_ptr<gdi::Surface> createSurface(HWND window, SIZE size) = 0;
    // Shows, hides and places a top-level window (screen coordinates).
    virtual void showWindow(HWND window, const RECT& rect, DWORD style, DWORD exStyle) = 0;
    virtual void hideWindow(HWND window, bool minimized) = 0;
    virtual void moveWindow(HWND window, const RECT& rect) = 0;
    // Top of the stack first.
    virtual void restack(const std::vector<HWND>& order) = 0;
    virtual void setTitle(HWND window, const std::string& title) = 0;
    // The window's icons (WM_SETICON), for task bars and switchers.
    virtual void setIcons(HWND window, HICON big, HICON small) { (void)window, (void)big, (void)small; }
    // The window became the active one: the display gives it the keyboard.
    virtual void activate(HWND window) { (void)window; }
    // Asks the desktop to draw the user's eye to the window (or stop).
    virtual void setUrgent(HWND window, bool urgent) { (void)window, (void)urgent; }
    virtual void destroyWindow(HWND window) = 0;
    // The pixels of `dirty` (window coordinates) changed.
    virtual void present(HWND window, const RECT& dirty) = 0;
    // Drawing into the window's surface is about to start: a display that
    // reads the surface after present() returns waits until it is done.
    virtual void beforeDrawing(HWND window) { (void)window; }

    // UTF-8 text of a selection, shared with other programs.
    virtual void setSelectionText(Selection which, const std::string& text) = 0;
    virtual std::string selectionText(Selection which) = 0;

    virtual void setCursor(HCURSOR cursor) = 0;
    virtual void warpPointer(POINT screen) = 0;
    // The pointer's place as the device has it; false when only our own
    // input tells (headless).
    virtual bool pointerPosition(POINT& screen) const { (void)screen; return false; }
    virtual void beep() = 0;

    // Where events arrive (-1: none) and how they are read: the display's
    // thread waits on the descriptor along with its message queue.
    virtual int eventDescriptor() const { return -1; }
    virtual void processEvents() {}
    // Pushes what is pending to the display.
    virtual void flush() {}
};

} // namespace lumo::display
