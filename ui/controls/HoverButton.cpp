/*
 * Turns a push button into an owner-drawn flat button whose look follows the mouse. Mouse moves
 * set a hot flag and ask for a WM_MOUSELEAVE. The leave, focus loss, deactivation, disabling and
 * cancel-mode handlers all clear that flag through EndHover. DrawItem builds a Look from the
 * draw-item state and paints, in order, the face or the captured parent pixels, the frame, the
 * icon and the caption, with PlaceImage narrowing the caption's rectangle around the icon. A click
 * can open an owner-drawn drop-down whose chosen command is posted to a stored window, and a
 * tooltip created on first use is fed every pre-translated message.
 */
#include "ui/controls/HoverButton.h"

#include "framework/CClientDC.h"
#include "platform/controls/Controls.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/Menus.h"

namespace {

// Identifier of the single tool SetHintText registers; UpdateTipText must name the same one to
// find it.
constexpr UINT_PTR HintToolId = 1;
// Pixel width at which the tooltip wraps a long hint onto more lines.
constexpr int MaxHintWidth = 400;
// Posted to the parent on every tracked mouse move; a dialog parent takes
// it as its default-button request (DM_SETDEFID).
constexpr UINT HoverNotice = WM_USER + 1;
// The style bits the button never lets go of: it stays owner-drawn.
constexpr WPARAM StyleBitsDropped = 0x04 | 0x10;
// ORed back into every BM_SETSTYLE, so a dialog's default-button switch cannot turn the button
// back into a system-drawn one.
constexpr WPARAM StyleBitsKept = BS_OWNERDRAW;
// Shared by measuring and drawing the caption, so both break the text at the same places.
constexpr UINT CaptionFormat = DT_WORDBREAK | DT_CENTER;

} // namespace

HoverButton::HoverButton()
{
    // No window exists yet, so the colours are taken from the system without a repaint.
    ResetColors(FALSE);
}

HoverButton::~HoverButton()
{
    // Frees the icon, menu, captured background and tooltip the button holds; the tooltip is
    // destroyed only while its handle still names a window.
    releaseIcon();
    if (menu.GetSafeHmenu())
        menu.DestroyMenu();
    releaseBackground();
    if (tip.m_hWnd && ::IsWindow(tip.m_hWnd))
        tip.DestroyWindow();
}

const MessageMap* HoverButton::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::MouseMove<&HoverButton::onMouseMove>(),
        On::Message<&HoverButton::onMouseLeave>(WM_MOUSELEAVE),
        On::KillFocus<&HoverButton::onKillFocus>(),
        On::Activate<&HoverButton::onActivate>(),
        On::Enable<&HoverButton::onEnable>(),
        On::CancelMode<&HoverButton::onCancelMode>(),
        On::SysColorChange<&HoverButton::onSysColorChange>(),
        On::EraseBkgnd<&HoverButton::onEraseBkgnd>(),
        On::ReflectedCtlColor<&HoverButton::onCtlColor>(),
        On::GetDlgCode<&HoverButton::onGetDlgCode>(),
        On::Message<&HoverButton::onSetStyle>(BM_SETSTYLE),
        On::Message<&HoverButton::onSetCheck>(BM_SETCHECK),
        On::Message<&HoverButton::onGetCheck>(BM_GETCHECK),
        On::ReflectedCommand<&HoverButton::onClicked>(BN_CLICKED),
        On::Message<&HoverButton::onMenuChar>(WM_MENUCHAR),
        On::MeasureItem<&HoverButton::onMeasureItem>(),
    };
    // Chains to CButton's map, so messages with no entry here reach the base button.
    static constexpr MessageMap map {&CButton::messageMap, entries};
    return &map;
}

