/*
 * Implements a static control's window procedure: dispatch routes each message to a handler, and
 * the style's SS_TYPEMASK bits decide what onCreate loads and what onPaint draws, whether text, an
 * icon or bitmap, a filled or framed rectangle, an etched line or frame, or an owner-drawn item
 * that the parent paints. The icon_ and bitmap_ handles are shared by creation, the STM image
 * messages and painting. With SS_NOTIFY the control takes hit tests and tells its parent about
 * clicks, double clicks and enable changes through notifyCommand. Without it, hit tests return
 * HTTRANSPARENT. Changes to text, enable state or image invalidate the control so the next paint
 * shows them.
 */
#include "platform/controls/Static.h"

#include "platform/gdi/StylePainter.h"

namespace lumo::controls {

LRESULT Static::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return onCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_PAINT: return onPaint();
    // Returning nonzero reports the background as erased, so the paint routines decide what the
    // client area shows.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return onSetText(wParam, lParam);
    case WM_ENABLE: return onEnable(wParam, lParam);
    case WM_SETFONT: return onSetFont(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case WM_NCHITTEST: return onHitTest(wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return onClick(message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    // STM_SETICON carries the icon in wParam, while STM_SETIMAGE carries the image type in wParam
    // and the handle in lParam; both end in onSetImage.
    case STM_SETICON: return onSetImage(IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON: return onGetImage(IMAGE_ICON);
    case STM_SETIMAGE: return onSetImage(wParam, reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE: return onGetImage(wParam);
    default: return defaultProcedure(message, wParam, lParam);
    }
}

LRESULT Static::onCreate(const CREATESTRUCTA* create)
{
    // An icon or bitmap static names its image by resource in the text.
    if (!create || !create->lpszName || !*create->lpszName)
        return 0;
    // Only SS_ICON and SS_BITMAP read the creation text as a resource name here; the other types
    // do nothing with it in this handler.
    const DWORD type = style() & SS_TYPEMASK;
    if (type == SS_ICON)
        icon_ = LoadIconA(create->hInstance, create->lpszName);
    else if (type == SS_BITMAP)
        bitmap_ = LoadBitmapA(create->hInstance, create->lpszName);
    return 0;
}

LRESULT Static::onSetText(WPARAM wParam, LPARAM lParam)
{
    // The default procedure stores the text first, so the paint queued by invalidate reads the new
    // string.
    const LRESULT result = defaultProcedure(WM_SETTEXT, wParam, lParam);
    invalidate();
    return result;
}

LRESULT Static::onEnable(WPARAM wParam, LPARAM lParam)
{
    // A nonzero wParam means the control is being enabled, which gives STN_ENABLE; the parent
    // hears this before the default procedure runs.
    if (style() & SS_NOTIFY)
        notifyCommand(wParam ? STN_ENABLE : STN_DISABLE);
    invalidate();
    return defaultProcedure(WM_ENABLE, wParam, lParam);
}

LRESULT Static::onHitTest(WPARAM wParam, LPARAM lParam)
{
    // Without SS_NOTIFY a static lets clicks through to what lies beneath.
    if (!(style() & SS_NOTIFY))
        return HTTRANSPARENT;
    // With SS_NOTIFY the default hit-test result lets the button messages reach onClick.
    return defaultProcedure(WM_NCHITTEST, wParam, lParam);
}

LRESULT Static::onClick(UINT message, WPARAM, LPARAM)
{
    // Both WM_LBUTTONDOWN and WM_LBUTTONDBLCLK arrive here, and only the double click gives
    // STN_DBLCLK; the message is consumed either way.
    if (style() & SS_NOTIFY)
        notifyCommand(message == WM_LBUTTONDBLCLK ? STN_DBLCLK : STN_CLICKED);
    return 0;
}

LRESULT Static::onSetImage(WPARAM type, HANDLE image)
{
    HANDLE previous = nullptr;
    // IMAGE_CURSOR shares the icon_ slot with IMAGE_ICON. The previous handle is returned and not
    // destroyed here. Setting the same handle again returns early without repainting, and an
    // unknown type returns 0 and changes nothing.
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        previous = icon_;
        if (icon_ == static_cast<HICON>(image))
            return reinterpret_cast<LRESULT>(previous);
        icon_ = static_cast<HICON>(image);
    } else if (type == IMAGE_BITMAP) {
        previous = bitmap_;
        if (bitmap_ == static_cast<HBITMAP>(image))
            return reinterpret_cast<LRESULT>(previous);
        bitmap_ = static_cast<HBITMAP>(image);
    } else {
        return 0;
    }
    invalidate(true);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT Static::onGetImage(WPARAM type) const
{
    if (type == IMAGE_ICON || type == IMAGE_CURSOR)
        return reinterpret_cast<LRESULT>(icon_);
    if (type == IMAGE_BITMAP)
        return reinterpret_cast<LRESULT>(bitmap_);
    return 0;
}

LRESULT Static::onPaint()
{
    PaintScope paint(handle(), font());
    // If PaintScope could not begin painting, nothing is drawn.
    if (!paint)
        return 0;
    RECT client = clientRect();
    auto& painter = gdi::StylePainter::current();
    // The sunken edge is drawn before the content that the style type selects.
    if (style() & SS_SUNKEN)
        painter.drawEdge(*paint.context(), client, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);

    const DWORD type = style() & SS_TYPEMASK;
    switch (type) {
    case SS_ICON:
    case SS_BITMAP: paintImage(paint.dc(), client); break;
    case SS_BLACKRECT: case SS_GRAYRECT: case SS_WHITERECT:
    case SS_BLACKFRAME: case SS_GRAYFRAME: case SS_WHITEFRAME:
    case SS_ETCHEDHORZ: case SS_ETCHEDVERT: case SS_ETCHEDFRAME:
        paintShape(*paint.context(), paint.dc(), client, type);
        break;
    case SS_OWNERDRAW: paintOwnerDrawn(paint.dc(), client); break;
    // The default branch covers the text types, such as SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE
    // and SS_LEFTNOWORDWRAP, and also any type not listed above.
    default: paintText(paint.dc(), client); break;
    }
    return 0;
}

void Static::paintText(HDC dc, const RECT& client)
{
    const DWORD s = style();
    const DWORD type = s & SS_TYPEMASK;
    // The whole client area is filled before the text is drawn, because WM_ERASEBKGND cleared
    // nothing.
    HBRUSH brush = backgroundBrush(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    FillRect(dc, &client, brush);

    // For example, SS_CENTER gives DT_EXPANDTABS|DT_CENTER|DT_WORDBREAK; adding SS_CENTERIMAGE
    // then drops DT_WORDBREAK and adds DT_SINGLELINE|DT_VCENTER.
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (s & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // Vertical centring only makes sense for one line.
    if (s & SS_CENTERIMAGE)
        format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;

    const std::string text = windowText();
    RECT area = client;
    // Transparent mode draws the glyphs over the brush fill without a background box of their own.
    SetBkMode(dc, TRANSPARENT);
    // Disabled text goes through the painter's embossed style; if dc cannot be wrapped in a
    // DeviceContext, no text is drawn.
    if (isEnabled()) {
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    } else if (auto context = gdi::DeviceContext::fromHandle(dc)) {
        gdi::StylePainter::current().drawEmbossedText(*context, text, area, format);
    }
}

void Static::paintOwnerDrawn(HDC dc, const RECT& client)
{
    // The parent does the drawing: the item covers the whole client area and is marked
    // ODS_DISABLED when the control is disabled. The struct lives on the stack, so it is valid
    // only during the SendMessageA call, and nothing is drawn when there is no parent.
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(controlId());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = isEnabled() ? 0 : ODS_DISABLED;
    item.hwndItem = handle();
    item.hDC = dc;
    item.rcItem = client;
    if (HWND p = parent())
        SendMessageA(p, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Static::paintImage(HDC dc, const RECT& client)
{
    HBRUSH brush = backgroundBrush(dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    FillRect(dc, &client, brush);
    int width = 0, height = 0;
    // When both handles are set, the icon takes precedence over the bitmap.
    if (icon_) {
        ICONINFO info {};
        if (!GetIconInfo(icon_, &info))
            return;
        // Twice the hotspot is the fallback size; the colour bitmap's size replaces it when there
        // is one. GetIconInfo creates the mask and colour bitmaps, so both are deleted here.
        width = static_cast<int>(info.xHotspot) * 2;
        height = static_cast<int>(info.yHotspot) * 2;
        BITMAP bm {};
        if (info.hbmColor && GetObjectA(info.hbmColor, sizeof(bm), &bm)) {
            width = bm.bmWidth;
            height = bm.bmHeight;
        }
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    } else if (bitmap_) {
        BITMAP bm {};
        if (!GetObjectA(bitmap_, sizeof(bm), &bm))
            return;
        width = bm.bmWidth;
        height = bm.bmHeight;
    } else {
        return;
    }
    // With SS_CENTERIMAGE the image is centred: in a client area 100 wide, a 32-pixel image gets x
    // = left + 34. An image larger than the client area gets a negative offset and overhangs both
    // edges.
    int x = client.left, y = client.top;
    if (style() & SS_CENTERIMAGE) {
        x = client.left + (client.right - client.left - width) / 2;
        y = client.top + (client.bottom - client.top - height) / 2;
    }
    if (icon_) {
        DrawIconEx(dc, x, y, icon_, width, height, 0, nullptr, DI_NORMAL);
        return;
    }
    // BitBlt needs the bitmap selected into a memory DC; the old object goes back in before
    // DeleteDC.
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap_);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void Static::paintShape(gdi::DeviceContext& context, HDC dc, RECT client, DWORD type)
{
    auto& painter = gdi::StylePainter::current();
    switch (type) {
    // Etched lines are 2 pixels along the top or left edge. These cases return early, so the
    // colour code below serves only the rectangles and frames.
    case SS_ETCHEDHORZ: {
        RECT line {client.left, client.top, client.right, client.top + 2};
        painter.drawEdge(context, line, EDGE_ETCHED, BF_TOP);
        return;
    }
    case SS_ETCHEDVERT: {
        RECT line {client.left, client.top, client.left + 2, client.bottom};
        painter.drawEdge(context, line, EDGE_ETCHED, BF_LEFT);
        return;
    }
    case SS_ETCHEDFRAME: painter.drawEdge(context, client, EDGE_ETCHED, BF_RECT); return;
    default: break;
    }
    // The three colours of the rectangles and frames are the window frame,
    // the shadow and the highlight colours.
    int role = COLOR_WINDOWFRAME;
    if (type == SS_GRAYRECT || type == SS_GRAYFRAME)
        role = COLOR_BTNSHADOW;
    else if (type == SS_WHITERECT || type == SS_WHITEFRAME)
        role = COLOR_BTNHIGHLIGHT;
    // A brush is created for each paint and deleted at the end; the RECT types fill the area, and
    // the FRAME types draw a one-pixel outline with FrameRect.
    HBRUSH brush = CreateSolidBrush(painter.color(role));
    if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT)
        FillRect(dc, &client, brush);
    else
        FrameRect(dc, &client, brush);
    DeleteObject(brush);
}

} // namespace lumo::controls
