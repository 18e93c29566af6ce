/*
 * Links window handles to their Control objects, which are kept in the first extra slot of the
 * window's record in the window table. Gives controls small wrappers for style, parent, focus and
 * text, sends WM_COMMAND and WM_NOTIFY to the parent, and asks the parent for background colours.
 * Provides the paint scope that pairs BeginPaint with EndPaint and restores the font. Registers
 * control classes with room for that one pointer.
 */
#include "platform/controls/Control.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/StylePainter.h"
#include "platform/user/Window.h"

#include <cstring>

namespace lumo::controls {

namespace {

// The window behind a handle when it is one of ours: only windows of our
// classes keep a Control in their first slot, and the class's procedure
// says so even when the window is subclassed.
std::shared_ptr<Window> controlWindow(HWND handle)
{
    auto window = WindowTable::instance().find(handle);
    // All three checks must pass: the window has a class, the class procedure is a control
    // procedure, and the extra bytes can hold a pointer.
    if (!window || !window->windowClass || !isControlProcedure(window->windowClass->info.lpfnWndProc)
        || window->extra.size() < sizeof(Control*))
        return nullptr;
    return window;
}

} // namespace

Control* Control::fromHandle(HWND handle)
{
    // The slot is read directly: the window functions refuse a window that
    // is being destroyed, but its object still has to hear of it.
    const auto window = controlWindow(handle);
    if (!window)
        return nullptr;
    Control* object = nullptr;
    // The pointer's bytes are copied out of the raw extra buffer rather than read through a cast
    // of that buffer.
    std::memcpy(&object, window->extra.data(), sizeof(object));
    return object;
}

void Control::attach(HWND handle, Control* object)
{
    // Windows that are not ours are left as they are, without any error.
    if (const auto window = controlWindow(handle))
        std::memcpy(window->extra.data(), &object, sizeof(object));
}

DWORD Control::style() const
{
    return static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
}

HWND Control::parent() const
{
    return GetParent(window_);
}

int Control::controlId() const
{
    return GetDlgCtrlID(window_);
}

bool Control::hasFocus() const
{
    return GetFocus() == window_;
}

bool Control::isEnabled() const
{
    return IsWindowEnabled(window_) != FALSE;
}

RECT Control::clientRect() const
{
    RECT r {};
    GetClientRect(window_, &r);
    return r;
}

std::string Control::windowText() const
{
    const int length = GetWindowTextLengthA(window_);
    // One more character gives room for the terminator: for a length of 5 the buffer holds 6 and
    // copied is 5.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window_, text.data(), length + 1);
    // Cuts the string to what was copied, so a failed copy gives an empty string.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void Control::invalidate(bool erase)
{
    InvalidateRect(window_, nullptr, erase ? TRUE : FALSE);
}

void Control::notifyCommand(int code)
{
    if (HWND p = parent())
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(controlId(), code), reinterpret_cast<LPARAM>(window_));
}

LRESULT Control::notify(NMHDR& header, UINT code)
{
    header.hwndFrom = window_;
    header.idFrom = static_cast<UINT_PTR>(controlId());
    header.code = code;
    HWND p = parent();
    return p ? SendMessageA(p, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

HBRUSH Control::backgroundBrush(HDC dc, UINT message, int fallbackColor, int textColor)
{
    // The defaults are set first so that a parent answering WM_CTLCOLOR can override them in the
    // same DC.
    SetTextColor(dc, gdi::StylePainter::current().color(textColor));
    SetBkColor(dc, gdi::StylePainter::current().color(fallbackColor));
    if (HWND p = parent()) {
        const LRESULT answer = SendMessageA(p, message, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(window_));
        if (answer)
            return reinterpret_cast<HBRUSH>(answer);
    }
    // A zero answer means the parent offers no brush. The system colour brush belongs to the
    // system and is not freed by the caller.
    return GetSysColorBrush(fallbackColor);
}

LRESULT Control::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT Control::onSetFont(WPARAM wParam, LPARAM lParam)
{
    const auto font = reinterpret_cast<HFONT>(wParam);
    // Setting the same font again neither stores it nor redraws. The handle is only stored, never
    // deleted here.
    if (font_ == font)
        return 0;
    font_ = font;
    // The low word of lParam is the WM_SETFONT redraw flag.
    if (LOWORD(lParam))
        invalidate(true);
    return 0;
}

LRESULT Control::onGetFont() const
{
    return reinterpret_cast<LRESULT>(font_);
}

HFONT Control::font() const
{
    return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

PaintScope::PaintScope(HWND window, HFONT font) : window_(window)
{
    dc_ = BeginPaint(window, &paint_);
    // When BeginPaint fails, no font is selected and the destructor does nothing.
    if (!dc_)
        return;
    oldFont_ = SelectObject(dc_, font);
    context_ = gdi::DeviceContext::fromHandle(dc_);
}

PaintScope::~PaintScope()
{
    if (!dc_)
        return;
    // The old font goes back into the DC before EndPaint releases it.
    SelectObject(dc_, oldFont_);
    EndPaint(window_, &paint_);
}

ATOM registerControlClass(const char* name, WNDPROC procedure, LPCSTR cursor, UINT classStyle)
{
    WNDCLASSEXA info {};
    info.cbSize = sizeof(info);
    // CS_GLOBALCLASS is always added, whatever style the caller passes.
    info.style = classStyle | CS_GLOBALCLASS;
    info.lpfnWndProc = procedure;
    // Exactly one pointer-sized slot, which controlWindow requires before the object is read.
    info.cbWndExtra = sizeof(LONG_PTR);
    info.hCursor = LoadCursorA(nullptr, cursor);
    info.lpszClassName = name;
    return RegisterSystemControlClass(info);
}

} // namespace lumo::controls