void HoverButton::PreSubclassWindow()
{
    // A plain push button bound to this class draws itself as well, so its
    // look does not change the first time the dialog makes it the default.
    const DWORD type = GetStyle() & BS_TYPEMASK;
    // An owner-drawn button keeps its style; any other type is first recorded as default or not,
    // because once BS_OWNERDRAW replaces the type bits BS_DEFPUSHBUTTON can no longer be read from
    // the style.
    if (type != BS_OWNERDRAW) {
        isDefault = type == BS_DEFPUSHBUTTON;
        SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>((GetStyle() & ~BS_TYPEMASK) | BS_OWNERDRAW));
    }
    CButton::PreSubclassWindow();
}

// ------------------------------------------------------------- settings

DWORD HoverButton::AssignIcon(int resourceId, int width, int height)
{
    // Any earlier icon is destroyed first, so after a failed load the button has none.
    releaseIcon();
    // A width and height of 0 let LoadImageA use the resource's own size.
    HICON loaded = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                                                 width, height, LR_DEFAULTCOLOR));
    DWORD result = 0;
    if (loaded) {
        ICONINFO info {};
        if (GetIconInfo(loaded, &info)) {
            // An icon's hot spot is its centre, so twice it is its size.
            icon = {loaded, static_cast<int>(info.xHotspot) * 2, static_cast<int>(info.yHotspot) * 2};
            // GetIconInfo hands back bitmaps the caller must delete; they go once the size has
            // been taken from the hot spot.
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
        } else {
            // Without a size the icon cannot be placed, so it is dropped and 1 is returned.
            DestroyIcon(loaded);
            result = 1;
        }
    }
    if (m_hWnd)
        Invalidate(TRUE);
    return result;
}

DWORD HoverButton::SetIconPlacement(int value, BOOL repaint)
{
    // Only 0 to 3, the four Placement values, are accepted.
    if (value < IconLeft || value > IconOverlap)
        return 4;
    if (placement != value) {
        placement = static_cast<BYTE>(value);
        if (repaint && m_hWnd)
            Invalidate(TRUE);
    }
    return 0;
}

DWORD HoverButton::SetPushOffsetStyle(int style, BOOL repaint)
{
    CPoint offset;
    switch (style) {
    case 0: offset = CPoint(1, 1); break;
    case 1: offset = CPoint(0, 2); break;
    default: return 6;
    }
    // Repaints only when the shift really changes; pushOffset moves icon and caption while the
    // button is pressed.
    if (!(offset == pushOffset)) {
        pushOffset = offset;
        if (repaint && m_hWnd)
            Invalidate(TRUE);
    }
    return 0;
}

DWORD HoverButton::ResetColors(BOOL repaint)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // All three states share the system face and text colours, so after a reset no state changes
    // colour and only the frame shows hover and press.
    hotBackground = restBackground = focusBackground = face;
    hotForeground = restForeground = focusForeground = text;
    if (repaint && m_hWnd)
        Invalidate(TRUE);
    return 0;
}

void HoverButton::EnsureTip()
{
    // Created once; every later call returns here.
    if (tip.m_hWnd)
        return;
    // A failed creation leaves tip without a window, which every caller checks before using it.
    if (!tip.Create(this, tipStyle))
        return;
    // Starts inactive; SetHintText decides whether hints show.
    tip.Activate(FALSE);
    tip.SetMaxTipWidth(MaxHintWidth);
}

void HoverButton::SetHintText(LPCSTR text, BOOL activate)
{
    if (!text)
        return;
    EnsureTip();
    if (!tip.m_hWnd)
        return;
    // The tool is added only the first time, covering the client area as it is at that moment;
    // later calls change only its text.
    if (tip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        tip.AddTool(this, text, &client, HintToolId);
    }
    tip.UpdateTipText(text, this, HintToolId);
    tip.Activate(activate);
}

DWORD HoverButton::AssignMenu(UINT menuId, CWnd* parent)
{
    // The old menu goes whether or not the new one loads.
    if (menu.GetSafeHmenu())
        menu.DestroyMenu();
    // The target window is stored even when the template fails to load.
    menuParent = parent ? parent->m_hWnd : nullptr;
    const bool loaded = menu.LoadFromResource(menuId) != FALSE;
    // A partly loaded menu is destroyed, so GetSafeHmenu alone tells onClicked and DrawItem
    // whether a menu exists.
    if (!loaded && menu.GetSafeHmenu())
        menu.DestroyMenu();
    if (m_hWnd)
        Invalidate(TRUE);
    return loaded ? 0 : 1;
}

