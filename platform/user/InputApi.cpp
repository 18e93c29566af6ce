// Focus, activation, capture, mouse tracking, cursor, key state, enabling.
#include "platform/kernel/Kernel.h"
#include "platform/user/InputRouter.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"

using lumo::InputRouter;
using lumo::WindowGeometry;

HWND SetFocus(HWND window)
{
    return InputRouter::instance().setFocus(window);
}

HWND GetFocus()
{
    return InputRouter::instance().focus();
}

HWND SetActiveWindow(HWND window)
{
    // A null window is passed on and clears the active window; a handle that is not live fails.
    if (window && !WindowGeometry::live(window))
        return nullptr;
    return InputRouter::instance().setActive(window, false);
}

HWND GetActiveWindow()
{
    return InputRouter::instance().active();
}

BOOL SetForegroundWindow(HWND window)
{
    if (!WindowGeometry::live(window))
        return FALSE;
    // One desktop, one program in front: the foreground is the active window.
    InputRouter::instance().setActive(window, false);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return InputRouter::instance().active();
}

HWND SetCapture(HWND window)
{
    if (window && !WindowGeometry::live(window))
        return nullptr;
    return InputRouter::instance().setCapture(window);
}

BOOL ReleaseCapture()
{
    // Always succeeds; a window that held the capture hears WM_CAPTURECHANGED.
    InputRouter::instance().setCapture(nullptr);
    return TRUE;
}

HWND GetCapture()
{
    return InputRouter::instance().capture();
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // TME_QUERY fills the caller's structure in place, so it is passed by reference.
    return InputRouter::instance().trackMouse(*track) ? TRUE : FALSE;
}

// GetKeyState follows messages already resolved, while GetAsyncKeyState follows the device as
// injected, which can be ahead of the queue.
SHORT GetKeyState(int virtualKey)
{
    return InputRouter::instance().keyState(virtualKey);
}

SHORT GetAsyncKeyState(int virtualKey)
{
    return InputRouter::instance().asyncKeyState(virtualKey);
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The display knows where the pointer is even while it is over other
    // programs, which send us no motion.
    if (auto* observer = lumo::windowObserver(); observer && observer->pointerPosition(*point))
        return TRUE;
    *point = InputRouter::instance().cursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    InputRouter::instance().setCursorPos(POINT {x, y});
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    return InputRouter::instance().setCursor(cursor);
}

HCURSOR GetCursor()
{
    return InputRouter::instance().cursor();
}

UINT GetDoubleClickTime()
{
    return InputRouter::instance().doubleClickTime();
}

BOOL MessageBeep(UINT type)
{
    // With no display observer there is no sound, but the call still succeeds.
    if (auto* observer = lumo::windowObserver())
        observer->beep(type);
    return TRUE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    auto window = WindowGeometry::live(handle);
    if (!window)
        return FALSE;
    // The result is the previous state: TRUE when the window was disabled before the call.
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        // The style is cleared before WM_ENABLE so the handler already sees the window enabled.
        window->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendMessageA(handle, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // WM_CANCELMODE goes out while the window is still enabled. Focus and capture inside it
        // are then dropped before it hears WM_ENABLE.
        SendMessageA(handle, WM_CANCELMODE, 0, 0);
        window->style |= WS_DISABLED;
        InputRouter::instance().windowDisabled(handle);
        SendMessageA(handle, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}
