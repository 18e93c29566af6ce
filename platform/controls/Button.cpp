/*
 * Runs the button window procedure: dispatch hands each message to a handler, and the handlers
 * share check_, pushed_, tracking_ and spaceDown_. A mouse press takes the capture and sets
 * tracking_, moves update pushed_, and a release inside the client area calls clicked(). Space
 * does the same through spaceDown_. clicked() changes automatic boxes and radio groups, then sends
 * BN_CLICKED. Painting picks a routine from the style's type bits and draws through StylePainter,
 * except owner-drawn buttons, which the parent paints on WM_DRAWITEM.
 */
#include "platform/controls/Button.h"

#include "platform/gdi/StylePainter.h"

namespace lumo::controls {

LRESULT Button::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return onPaint();
    // Reports the background as erased without drawing anything, leaving all drawing to onPaint.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return onSetText(wParam, lParam);
    case WM_ENABLE: return onEnable(wParam, lParam);
    case WM_SETFONT: return onSetFont(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case WM_SETFOCUS: return onFocus(true);
    case WM_KILLFOCUS: return onFocus(false);
    case WM_NCHITTEST: return onHitTest(wParam, lParam);
    case WM_LBUTTONDOWN:
    // A double click presses the button like a single click, so a quick second click still works;
    // BN_DOUBLECLICKED is only sent with BS_NOTIFY.
    case WM_LBUTTONDBLCLK: return onButtonDown(message);
    case WM_LBUTTONUP: return onButtonUp(lParam);
    case WM_MOUSEMOVE: return onMouseMove(wParam, lParam);
    case WM_CAPTURECHANGED: return onCaptureChanged();
    case WM_KEYDOWN: return onKeyDown(wParam, lParam);
    case WM_KEYUP: return onKeyUp(wParam, lParam);
    case WM_GETDLGCODE: return onGetDlgCode();
    case BM_SETSTYLE: return onSetStyle(wParam, lParam);
    case BM_SETCHECK: return onSetCheck(wParam);
    case BM_GETCHECK: return onGetCheck();
    case BM_SETSTATE: return onSetState(wParam);
    case BM_GETSTATE: return onGetState();
    case BM_CLICK: return onClickMessage();
    default: return defaultProcedure(message, wParam, lParam);
    }
}

DWORD Button::type() const
{
    // Every choice between button kinds goes through these masked type bits, so changing them
    // through BM_SETSTYLE changes behaviour and look at once.
    return style() & BS_TYPEMASK;
}

bool Button::isPushType() const
{
    const DWORD t = type();
    // These kinds hold no check state, so onSetCheck ignores them.
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW || t == BS_USERBUTTON;
}

void Button::setPushed(bool pushed)
{
    // Mouse moves call this on every move, so an unchanged state returns here without a repaint.
    if (pushed_ == pushed)
        return;
    pushed_ = pushed;
    invalidate();
}

void Button::setCheck(int check)
{
    if (check_ == check)
        return;
    check_ = check;
    invalidate();
}

LRESULT Button::onSetText(WPARAM wParam, LPARAM lParam)
{
    // The default procedure stores the text first; the invalidate then repaints the new caption.
    const LRESULT result = defaultProcedure(WM_SETTEXT, wParam, lParam);
    invalidate();
    return result;
}

LRESULT Button::onEnable(WPARAM wParam, LPARAM lParam)
{
    // Disabling mid-press clears both press flags and the pushed look, so a later button-up
    // returns early and a later Space release goes to the default procedure, and neither gives a
    // click.
    if (!wParam) {
        tracking_ = spaceDown_ = false;
        setPushed(false);
    }
    invalidate();
    return defaultProcedure(WM_ENABLE, wParam, lParam);
}

LRESULT Button::onFocus(bool gained)
{
    if (!gained) {
        // Losing the focus mid-press cancels the press without a click.
        spaceDown_ = false;
        // While the mouse still holds the capture, the pushed look is left to the mouse handlers.
        if (!tracking_)
            setPushed(false);
    }
    if (style() & BS_NOTIFY)
        notifyCommand(gained ? BN_SETFOCUS : BN_KILLFOCUS);
    invalidate();
    return 0;
}

