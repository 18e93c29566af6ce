/*
 * Gives windows their default non-client behaviour: frame and caption sizes from the style bits,
 * hit testing, painting through the current StylePainter, and the modal loops that move a window,
 * size it or press a caption button. defaultProcedure sends the WM_NC* messages, move and size
 * system commands, cursor, paint, erase and icon messages to handlers here. It returns false for
 * everything else. Each window's frame state (active look, pressed button, icons, urgency) lives
 * in Desktop::state and is shared by the handlers and paint. AdjustWindowRectEx uses the same
 * insets as WM_NCCALCSIZE.
 */
#include "platform/display/NonClient.h"

#include "platform/display/Desktop.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/StylePainter.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/InputRouter.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <functional>

namespace lumo::display {

namespace {

using Button = gdi::StylePainter::CaptionButton;

// Gives the mask bit of a caption button, the way the painter's button sets are built.
unsigned bit(Button b)
{
    return 1u << static_cast<unsigned>(b);
}

// Checked in this order: a thick frame wins over a dialog frame, and a dialog frame wins over a
// plain border. A window with none of these has width zero.
int frameWidth(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return gdi::SystemMetrics::metric(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return gdi::SystemMetrics::metric(SM_CXDLGFRAME);
    if (style & WS_BORDER)
        return gdi::SystemMetrics::metric(SM_CXBORDER);
    return 0;
}

int edgeWidth(DWORD exStyle)
{
    if (exStyle & WS_EX_CLIENTEDGE)
        return gdi::SystemMetrics::metric(SM_CXEDGE);
    // A static edge is always one pixel wide.
    return (exStyle & WS_EX_STATICEDGE) ? 1 : 0;
}

bool isMouseInput(UINT m)
{
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

// Waits for the next message of a mouse-tracking loop; false when the
// loop must end (quit, or the window went away).
bool nextTrackingMessage(HWND window, MSG& msg)
{
    // GetMessage returns 0 on WM_QUIT and a negative value on error; both end the loop.
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
        // The loop has taken the WM_QUIT, so it is posted again, with its exit code, for the outer
        // loop to see.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    // A message dispatched during the loop may have destroyed the window.
    return got > 0 && IsWindow(window);
}

// The modal loop of a move or a size: the window follows the mouse until
// the button is released; Esc puts it back where it started.
void trackMoveOrSize(HWND handle, POINT start, const std::function<void(POINT)>& follow)
{
    // Capture keeps mouse messages coming to this loop even when the pointer leaves the window. If
    // another window takes capture, the loop ends.
    SetCapture(handle);
    SendMessageA(handle, WM_ENTERSIZEMOVE, 0, 0);
    MSG msg {};
    while (GetCapture() == handle && nextTrackingMessage(handle, msg)) {
        if (msg.message == WM_MOUSEMOVE) {
            // Uses the message's own screen point, not where the pointer is now.
            follow(msg.pt);
        } else if (msg.message == WM_LBUTTONUP) {
            follow(msg.pt);
            break;
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            follow(start);
            break;
        } else if (!isMouseInput(msg.message)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (GetCapture() == handle)
        ReleaseCapture();
    // WM_EXITSIZEMOVE pairs with the WM_ENTERSIZEMOVE sent above, unless the window is gone.
    if (IsWindow(handle))
        SendMessageA(handle, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace

RECT NonClient::insets(DWORD style, DWORD exStyle)
{
    // Every side gets the frame plus the edge, and with a caption the top also gets the caption
    // height. If the frame is 4, the client edge 2 and the caption 18, the insets are {6, 24, 6,
    // 6}.
    const int f = frameWidth(style, exStyle) + edgeWidth(exStyle);
    RECT r {f, f, f, f};
    if (hasCaption(style))
        r.top += gdi::SystemMetrics::metric(SM_CYCAPTION);
    return r;
}

RECT NonClient::captionRect(const Window& window)
{
    // The client edge is drawn below the caption, so only the frame width offsets the caption.
    const int f = frameWidth(window.style, window.exStyle);
    const LONG width = window.rect.right - window.rect.left;
    // The caption's last row is a line of the face colour between caption and client.
    return {f, f, width - f, f + gdi::SystemMetrics::metric(SM_CYCAPTION) - 1};
}

unsigned NonClient::captionButtons(const Window& window)
{
    if (!(window.style & WS_SYSMENU))
        return 0;
    // Every window with a system menu has Close; Minimize and Maximize follow their style bits.
    unsigned buttons = bit(Button::Close);
    if (window.style & WS_MINIMIZEBOX)
        buttons |= bit(Button::Minimize);
    if (window.style & WS_MAXIMIZEBOX)
        buttons |= bit(Button::Maximize);
    return buttons;
}

HICON NonClient::captionIcon(Window& window)
{
    // Windows with a modal dialog frame or without a system menu show no icon.
    if (!(window.style & WS_SYSMENU) || (window.exStyle & WS_EX_DLGMODALFRAME))
        return nullptr;
    const auto& s = Desktop::state(window);
    // Icons set by WM_SETICON come first, small before big, then the class's small icon, then its
    // large one.
    if (s.smallIcon)
        return s.smallIcon;
    if (s.bigIcon)
        return s.bigIcon;
    const auto& info = window.windowClass->info;
    return info.hIconSm ? info.hIconSm : info.hIcon;
}

int NonClient::hitTest(Window& window, POINT screen)
{
    const RECT wr = WindowGeometry::screenRect(window);
    // A point outside the window rectangle hits nothing.
    if (!WindowGeometry::contains(wr, screen))
        return HTNOWHERE;
    // From here on, points are in window coordinates, the same as window.client and captionRect.
    const POINT p {screen.x - wr.left, screen.y - wr.top};
    if (WindowGeometry::contains(window.client, p))
        return HTCLIENT;
    if (hasCaption(window.style)) {
        const RECT caption = captionRect(window);
        if (WindowGeometry::contains(caption, p)) {
            const unsigned buttons = captionButtons(window);
            const auto& painter = gdi::StylePainter::current();
            static constexpr std::pair<Button, int> Areas[] = {
                {Button::Close, HTCLOSE}, {Button::Minimize, HTMINBUTTON}, {Button::Maximize, HTMAXBUTTON}};
            // Only buttons the window has are tested. Their rectangles come from the painter, so
            // hits and drawing agree.
            for (const auto& [button, area] : Areas)
                if ((buttons & bit(button)) &&
                    WindowGeometry::contains(painter.captionButtonRect(caption, button, buttons), p))
                    return area;
            // The icon area runs from the caption's left for the small icon's width plus two
            // pixels.
            if (captionIcon(window) && p.x < caption.left + 2 + gdi::SystemMetrics::metric(SM_CXSMICON))
                return HTSYSMENU;
            return HTCAPTION;
        }
    }
    if (window.style & WS_THICKFRAME) {
        const int f = gdi::SystemMetrics::metric(SM_CXFRAME);
        // Each corner area reaches the caption height plus the frame along both sides. So a press
        // on the frame a little way from a corner still sizes diagonally: with a frame of 4 and a
        // caption of 18, any x below 22 on the top frame rows is HTTOPLEFT.
        const int corner = gdi::SystemMetrics::metric(SM_CYCAPTION) + f;
        const LONG w = wr.right - wr.left, h = wr.bottom - wr.top;
        const bool left = p.x < f, right = p.x >= w - f, top = p.y < f, bottom = p.y >= h - f;
        const bool nearLeft = p.x < corner, nearRight = p.x >= w - corner;
        const bool nearTop = p.y < corner, nearBottom = p.y >= h - corner;
        // Corners are checked before plain sides, so the ends of each side size diagonally.
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // Any other point of the frame, including every point of a frame that cannot be resized, is a
    // border that does not size.
    return HTBORDER;
}

void NonClient::paint(Window& window)
{
    const RECT in = insets(window.style, window.exStyle);
    // A window without frame, caption or edge has nothing to paint.
    if (!in.left && !in.top && !in.right && !in.bottom)
        return;
    HDC dc = GetWindowDC(window.handle);
    // All drawing goes through the window DC, whose origin is the window's top-left corner, not
    // the client's.
    auto context = gdi::DeviceContext::fromHandle(dc);
    if (!context)
        return;
    auto& painter = gdi::StylePainter::current();
    const auto& s = Desktop::state(window);
    const bool active = s.activeFrame;
    RECT r {0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
    const int f = frameWidth(window.style, window.exStyle);
    if (f > 0) {
        // A frame wider than one pixel without WS_THICKFRAME is drawn as a dialog frame, and a
        // one-pixel frame as thin.
        const auto kind = (window.style & WS_THICKFRAME) ? gdi::StylePainter::Frame::Thick
                          : f > 1 ? gdi::StylePainter::Frame::Dialog
                                  : gdi::StylePainter::Frame::Thin;
        painter.drawWindowFrame(*context, r, kind, active);
        InflateRect(&r, -f, -f);
    }
    if (hasCaption(window.style)) {
        const RECT caption = captionRect(window);
        const unsigned buttons = captionButtons(window);
        painter.drawCaption(*context, caption, window.text, captionIcon(window), active, buttons);
        // pressedButton holds a hit-test code, which is mapped to a button here. Any nonzero code
        // other than HTCLOSE or HTMINBUTTON maps to Maximize. The button is drawn pressed only if
        // the window has it.
        const Button pressed = s.pressedButton == HTCLOSE ? Button::Close
                               : s.pressedButton == HTMINBUTTON ? Button::Minimize
                                                                : Button::Maximize;
        if (s.pressedButton && (buttons & bit(pressed)))
            painter.drawCaptionButton(*context, painter.captionButtonRect(caption, pressed, buttons), pressed, true,
                                      false);
        // The caption rectangle stops one row above the client area, so that row is filled with
        // the face colour on each paint.
        HBRUSH face = CreateSolidBrush(painter.color(COLOR_BTNFACE));
        const RECT line {caption.left, caption.bottom, caption.right, caption.bottom + 1};
        FillRect(dc, &line, face);
        DeleteObject(face);
        // The edge, if there is one, is drawn below that line.
        r.top = caption.bottom + 1;
    }
    if (window.exStyle & WS_EX_CLIENTEDGE)
        painter.drawEdge(*context, r, EDGE_SUNKEN, BF_RECT);
    else if (window.exStyle & WS_EX_STATICEDGE)
        painter.drawEdge(*context, r, BDR_SUNKENOUTER, BF_RECT);
    ReleaseDC(window.handle, dc);
}

bool NonClient::defaultProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto window = WindowTable::instance().find(handle);
    // Unknown handles and message-only windows are left to the caller.
    if (!window || window->messageOnly)
        return false;
    Window& w = *window;
    switch (message) {
    // Each handled message sets *result and returns true. WM_SYSCOMMAND and WM_SETCURSOR can still
    // decline and return false.
    case WM_NCCALCSIZE: *result = onNcCalcSize(w, lParam); return true;
    case WM_NCHITTEST: *result = hitTest(w, POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return true;
    case WM_NCPAINT: *result = onNcPaint(w); return true;
    case WM_NCACTIVATE: *result = onNcActivate(w, wParam); return true;
    case WM_NCLBUTTONDOWN: *result = onNcButtonDown(w, wParam, lParam); return true;
    case WM_NCLBUTTONDBLCLK: *result = onNcButtonDoubleClick(w, wParam, lParam); return true;
    case WM_SYSCOMMAND: return onSysCommand(w, wParam, result);
    case WM_SETCURSOR: return onSetCursor(w, lParam, result);
    case WM_PAINT: *result = onPaint(w); return true;
    case WM_ERASEBKGND: *result = onEraseBackground(w, reinterpret_cast<HDC>(wParam)); return true;
    case WM_SETICON: *result = onSetIcon(w, wParam, reinterpret_cast<HICON>(lParam)); return true;
    case WM_GETICON: *result = onGetIcon(w, wParam); return true;
    default: return false;
    }
}

LRESULT NonClient::onNcCalcSize(Window& window, LPARAM lParam)
{
    // A null rectangle is ignored. Otherwise the proposed window rectangle shrinks by the insets
    // and becomes the client rectangle.
    auto* r = reinterpret_cast<RECT*>(lParam);
    if (!r)
        return 0;
    const RECT in = insets(window.style, window.exStyle);
    r->left += in.left;
    r->top += in.top;
    r->right -= in.right;
    r->bottom -= in.bottom;
    return 0;
}

LRESULT NonClient::onNcPaint(Window& window)
{
    Desktop::state(window).frame = false;
    paint(window);
    return 0;
}

LRESULT NonClient::onNcActivate(Window& window, WPARAM active)
{
    auto& s = Desktop::state(window);
    const bool now = active != 0;
    // Only top-level windows are reported to the display. Activating one also ends any urgency
    // request for it.
    if (now && !window.parent)
        Desktop::instance().driver().activate(window.handle);
    if (now && !window.parent && s.urgent) {
        s.urgent = false;
        Desktop::instance().driver().setUrgent(window.handle, false);
    }
    // The frame is repainted only when its active look changes and it is showing with a caption.
    if (s.activeFrame != now) {
        s.activeFrame = now;
        if (WindowGeometry::isShowing(window) && hasCaption(window.style))
            paint(window);
    }
    // TRUE lets the activation change go ahead.
    return TRUE;
}

LRESULT NonClient::onNcButtonDown(Window& window, WPARAM area, LPARAM lParam)
{
    switch (area) {
    // A press on the caption becomes SC_MOVE, which onSysCommand handles from the message
    // position.
    case HTCAPTION: SendMessageA(window.handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam); break;
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON: trackCaptionButton(window, static_cast<int>(area)); break;
    case HTSYSMENU: SendMessageA(window.handle, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam); break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The sizing edge travels in the low bits as area - HTLEFT + 1, so HTLEFT gives 1 and
        // HTBOTTOMRIGHT gives 8; sizeByBorder decodes it.
        SendMessageA(window.handle, WM_SYSCOMMAND, SC_SIZE + (area - HTLEFT + 1), lParam);
        break;
    default: break;
    }
    return 0;
}

LRESULT NonClient::onNcButtonDoubleClick(Window& window, WPARAM area, LPARAM lParam)
{
    // A double click on the icon closes, as on the original; elsewhere it
    // counts as a second press.
    if (area == HTSYSMENU)
        return SendMessageA(window.handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
    return onNcButtonDown(window, area, lParam);
}

bool NonClient::onSysCommand(Window& window, WPARAM command, LRESULT* result)
{
    // The low four bits carry extra data, such as the sizing edge, so only the remaining bits pick
    // the command.
    switch (command & 0xFFF0) {
    case SC_MOVE: moveByCaption(window); break;
    case SC_SIZE: sizeByBorder(window, static_cast<int>(command & 0x0F)); break;
    // Other system commands are left to the caller.
    default: return false;
    }
    *result = 0;
    return true;
}

bool NonClient::onSetCursor(Window& window, LPARAM lParam, LRESULT* result)
{
    const auto area = static_cast<SHORT>(LOWORD(lParam));
    // Child windows, and areas other than the sizing edges, are declined.
    if (window.parent || area < HTLEFT || area > HTBOTTOMRIGHT)
        return false; // the window layer's own rules
    // FIXME: corners show the four-way arrow until the diagonal cursors exist.
    LPCSTR shape = IDC_SIZEALL;
    if (area == HTLEFT || area == HTRIGHT)
        shape = IDC_SIZEWE;
    else if (area == HTTOP || area == HTBOTTOM)
        shape = IDC_SIZENS;
    SetCursor(LoadCursorA(nullptr, shape));
    *result = TRUE;
    return true;
}

LRESULT NonClient::onPaint(Window& window)
{
    PAINTSTRUCT ps;
    // Validates the update region without drawing, so WM_PAINT stops arriving.
    if (BeginPaint(window.handle, &ps))
        EndPaint(window.handle, &ps);
    return 0;
}

LRESULT NonClient::onEraseBackground(Window& window, HDC dc)
{
    HBRUSH brush = window.windowClass->info.hbrBackground;
    if (!brush || !dc)
        return 0;
    // Classes may name a system colour as its index plus one.
    const auto value = reinterpret_cast<ULONG_PTR>(brush);
    // Values up to COLOR_COUNT_ are read as a colour index plus one, so 6 means system colour 5.
    if (value <= COLOR_COUNT_)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT client;
    GetClientRect(window.handle, &client);
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT NonClient::onSetIcon(Window& window, WPARAM kind, HICON icon)
{
    auto& s = Desktop::state(window);
    // Any kind other than ICON_BIG sets the small icon.
    HICON& slot = kind == ICON_BIG ? s.bigIcon : s.smallIcon;
    const HICON old = slot;
    slot = icon;
    if (!window.parent)
        Desktop::instance().driver().setIcons(window.handle, s.bigIcon, s.smallIcon);
    if (hasCaption(window.style) && WindowGeometry::isShowing(window))
        paint(window);
    // Returns the icon the slot held before this call.
    return reinterpret_cast<LRESULT>(old);
}

LRESULT NonClient::onGetIcon(Window& window, WPARAM kind)
{
    const auto& s = Desktop::state(window);
    return reinterpret_cast<LRESULT>(kind == ICON_BIG ? s.bigIcon : s.smallIcon);
}

void NonClient::trackCaptionButton(Window& window, int area)
{
    const HWND handle = window.handle;
    // The entry is kept in `hold` for the whole loop, because the loop dispatches messages that
    // may destroy the window.
    auto hold = WindowTable::instance().find(handle);
    auto& s = Desktop::state(window);
    s.pressedButton = area;
    paint(window);
    SetCapture(handle);
    bool released = false;
    MSG msg {};
    // The button looks pressed only while the pointer is over it, so moving off and back flips its
    // look.
    while (GetCapture() == handle && nextTrackingMessage(handle, msg)) {
        if (msg.message == WM_MOUSEMOVE) {
            const int now = hitTest(window, msg.pt) == area ? area : 0;
            if (now != s.pressedButton) {
                s.pressedButton = now;
                paint(window);
            }
        } else if (msg.message == WM_LBUTTONUP) {
            released = hitTest(window, msg.pt) == area;
            break;
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            break;
        } else if (!isMouseInput(msg.message)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (GetCapture() == handle)
        ReleaseCapture();
    // If the window was destroyed meanwhile, nothing more is drawn or sent.
    if (!IsWindow(handle))
        return;
    s.pressedButton = 0;
    paint(window);
    // The command is sent only when the button is released over itself; Esc or a release elsewhere
    // cancels it.
    if (released)
        SendMessageA(handle, WM_SYSCOMMAND,
                     area == HTCLOSE ? SC_CLOSE : area == HTMINBUTTON ? SC_MINIMIZE : SC_MAXIMIZE,
                     MAKELPARAM(msg.pt.x, msg.pt.y));
}

void NonClient::moveByCaption(Window& window)
{
    const HWND handle = window.handle;
    auto hold = WindowTable::instance().find(handle);
    // The start is the position of the message that began the move, not the pointer's current
    // place.
    const DWORD where = GetMessagePos();
    const POINT start {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    const RECT origin = window.rect;
    auto moveTo = [&](POINT pt) {
        // The window moves by the pointer's offset from the start. With origin left 100 and the
        // pointer going from x 50 to 70, the left becomes 120.
        SetWindowPos(handle, nullptr, origin.left + pt.x - start.x, origin.top + pt.y - start.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    trackMoveOrSize(handle, start, moveTo);
}

void NonClient::sizeByBorder(Window& window, int edge)
{
    if (edge < 1 || edge > 8)
        return;
    const HWND handle = window.handle;
    auto hold = WindowTable::instance().find(handle);
    const DWORD where = GetMessagePos();
    const POINT start {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    const RECT origin = window.rect;
    // Edge codes 1 to 8 come from onNcButtonDown; each code picks which sides follow the pointer.
    const bool left = edge == 1 || edge == 4 || edge == 7, right = edge == 2 || edge == 5 || edge == 8;
    const bool top = edge >= 3 && edge <= 5, bottom = edge >= 6;
    const int minWidth = gdi::SystemMetrics::metric(SM_CXMINTRACK);
    const int minHeight = gdi::SystemMetrics::metric(SM_CYMINTRACK);
    auto sizeTo = [&](POINT pt) {
        RECT r = origin;
        const int dx = pt.x - start.x, dy = pt.y - start.y;
        // The moving edge stops where the window would get too small.
        if (left)
            r.left = std::min<LONG>(origin.left + dx, origin.right - minWidth);
        if (right)
            r.right = std::max<LONG>(origin.right + dx, origin.left + minWidth);
        if (top)
            r.top = std::min<LONG>(origin.top + dy, origin.bottom - minHeight);
        if (bottom)
            r.bottom = std::max<LONG>(origin.bottom + dy, origin.top + minHeight);
        // Only the moving sides change; the other sides stay where they were at the start.
        SetWindowPos(handle, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    trackMoveOrSize(handle, start, sizeTo);
}

} // namespace lumo::display

// Grows a client rectangle into a window rectangle by the same insets that WM_NCCALCSIZE removes.
// The menu argument is ignored.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    const RECT in = lumo::display::NonClient::insets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}