void HoverButton::SetMenuCallback(HWND window, UINT message, LPARAM lParam)
{
    menuCallback = {window, message, lParam};
}

void HoverButton::UseParentBackground(BOOL repaint)
{
    seeThrough = true;
    // The old capture is dropped so the next draw takes a fresh copy of the parent's pixels.
    releaseBackground();
    if (repaint && m_hWnd)
        Invalidate(TRUE);
}

void HoverButton::EndHover()
{
    // Acts only on a hot flat button, so the many handlers that call it cause at most one repaint
    // per hover.
    if (!flat || !hot)
        return;
    hot = false;
    Invalidate(TRUE);
}

void HoverButton::releaseBackground()
{
    // The original bitmap is selected back first, because GDI will not delete a bitmap that is
    // still selected into a DC.
    if (backgroundDc.m_hDC && replacedBitmap)
        backgroundDc.SelectObject(replacedBitmap);
    replacedBitmap = nullptr;
    backgroundBitmap.DeleteObject();
    backgroundDc.DeleteDC();
}

void HoverButton::releaseIcon()
{
    if (icon.handle)
        DestroyIcon(icon.handle);
    icon = {};
}

// -------------------------------------------------------------- messages

BOOL HoverButton::PreTranslateMessage(MSG* msg)
{
    // Creates the tooltip on first use if SetHintText has not, then relays each message so the tip
    // can time and show itself.
    EnsureTip();
    if (tip.m_hWnd)
        tip.RelayEvent(msg);
    // A quick second click is a click of its own, not a double click.
    if (msg->message == WM_LBUTTONDBLCLK)
        msg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(msg);
}

void HoverButton::onMouseMove(UINT flags, CPoint point)
{
    // The base handler runs first, whatever happens below.
    Default();
    ClientToScreen(&point);
    // The window really under the cursor decides hotness, not whether the point falls inside the
    // client rectangle.
    const HWND under = ::WindowFromPoint(point);
    // Dragging onto the button does not make it hot.
    if ((flags & MK_LBUTTON) && !hot)
        return;
    // Every move that gets this far tells the parent, with the button's handle in wParam.
    if (CWnd* parent = GetParent())
        parent->PostMessage(HoverNotice, reinterpret_cast<WPARAM>(m_hWnd), 0);
    if (!flat)
        return;
    // Tracking does not wait for the button's window to be the active one.
    if (under == m_hWnd) {
        if (hot)
            return;
        hot = true;
        Invalidate(TRUE);
        // Asks for one WM_MOUSELEAVE, which onMouseLeave turns into EndHover; it is requested only
        // on the change to hot, since a hot button returned above.
        TRACKMOUSEEVENT leave {sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&leave);
    } else {
        // A move over another window, for instance while the button holds the mouse capture during
        // a press, ends the hover.
        EndHover();
    }
}

LRESULT HoverButton::onMouseLeave(WPARAM, LPARAM)
{
    EndHover();
    return 0;
}

void HoverButton::onKillFocus(CWnd*)
{
    Default();
    EndHover();
}

void HoverButton::onActivate(UINT state, CWnd*, BOOL)
{
    Default();
    if (state == WA_INACTIVE)
        EndHover();
}

void HoverButton::onEnable(BOOL enable)
{
    Default();
    if (!enable) {
        // The focus must not stay on a button that cannot take it.
        if (CWnd* parent = GetParent()) {
            // FALSE makes GetNextDlgTabItem look forward in tab order from this button.
            const HWND next = ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, FALSE);
            if (next && next != m_hWnd)
                ::SetFocus(next);
            else
                parent->SetFocus();
        }
    }
    EndHover();
}

void HoverButton::onCancelMode()
{
    Default();
    EndHover();
}