LRESULT Button::onHitTest(WPARAM wParam, LPARAM lParam)
{
    // A group box is only a frame: clicks go to the controls inside it.
    if (type() == BS_GROUPBOX)
        return HTTRANSPARENT;
    return defaultProcedure(WM_NCHITTEST, wParam, lParam);
}

LRESULT Button::onButtonDown(UINT message)
{
    if (message == WM_LBUTTONDBLCLK && (style() & BS_NOTIFY))
        notifyCommand(BN_DOUBLECLICKED);
    // Taking the focus makes the focus look and the Space key follow the clicked button.
    if (GetFocus() != handle())
        SetFocus(handle());
    tracking_ = true;
    // The capture keeps moves and the release coming here even outside the button, so onMouseMove
    // can unpush it and onButtonUp can decide on the click.
    SetCapture(handle());
    setPushed(true);
    return 0;
}

LRESULT Button::onMouseMove(WPARAM, LPARAM lParam)
{
    if (!tracking_)
        return 0;
    const RECT client = clientRect();
    // Dragging out of the client area unpushes the button and dragging back in pushes it again.
    // GET_X_LPARAM sign-extends, so a pointer left of the button gives a negative x, which falls
    // outside.
    setPushed(PtInRect(&client, POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
    return 0;
}

LRESULT Button::onButtonUp(LPARAM lParam)
{
    if (!tracking_)
        return 0;
    const RECT client = clientRect();
    const bool inside = PtInRect(&client, POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
    // tracking_ is cleared before ReleaseCapture, so a WM_CAPTURECHANGED that arrives from the
    // release does nothing in onCaptureChanged.
    tracking_ = false;
    setPushed(false);
    ReleaseCapture();
    // Only a release inside the button clicks, and only after the capture is given back.
    if (inside)
        clicked();
    return 0;
}

LRESULT Button::onCaptureChanged()
{
    // Losing the capture to another window mid-press cancels the press without a click.
    if (tracking_) {
        tracking_ = false;
        setPushed(false);
    }
    return 0;
}

LRESULT Button::onKeyDown(WPARAM key, LPARAM lParam)
{
    if (key != VK_SPACE)
        return defaultProcedure(WM_KEYDOWN, key, lParam);
    // Auto-repeated key-downs only set what is already set; setPushed then returns without a
    // repaint.
    spaceDown_ = true;
    setPushed(true);
    return 0;
}

LRESULT Button::onKeyUp(WPARAM key, LPARAM lParam)
{
    // A Space release with no press seen here, such as one whose press went to another window, is
    // passed on without a click.
    if (key != VK_SPACE || !spaceDown_)
        return defaultProcedure(WM_KEYUP, key, lParam);
    spaceDown_ = false;
    setPushed(false);
    clicked();
    return 0;
}

LRESULT Button::onClickMessage()
{
    // BM_CLICK on a disabled button does nothing. Otherwise it clicks without pressing the button
    // or taking the focus.
    if (!isEnabled())
        return 0;
    clicked();
    return 0;
}

void Button::clicked()
{
    switch (type()) {
    case BS_AUTOCHECKBOX: setCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // (check_ + 1) % 3 cycles through the three check values, so a check of 2 becomes 0.
    case BS_AUTO3STATE: setCheck((check_ + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        setCheck(BST_CHECKED);
        // The button checks itself first, then clears the other automatic radios of its group.
        uncheckOtherRadios();
        break;
    default: break;
    }
    // The parent may destroy the button while it handles the click.
    notifyCommand(BN_CLICKED);
}

void Button::uncheckOtherRadios()
{
    // The group runs from the previous WS_GROUP sibling to the next one.
    HWND p = parent();
    if (!p)
        return;
    HWND first = handle();
    // Example: siblings A (WS_GROUP), B, C and D (WS_GROUP) with C clicked: the walk back stops at
    // A, the walk forward unchecks A and B, and it stops at D.
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        // With no WS_GROUP sibling before it, the group starts at the first sibling.
        if (!previous)
            break;
        first = previous;
    }
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (GetWindowLongA(w, GWL_STYLE) & WS_GROUP))
            break;
        if (w == handle())
            continue;
        char name[32] {};
        GetClassNameA(w, name, sizeof(name));
        // Only automatic radio buttons of the button class are unchecked. BM_SETCHECK goes through
        // each sibling's own procedure, so each one repaints itself.
        if ((GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && std::string(name) == WC_BUTTONA)
            SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

LRESULT Button::onGetDlgCode() const
{
    // These bits tell the dialog code what kind of control this is and whether it is the default
    // push button.
    switch (type()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    // The owner of an owner-drawn button adds the default or non-default
    // bit itself, from what it knows of its own state.
    case BS_OWNERDRAW: return DLGC_BUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    // A group box reports itself as a static control, like a label.
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

LRESULT Button::onSetStyle(WPARAM newStyle, LPARAM redraw)
{
    // Only the type and the low style bits change; the window bits stay.
    const DWORD old = style();
    // Example: old 0x50010003 with new 0x0000000B gives 0x5001000B.
    const DWORD updated = (old & 0xFFFF0000u) | (static_cast<DWORD>(newStyle) & 0xFFFFu);
    if (updated != old)
        SetWindowLongA(handle(), GWL_STYLE, static_cast<LONG_PTR>(updated));
    // lParam is the redraw flag; zero changes the style without repainting.
    if (redraw)
        invalidate(true);
    return 0;
}

LRESULT Button::onSetCheck(WPARAM check)
{
    const DWORD t = type();
    // Push buttons and group boxes keep check_ as it is.
    if (isPushType() || t == BS_GROUPBOX)
        return 0;
    int value = static_cast<int>(check);
    // Any value other than checked or indeterminate counts as unchecked; 7, for instance,
    // unchecks.
    if (value != BST_CHECKED && value != BST_INDETERMINATE)
        value = BST_UNCHECKED;
    // Only three-state boxes know the indeterminate state.
    if (value == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE)
        value = BST_CHECKED;
    // Stored through setCheck, so only a change repaints, and no BN_CLICKED is sent.
    setCheck(value);
    return 0;
}

LRESULT Button::onGetCheck() const
{
    return check_;
}

LRESULT Button::onSetState(WPARAM pushed)
{
    setPushed(pushed != 0);
    return 0;
}

LRESULT Button::onGetState() const
{
    // The pushed and focus flags are folded into the check value in one result.
    return check_ | (pushed_ ? BST_PUSHED : 0) | (hasFocus() ? BST_FOCUS : 0);
}

LRESULT Button::onPaint()
{
    PaintScope paint(handle(), font());
    // When PaintScope could not open painting, nothing is drawn.
    if (!paint)
        return 0;
    const RECT client = clientRect();
    switch (type()) {
    case BS_OWNERDRAW: paintOwnerDrawn(paint.dc(), client); break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: paintCheck(*paint.context(), paint.dc(), client, false); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: paintCheck(*paint.context(), paint.dc(), client, true); break;
    case BS_GROUPBOX: paintGroup(*paint.context(), paint.dc(), client); break;
    default: paintPush(*paint.context(), paint.dc(), client); break;
    }
    return 0;
}

void Button::drawCaption(HDC dc, RECT area, UINT format)
{
    const std::string text = windowText();
    // An empty caption draws nothing, not even embossed.
    if (text.empty())
        return;
    SetBkMode(dc, TRANSPARENT);
    // Disabled text is drawn embossed by the style painter. When no DeviceContext wraps the dc,
    // nothing is drawn.
    if (!isEnabled()) {
        if (auto context = gdi::DeviceContext::fromHandle(dc))
            gdi::StylePainter::current().drawEmbossedText(*context, text, area, format);
        return;
    }
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

void Button::paintPush(gdi::DeviceContext& context, HDC dc, const RECT& client)
{
    gdi::StylePainter::ButtonState state;
    // The button looks pressed during a live press and also while check_ is checked.
    state.pushed = pushed_ || check_ == BST_CHECKED;
    state.isDefault = type() == BS_DEFPUSHBUTTON;
    state.focused = hasFocus();
    state.disabled = !isEnabled();
    state.flat = (style() & BS_FLAT) != 0;
    backgroundBrush(dc, WM_CTLCOLORBTN, COLOR_BTNFACE, COLOR_BTNTEXT);
    gdi::StylePainter::current().drawPushButton(context, client, state);
    RECT text = client;
    // A pressed caption moves one pixel right and down with the face.
    if (state.pushed)
        OffsetRect(&text, 1, 1);
    drawCaption(dc, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Button::paintCheck(gdi::DeviceContext& context, HDC dc, const RECT& client, bool radio)
{
    HBRUSH brush = backgroundBrush(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE, COLOR_BTNTEXT);
    FillRect(dc, &client, brush);
    constexpr int box = 13;
    const bool leftText = (style() & BS_LEFTTEXT) != 0;
    // The 13-pixel box is centred vertically: a client 21 pixels high gives top = (21 - 13) / 2 =
    // 4. BS_LEFTTEXT moves the box to the right edge.
    const int top = client.top + (client.bottom - client.top - box) / 2;
    const int boxLeft = leftText ? client.right - box : client.left;
    RECT boxRect {boxLeft, top, boxLeft + box, top + box};
    auto& painter = gdi::StylePainter::current();
    if (radio)
        painter.drawRadioButton(context, boxRect, check_ == BST_CHECKED, pushed_, !isEnabled());
    else
        painter.drawCheckBox(context, boxRect, check_, pushed_, !isEnabled());

    RECT text = client;
    // The text keeps a 4-pixel gap from the box on whichever side the box is.
    if (leftText)
        text.right = boxLeft - 4;
    else
        text.left = boxRect.right + 4;
    drawCaption(dc, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (hasFocus() && !windowText().empty()) {
        RECT measured = text;
        const std::string caption = windowText();
        // DT_CALCRECT only measures, so the focus rectangle hugs the caption's real width.
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &measured,
                  DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        // Example: text 16 high in a client from 0 to 24 gives a focus top of (24 - 16) / 2 - 1 =
        // 3 and a bottom of 3 + 18 = 21, one pixel of padding on each side.
        RECT focus {measured.left - 1, client.top + (client.bottom - client.top - height) / 2 - 1,
                    measured.right + 1, 0};
        focus.bottom = focus.top + height + 2;
        painter.drawFocusRect(context, focus);
    }
}

void Button::paintGroup(gdi::DeviceContext& context, HDC dc, const RECT& client)
{
    HBRUSH brush = backgroundBrush(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE, COLOR_BTNTEXT);
    FillRect(dc, &client, brush);
    const std::string caption = windowText();
    SIZE size {0, 0};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    RECT frame = client;
    // The frame's top edge runs through the middle of the caption's height; a caption 16 high
    // moves it down 8.
    frame.top += size.cy / 2;
    gdi::StylePainter::current().drawEdge(context, frame, EDGE_ETCHED, BF_RECT);
    if (caption.empty())
        return;
    // The caption box starts 8 pixels in and is 4 pixels wider than the text. Filling it breaks
    // the etched line, and the text inside is drawn 2 pixels further in.
    RECT text {client.left + 8, client.top, client.left + 8 + size.cx + 4, client.top + size.cy};
    FillRect(dc, &text, brush);
    text.left += 2;
    drawCaption(dc, text, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void Button::paintOwnerDrawn(HDC dc, const RECT& client)
{
    // Zeroed first, so itemID and itemData stay 0 for a button.
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(controlId());
    item.itemAction = ODA_DRAWENTIRE;
    // The owner learns the press, the focus and the enabled state only from these ODS bits.
    item.itemState = (pushed_ ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
    item.hwndItem = handle();
    item.hDC = dc;
    item.rcItem = client;
    // The owner paints every pixel, over whatever the surface holds.
    if (HWND p = parent())
        SendMessageA(p, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

} // namespace lumo::controls
