// What every standard control shares: its window, its font, its parent's
// notifications and colours, and the window procedure that finds the
// control object behind a window and hands it the message.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <memory>
#include <string>

namespace lumo::controls {

class Control {
public:
    explicit Control(HWND window) : window_(window) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND handle() const { return window_; }
    virtual LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // The object behind a window of one of our classes, or null. Found
    // also while the window is being destroyed, so WM_DESTROY and
    // WM_NCDESTROY reach the object.
    static Control* fromHandle(HWND window);
    // Keeps the object in (or, with null, clears) the window's first extra slot.
    static void attach(HWND window, Control* object);

protected:
    DWORD style() const;
    HWND parent() const;
    int controlId() const;
    bool hasFocus() const;
    bool isEnabled() const;
    RECT clientRect() const;
    std::string windowText() const;
    void invalidate(bool erase = false);

    // WM_COMMAND to the parent with this control's identifier.
    void notifyCommand(int code);
    // WM_NOTIFY to the parent; fills in the header.
    LRESULT notify(NMHDR& header, UINT code);
    // Sets the default text and background colours, then asks the parent
    // for the background brush (WM_CTLCOLOR...), which may change them;
    // the background colour's brush when the parent has none.
    HBRUSH backgroundBrush(HDC dc, UINT message, int fallbackColor, int textColor = COLOR_WINDOWTEXT);

    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT onGetFont() const;
    HFONT font() const;

private:
    HWND window_;
    HFONT font_ = nullptr;
};

// A paint cycle: BeginPaint, the control's font selected, and the drawing
// context the style painter takes.
class PaintScope {
public:
    PaintScope(HWND window, HFONT font);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC dc() const { return dc_; }
    gdi::DeviceContext* context() const { return context_.get(); }
    explicit operator bool() const { return dc_ && context_; }

private:
    HWND window_;
    PAINTSTRUCT paint_ {};
    HDC dc_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    std::shared_ptr<gdi::DeviceContext> context_;
};

// The window procedure of a control class: makes the object on
// WM_NCCREATE, keeps it in the window's first extra slot, and deletes it
// on WM_NCDESTROY.
template <class T>
LRESULT CALLBACK controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        Control::attach(window, new T(window));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    auto* object = Control::fromHandle(window);
    if (!object)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        Control::attach(window, nullptr);
        delete object;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return object->dispatch(message, wParam, lParam);
}

// Registers one control class with room for the object pointer.
ATOM registerControlClass(const char* name, WNDPROC procedure, LPCSTR cursor, UINT classStyle = 0);
// Whether a class procedure is one of the standard controls' own (so the
// window's first extra slot holds a Control).
bool isControlProcedure(WNDPROC procedure);

} // namespace lumo::controls