void HoverButton::onSysColorChange()
{
    Default();
    // The parent's pixels change with the colours: capture them anew.
    releaseBackground();
    ResetColors(TRUE);
}

BOOL HoverButton::onEraseBkgnd(CDC*)
{
    // Drawing covers every pixel.
    return TRUE;
}

HBRUSH HoverButton::onCtlColor(CDC*, UINT)
{
    // A null brush, so nothing is painted behind reflected control-colour drawing.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

UINT HoverButton::onGetDlgCode()
{
    // Keeps the base codes and adds the push-button kind from isDefault, so the dialog manager
    // still treats the owner-drawn button as a default or ordinary push button.
    const auto code = static_cast<UINT>(Default());
    return code | (isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT HoverButton::onSetStyle(WPARAM style, LPARAM redraw)
{
    // Follows the dialog manager's default-button switching; any other type leaves isDefault as it
    // was.
    switch (style & 0x1F) {
    case BS_DEFPUSHBUTTON: isDefault = true; break;
    case BS_PUSHBUTTON: isDefault = false; break;
    default: break;
    }
    // The style passed on keeps owner-draw whatever type was asked for.
    return DefWindowProc(BM_SETSTYLE, (style & ~StyleBitsDropped) | StyleBitsKept, redraw);
}

LRESULT HoverButton::onSetCheck(WPARAM, LPARAM)
{
    // Check requests are swallowed, and onGetCheck always answers 0.
    return 0;
}

LRESULT HoverButton::onGetCheck(WPARAM, LPARAM)
{
    return checkState;
}

BOOL HoverButton::onClicked()
{
    // Clicking moves the focus here before any menu opens.
    SetFocus();
    if (menu.GetSafeHmenu())
        showMenu();
    // FALSE: the parent gets its click command as well.
    return FALSE;
}

void HoverButton::showMenu()
{
    CRect place;
    GetWindowRect(&place);
    // While set, DrawItem draws the button pressed for the whole time the menu is open.
    menuShowing = true;
    Invalidate(TRUE);
    UINT chosen = 0;
    // Only the template's first popup is shown; without one nothing opens and chosen stays 0.
    if (CMenu* popup = menu.GetSubMenu(0)) {
        // Sent, not posted, so the receiver can change the popup before it is tracked.
        if (menuCallback.window)
            ::SendMessageA(menuCallback.window, menuCallback.message, reinterpret_cast<WPARAM>(popup->m_hMenu),
                           menuCallback.lParam);
        // TPM_RETURNCMD returns the chosen command instead of sending it, and TPM_NONOTIFY keeps
        // menu notifications from this window; the call blocks until the menu closes, and the menu
        // opens at the button's lower-left corner in screen coordinates.
        chosen = static_cast<UINT>(::TrackPopupMenu(popup->m_hMenu,
                                                    TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD,
                                                    place.left, place.bottom, 0, m_hWnd, nullptr));
    }
    menuShowing = false;
    Invalidate(TRUE);
    // Zero means the menu was dismissed; a choice is posted to the stored window as a menu command
    // with a high word of 0.
    if (chosen && menuParent)
        ::PostMessageA(menuParent, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

LRESULT HoverButton::onMenuChar(WPARAM wParam, LPARAM lParam)
{
    auto popup = reinterpret_cast<HMENU>(lParam);
    // Only submenus registered with the owner-drawn menu get its mnemonic search, with the typed
    // character from LOWORD and the menu flags from HIWORD; any other menu gets default
    // processing.
    if (OwnerDrawMenu::IsRegisteredSubmenu(popup))
        return OwnerDrawMenu::FindMnemonic(LOWORD(wParam), HIWORD(wParam), CMenu::FromHandle(popup));
    return Default();
}

void HoverButton::onMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    // A popup item's identifier is its menu's handle.
    if (item && item->CtlType == ODT_MENU &&
        OwnerDrawMenu::IsRegisteredSubmenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item->itemID)))) {
        // The owner-drawn menu sizes its own items.
        menu.MeasureItem(item);
        return;
    }
    // Any other item gets the framework's handler.
    OnMeasureItem(id, item);
}

// --------------------------------------------------------------- drawing

void HoverButton::DrawItem(DRAWITEMSTRUCT* item)
{
    Look look;
    // A button whose menu is open looks pressed even though the mouse is no longer down.
    look.pressed = (item->itemState & ODS_SELECTED) != 0 || (menuShowing && menu.GetSafeHmenu());
    look.focused = (item->itemState & ODS_FOCUS) != 0;
    look.disabled = (item->itemState & ODS_DISABLED) != 0;

    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect itemRect(item->rcItem);
    // Transparent, so caption text drawn later leaves the face or captured pixels showing around
    // the glyphs.
    dc->SetBkMode(TRANSPARENT);
    // Either the captured parent pixels or a solid face covers the item before the frame, icon and
    // caption go on top.
    if (seeThrough)
        CopyParentBackground(dc);
    else
        PaintFace(dc, itemRect, look);
    PaintFrame(dc, itemRect, look);

    CString caption;
    GetWindowText(caption);
    CRect captionRect = itemRect;
    // PaintIcon runs before the caption because it narrows captionRect to the space the icon
    // leaves.
    if (icon.handle)
        PaintIcon(dc, !caption.IsEmpty(), itemRect, captionRect, look);
    if (!caption.IsEmpty())
        PaintCaption(dc, caption, itemRect, captionRect, look);

    if (look.focused && (!flat || drawFlatFocus)) {
        CRect focus = itemRect;
        // Inset by 3 pixels so the dotted rectangle clears the frame.
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(&focus);
    }
}

void HoverButton::CopyParentBackground(CDC* dc)
{
    CWnd* parent = GetParent();
    CRect client;
    GetClientRect(&client);
    // Captures only when no capture exists, so later draws reuse the first copy until
    // releaseBackground drops it.
    if (!backgroundDc.m_hDC && parent) {
        CRect place;
        GetWindowRect(&place);
        // The window rectangle in parent client coordinates marks the source: a button at parent
        // point (40, 10) and 80 x 24 in size copies the parent's 80 x 24 pixels starting at (40,
        // 10).
        parent->ScreenToClient(&place);
        CClientDC parentDc(parent);
        if (backgroundDc.CreateCompatibleDC(&parentDc) &&
            backgroundBitmap.CreateCompatibleBitmap(&parentDc, client.Width(), client.Height())) {
            replacedBitmap = backgroundDc.SelectObject(backgroundBitmap.m_hObject);
            backgroundDc.BitBlt(0, 0, client.Width(), client.Height(), &parentDc, place.left, place.top, SRCCOPY);
        } else {
            // On failure everything is dropped so the next draw tries again; with no capture,
            // nothing is painted beneath the frame.
            releaseBackground();
        }
    }
    if (backgroundDc.m_hDC)
        dc->BitBlt(0, 0, client.Width(), client.Height(), &backgroundDc, 0, 0, SRCCOPY);
}

COLORREF HoverButton::backgroundFor(const Look& look) const
{
    // Hover and press outrank focus: a focused button under the mouse takes the hot colour.
    if (hot || look.pressed)
        return hotBackground;
    return look.focused ? focusBackground : restBackground;
}

COLORREF HoverButton::foregroundFor(const Look& look) const
{
    if (hot || look.pressed)
        return hotForeground;
    return look.focused ? focusForeground : restForeground;
}

void HoverButton::PaintFace(CDC* dc, const CRect& itemRect, const Look& look)
{
    dc->FillSolidRect(&itemRect, backgroundFor(look));
}

void HoverButton::PaintFrame(CDC* dc, const CRect& itemRect, const Look& look)
{
    // A flat button with a border draws a sunken edge, shadow at the top left, while pressed and a
    // raised one while hot; at rest it has none.
    if (!flat || !drawBorder)
        return;
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (look.pressed)
        dc->Draw3dRect(&itemRect, shadow, highlight);
    else if (hot)
        dc->Draw3dRect(&itemRect, highlight, shadow);
}

CRect HoverButton::PlaceImage(bool hasCaption, const CRect& itemRect, CRect& captionRect, bool pressed,
                              int imageWidth, int imageHeight) const
{
    CRect image = itemRect;
    // For a 100 x 30 item and a 16 x 16 icon, centredLeft is 42 and centredTop is 7.
    const int centredLeft = image.left + (image.Width() - imageWidth) / 2;
    const int centredTop = image.top + (image.Height() - imageHeight) / 2;
    switch (placement) {
    case IconLeft:
        if (hasCaption) {
            // With a caption the icon sits imageOrigin.x (3 by default) from the left edge, and
            // the caption starts after it, 3 + 16 = 19 pixels in.
            image.left = itemRect.left + imageOrigin.x;
            captionRect.left += imageWidth + imageOrigin.x;
        } else {
            image.left = centredLeft;
        }
        image.top = centredTop;
        break;
    case IconAbove:
        image.left = centredLeft;
        if (hasCaption) {
            image.top = imageOrigin.y;
            captionRect.top += imageHeight;
        } else {
            image.top = centredTop;
        }
        break;
    case IconRight:
        if (hasCaption) {
            CRect client;
            GetClientRect(&client);
            // The caption moves to the left margin and gives up the icon's width and margin on its
            // right, while the icon sits imageOrigin.x from the client's right edge.
            captionRect.right -= captionRect.left + imageOrigin.x + imageWidth;
            captionRect.left = imageOrigin.x;
            image.left = client.Width() - imageOrigin.x - imageWidth;
            image.top = centredTop;
        } else {
            image.left = centredLeft;
        }
        break;
    default: // IconOverlap: the item's top-left corner
        break;
    }
    // The placement fixed only the corner; the size comes from the image, and a press then shifts
    // it by pushOffset.
    image.right = image.left + imageWidth;
    image.bottom = image.top + imageHeight;
    if (pressed)
        image.OffsetRect(pushOffset.x, pushOffset.y);
    return image;
}

void HoverButton::PaintIcon(CDC* dc, bool hasCaption, const CRect& itemRect, CRect& captionRect, const Look& look)
{
    // The size comes from the record AssignIcon filled, and DrawState greys the icon while the
    // button is disabled.
    const CRect image = PlaceImage(hasCaption, itemRect, captionRect, look.pressed, icon.width, icon.height);
    dc->DrawState(image.TopLeft(), CSize(icon.width, icon.height), icon.handle,
                  DST_ICON | (look.disabled ? DSS_DISABLED : DSS_NORMAL));
}

void HoverButton::PaintCaption(CDC* dc, const CString& caption, const CRect&, CRect& captionRect, const Look& look)
{
    // A press shifts the space the caption is centred in, so the text moves together with the
    // icon.
    if (look.pressed)
        captionRect.OffsetRect(pushOffset.x, pushOffset.y);

    // Measured where it may break, then centred both ways in the space left.
    CRect text = captionRect;
    dc->DrawText(caption, &text, CaptionFormat | DT_CALCRECT);
    // Text measuring 50 x 16 in an 80 x 30 space moves by (15, 7).
    text.OffsetRect((captionRect.Width() - text.Width()) / 2, (captionRect.Height() - text.Height()) / 2);

    dc->SetBkMode(TRANSPARENT);
    if (look.disabled) {
        // Engraved: a highlight one pixel down and right, shadow on top.
        text.OffsetRect(1, 1);
        dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->DrawText(caption, &text, CaptionFormat);
        text.OffsetRect(-1, -1);
        dc->SetTextColor(GetSysColor(COLOR_BTNSHADOW));
        dc->DrawText(caption, &text, CaptionFormat);
        return;
    }
    // Enabled text takes the state's foreground colour.
    dc->SetTextColor(foregroundFor(look));
    dc->SetBkColor(backgroundFor(look));
    dc->DrawText(caption, &text, CaptionFormat);
}
