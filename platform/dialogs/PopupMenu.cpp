/*
 * Shows a Menu as a pop-up window and runs its own modal message loop until an item is chosen or
 * the menu is cancelled. track looks up the menu, notifies the owner, measures and places the
 * window, captures the mouse and runs the loop. Inside the loop, keys, characters and mouse
 * messages go straight to the PopupMenu, and other messages are dispatched. activeMenu lets
 * cancelActive and itemScreenRect reach the menu in progress and stops a second track on the same
 * thread. After finish destroys the window and sends the closing notifications, the chosen id is
 * returned or posted to the owner.
 */
#include "platform/dialogs/PopupMenu.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/StylePainter.h"
#include "platform/kernel/Kernel.h"
#include "platform/dialogs/DialogNavigation.h"
#include "platform/dialogs/Dialogs.h"

#include <algorithm>

namespace lumo {

namespace {

// The menu this thread tracks: the system allows one at a time.
thread_local PopupMenu* activeMenu = nullptr;

// Creates the menu font from the non-client metrics; the caller owns it and deletes it. nullptr
// leaves the DC's current font in use.
HFONT menuFont()
{
    NONCLIENTMETRICSA metrics {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        if (HFONT font = CreateFontIndirectA(&metrics.lfMenuFont))
            return font;
    return nullptr;
}

SIZE textSize(HDC dc, const std::string& text)
{
    // Empty text measures as zero by zero without calling DrawTextA.
    RECT r {0, 0, 0, 0};
    if (!text.empty())
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return SIZE {r.right - r.left, r.bottom - r.top};
}

} // namespace

PopupMenu::PopupMenu(std::shared_ptr<Menu> menu, UINT flags, HWND owner, bool system)
    : menu_(std::move(menu)), flags_(flags), owner_(owner), system_(system)
{
}

// Later calls find the class already registered and succeed. CS_DBLCLKS is needed for the
// double-click messages that onMouse handles.
bool PopupMenu::registerClass()
{
    WNDCLASSA existing;
    if (GetClassInfoA(nullptr, LUMO_MENU_CLASS, &existing))
        return true;
    WNDCLASSA cls {};
    cls.style = CS_SAVEBITS | CS_DBLCLKS;
    cls.lpfnWndProc = windowProcedure;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = LUMO_MENU_CLASS;
    return RegisterClassA(&cls) != 0;
}

// activeMenu is set before any notification and cleared only after finish, so cancelActive works
// from the owner's handlers throughout. A cancelled menu leaves chosen_ at 0.
UINT_PTR PopupMenu::track(HMENU handle, UINT flags, POINT at, HWND owner, const RECT* exclude, bool system)
{
    auto menu = MenuTable::instance().find(handle);
    if (!menu) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    if (activeMenu) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return 0;
    }
    if (!registerClass())
        return 0;
    PopupMenu popup(menu, flags, owner, system);
    activeMenu = &popup;
    popup.notify(WM_ENTERMENULOOP, TRUE, 0);
    popup.notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(0, system ? 1 : 0));
    if (popup.show(at, exclude))
        popup.run();
    popup.finish();
    activeMenu = nullptr;

    const UINT_PTR chosen = popup.chosen_;
    // With TPM_RETURNCMD the id is returned, 0 when nothing was chosen. Otherwise TRUE is returned
    // even after a cancel, and the command is posted only for a real choice.
    if (flags & TPM_RETURNCMD)
        return chosen;
    if (chosen && !(flags & TPM_NONOTIFY) && IsWindow(owner))
        PostMessageA(owner, system ? WM_SYSCOMMAND : WM_COMMAND, chosen, 0);
    return TRUE;
}

// Setting done_ alone would not wake a loop blocked in GetMessageA. The posted WM_NULL makes
// GetMessageA return, so the loop sees the flag.
bool PopupMenu::cancelActive()
{
    if (!activeMenu)
        return false;
    activeMenu->cancel();
    PostMessageA(activeMenu->window_, WM_NULL, 0, 0);
    return true;
}

bool PopupMenu::itemScreenRect(HMENU menu, int index, RECT& rect)
{
    // Works only for the menu being tracked and for an index within its items. The rectangle's two
    // points are converted from menu-window client coordinates to screen coordinates.
    if (!activeMenu || !activeMenu->window_ || activeMenu->menu_->handle != menu || index < 0 ||
        index >= static_cast<int>(activeMenu->menu_->items.size()))
        return false;
    rect = activeMenu->itemRect(index);
    MapWindowPoints(activeMenu->window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return true;
}

void PopupMenu::notify(UINT message, WPARAM wParam, LPARAM lParam)
{
    // TPM_NONOTIFY silences every owner notification sent through here, and so does an owner that
    // is no longer a window.
    if (!(flags_ & TPM_NONOTIFY) && IsWindow(owner_))
        SendMessageA(owner_, message, wParam, lParam);
}

// Fills in each item's width and height and the window size, which adds Border on each side.
void PopupMenu::measure()
{
    HDC dc = GetDC(nullptr);
    HFONT font = menuFont();
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const int check = GetSystemMetrics(SM_CXMENUCHECK);
    // A row is at least the system menu height and at least the font height plus 4.
    const int rowHeight = std::max(GetSystemMetrics(SM_CYMENU), static_cast<int>(textSize(dc, "Ag").cy) + 4);
    int width = 0, height = 0;
    for (auto& item : menu_->items) {
        if (item.isOwnerDrawn()) {
            // The owner sizes owner-drawn items. Without an owner window their size stays zero.
            MEASUREITEMSTRUCT measure {ODT_MENU, 0, static_cast<UINT>(item.id), 0, 0, item.itemData};
            if (IsWindow(owner_))
                SendMessageA(owner_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            item.width = measure.itemWidth;
            item.height = measure.itemHeight;
        } else if (item.isSeparator()) {
            item.width = 0;
            item.height = static_cast<UINT>(GetSystemMetrics(SM_CYMENU) / 2);
        } else {
            const auto tab = item.text.find('\t');
            const SIZE label = textSize(dc, item.text.substr(0, tab));
            const SIZE shortcut = tab == std::string::npos ? SIZE {0, 0} : textSize(dc, item.text.substr(tab + 1));
            // The width is a check column, a gap of 6 and the label, then, if a tab-separated
            // shortcut exists, a gap of 16 and the shortcut, then a second check-width column.
            // With check 13, label 60 and shortcut 40 this gives 13 + 6 + 60 + 16 + 40 + 13 = 148.
            item.width = static_cast<UINT>(check + 6 + label.cx + (shortcut.cx ? 16 + shortcut.cx : 0) + check);
            item.height = static_cast<UINT>(rowHeight);
        }
        width = std::max(width, static_cast<int>(item.width));
        height += static_cast<int>(item.height);
    }
    if (font) {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, dc);
    size_ = SIZE {width + 2 * Border, height + 2 * Border};
}

// Alignment flags move the window relative to the point. A window that would run past the right or
// bottom edge goes to the other side of the point instead: at.x 1000 with width 148 on a 1024-wide
// screen gives 852. The result is then kept at 0 or more.
POINT PopupMenu::place(POINT at, const RECT* exclude) const
{
    POINT p = at;
    if (flags_ & TPM_RIGHTALIGN)
        p.x -= size_.cx;
    else if (flags_ & TPM_CENTERALIGN)
        p.x -= size_.cx / 2;
    if (flags_ & TPM_BOTTOMALIGN)
        p.y -= size_.cy;
    else if (flags_ & TPM_VCENTERALIGN)
        p.y -= size_.cy / 2;
    // Off the screen it turns to the other side of the point.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (p.x + size_.cx > screenWidth)
        p.x = std::max(0, static_cast<int>(at.x) - static_cast<int>(size_.cx));
    if (p.y + size_.cy > screenHeight)
        p.y = std::max(0, static_cast<int>(at.y) - static_cast<int>(size_.cy));
    p.x = std::max(0L, static_cast<long>(p.x));
    p.y = std::max(0L, static_cast<long>(p.y));
    // FIXME: the area to keep clear (TPMPARAMS) is only honoured by the screen edges.
    (void)exclude;
    return p;
}

// measure must run before place, which reads size_. The window is shown without activation and
// given the mouse capture, so the loop in run receives the mouse messages wherever the pointer is.
bool PopupMenu::show(POINT at, const RECT* exclude)
{
    measure();
    const POINT p = place(at, exclude);
    window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, LUMO_MENU_CLASS, "", WS_POPUP, p.x, p.y, size_.cx,
                              size_.cy, nullptr, nullptr, nullptr, nullptr);
    if (!window_)
        return false;
    // Lets windowProcedure find this object.
    SetWindowLongPtrA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOWNA);
    UpdateWindow(window_);
    SetCapture(window_);
    return true;
}

void PopupMenu::run()
{
    // The loop ends once choose or cancel sets done_.
    while (!done_) {
        MSG msg;
        // WM_ENTERIDLE is sent before the loop blocks on an empty queue. The owner may cancel
        // while handling it, hence the second check of done_.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            notify(WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(window_));
        if (done_)
            break;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // A WM_QUIT taken from the queue is posted again so the caller's own loop still
            // receives it; an error from GetMessageA just cancels.
            if (got == 0)
                PostQuitMessage(static_cast<int>(msg.wParam));
            cancel();
            break;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // TranslateMessage generates the WM_CHAR that onCharacter handles later.
            TranslateMessage(&msg);
            onKeyDown(static_cast<UINT>(msg.wParam));
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP: break;
        case WM_CHAR:
        case WM_SYSCHAR: onCharacter(static_cast<char>(msg.wParam)); break;
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN: cancel(); break;
        default:
            // Mouse messages go to onMouse and are not dispatched, so no other window acts on them
            // while the menu is up.
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                onMouse(msg);
            else
                DispatchMessageA(&msg);
            break;
        }
        // Something else took the capture away: the menu goes.
        if (!done_ && GetCapture() != window_)
            cancel();
    }
}

// Releases the capture and destroys the window before the closing notifications. WM_MENUSELECT
// with flags 0xFFFF and no menu tells the owner that the menu has closed.
void PopupMenu::finish()
{
    if (window_) {
        if (GetCapture() == window_)
            ReleaseCapture();
        DestroyWindow(window_);
        window_ = nullptr;
    }
    notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    notify(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu_->handle), system_ ? MAKELPARAM(0, MF_SYSMENU) : 0);
    notify(WM_EXITMENULOOP, TRUE, 0);
}

RECT PopupMenu::itemRect(int index) const
{
    // Items are stacked from the top border, so an item's top is the sum of the heights of the
    // items before it.
    int top = Border;
    for (int i = 0; i < index; ++i)
        top += static_cast<int>(menu_->items[static_cast<std::size_t>(i)].height);
    const auto& item = menu_->items[static_cast<std::size_t>(index)];
    return RECT {Border, top, size_.cx - Border, top + static_cast<int>(item.height)};
}

int PopupMenu::itemAt(POINT client) const
{
    // Points in the side borders or on a separator give -1, so the mouse cannot highlight a
    // separator.
    if (client.x < Border || client.x >= size_.cx - Border)
        return -1;
    for (int i = 0; i < static_cast<int>(menu_->items.size()); ++i) {
        const RECT r = itemRect(i);
        if (client.y >= r.top && client.y < r.bottom)
            return menu_->items[static_cast<std::size_t>(i)].isSeparator() ? -1 : i;
    }
    return -1;
}

void PopupMenu::select(int index)
{
    // Repaints the old and new rows and tells the owner about the new item; for a popup entry, the
    // identifier sent is its index. Selecting -1 clears the highlight and notifies nothing.
    if (index == selected_)
        return;
    if (selected_ >= 0 && window_) {
        const RECT r = itemRect(selected_);
        InvalidateRect(window_, &r, FALSE);
    }
    selected_ = index;
    if (selected_ >= 0 && window_) {
        const RECT r = itemRect(selected_);
        InvalidateRect(window_, &r, FALSE);
    }
    if (selected_ >= 0) {
        const auto& item = menu_->items[static_cast<std::size_t>(selected_)];
        const UINT kind = (item.flags & 0xFFFF) | (system_ ? MF_SYSMENU : 0);
        const UINT_PTR id = (item.flags & MF_POPUP) ? static_cast<UINT_PTR>(selected_) : item.id;
        notify(WM_MENUSELECT, MAKEWPARAM(id, kind), reinterpret_cast<LPARAM>(menu_->handle));
    }
}

void PopupMenu::step(int direction)
{
    const int count = static_cast<int>(menu_->items.size());
    if (count == 0)
        return;
    int index = selected_;
    for (int n = 0; n < count; ++n) {
        // Steps with wrap-around, and starts at the first or last item when nothing is selected.
        // With 4 items, stepping forward from 3 gives (3 + 1 + 4) % 4 = 0, and stepping back from
        // 0 gives 3. Separators are skipped, and when every item is a separator the selection
        // stays unchanged.
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (!menu_->items[static_cast<std::size_t>(index)].isSeparator()) {
            select(index);
            return;
        }
    }
}

void PopupMenu::choose(int index)
{
    if (index < 0 || index >= static_cast<int>(menu_->items.size()))
        return;
    const auto& item = menu_->items[static_cast<std::size_t>(index)];
    // FIXME: cascading submenus do not open yet; choosing a popup entry does nothing.
    if (item.isSeparator() || item.isDisabled() || (item.flags & MF_POPUP))
        return;
    chosen_ = item.id;
    done_ = true;
}

void PopupMenu::cancel()
{
    chosen_ = 0;
    done_ = true;
}

void PopupMenu::onKeyDown(UINT key)
{
    switch (key) {
    case VK_DOWN: step(1); break;
    case VK_UP: step(-1); break;
    // Clearing the selection first makes Home and End land on the first and last non-separator
    // items.
    case VK_HOME: selected_ = -1, step(1); break;
    case VK_END: selected_ = -1, step(-1); break;
    case VK_RETURN:
        // Enter with nothing selected closes the menu without a choice.
        if (selected_ >= 0)
            choose(selected_);
        else
            cancel();
        break;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: cancel(); break;
    default: break;
    }
}

void PopupMenu::onCharacter(char character)
{
    // Control characters are ignored. The first item whose text has this character as mnemonic is
    // highlighted and chosen; a disabled item stays highlighted but is not chosen.
    if (static_cast<unsigned char>(character) < ' ')
        return;
    const int count = static_cast<int>(menu_->items.size());
    for (int i = 0; i < count; ++i) {
        const auto& item = menu_->items[static_cast<std::size_t>(i)];
        if (!item.isOwnerDrawn() && !item.isSeparator() && hasMnemonic(item.text.c_str(), character)) {
            select(i);
            choose(i);
            return;
        }
    }
    // Nobody here has that mnemonic: the owner may know (owner-drawn items).
    const LRESULT answer = IsWindow(owner_)
                               ? SendMessageA(owner_, WM_MENUCHAR,
                                              MAKEWPARAM(static_cast<unsigned char>(character),
                                                         MF_POPUP | (system_ ? MF_SYSMENU : 0)),
                                              reinterpret_cast<LPARAM>(menu_->handle))
                               : 0;
    // The owner's WM_MENUCHAR answer holds an item index in the low word and the action in the
    // high word. Without an owner the answer is 0, which falls through to the beep.
    const int index = LOWORD(answer);
    switch (HIWORD(answer)) {
    case MNC_EXECUTE:
        // An out-of-range index keeps the current highlight, and choose ignores it.
        select(index < count ? index : selected_);
        choose(index);
        break;
    case MNC_SELECT:
        if (index < count)
            select(index);
        break;
    case MNC_CLOSE: cancel(); break;
    default: MessageBeep(0); break;
    }
}

void PopupMenu::onMouse(const MSG& msg)
{
    // The coordinates are relative to the window that got the message. They are converted through
    // screen coordinates into the menu window's client area.
    POINT screen {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.hwnd)
        ClientToScreen(msg.hwnd, &screen);
    POINT client = screen;
    ScreenToClient(window_, &client);
    const bool inside = client.x >= 0 && client.y >= 0 && client.x < size_.cx && client.y < size_.cy;
    const int index = inside ? itemAt(client) : -1;
    switch (msg.message) {
    case WM_MOUSEMOVE:
        // Moving outside the menu keeps the last highlight.
        if (inside)
            select(index);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        // A button press outside the menu cancels it. Inside, the press only highlights, and the
        // choice waits for the release.
        if (!inside)
            cancel();
        else
            select(index);
        break;
    case WM_LBUTTONUP:
        if (index >= 0)
            choose(index);
        break;
    case WM_RBUTTONUP:
        // The right button chooses only with TPM_RIGHTBUTTON.
        if (index >= 0 && (flags_ & TPM_RIGHTBUTTON))
            choose(index);
        break;
    default: break;
    }
}

LRESULT PopupMenu::onPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    auto context = gdi::DeviceContext::fromHandle(dc);
    // If the DC cannot be wrapped, nothing is drawn, but BeginPaint and EndPaint still pair up.
    if (context) {
        auto& painter = gdi::StylePainter::current();
        RECT frame {0, 0, size_.cx, size_.cy};
        FillRect(dc, &frame, GetSysColorBrush(COLOR_MENU));
        painter.drawEdge(*context, frame, EDGE_RAISED, BF_RECT);
        for (int i = 0; i < static_cast<int>(menu_->items.size()); ++i) {
            const auto& item = menu_->items[static_cast<std::size_t>(i)];
            const RECT r = itemRect(i);
            if (item.isOwnerDrawn()) {
                UINT state = 0;
                if (i == selected_)
                    state |= ODS_SELECTED;
                if (item.flags & MF_GRAYED)
                    state |= ODS_GRAYED;
                if (item.flags & MF_DISABLED)
                    state |= ODS_DISABLED;
                if (item.flags & MF_CHECKED)
                    state |= ODS_CHECKED;
                // The menu handle goes in the window field of DRAWITEMSTRUCT, and the owner draws
                // into the menu's DC inside the item rectangle.
                DRAWITEMSTRUCT draw {ODT_MENU, 0, static_cast<UINT>(item.id), ODA_DRAWENTIRE, state,
                                     reinterpret_cast<HWND>(menu_->handle), dc, r, item.itemData};
                if (IsWindow(owner_))
                    SendMessageA(owner_, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
                continue;
            }
            gdi::StylePainter::MenuItemState st;
            st.selected = i == selected_;
            st.disabled = item.isDisabled();
            st.checked = (item.flags & MF_CHECKED) != 0;
            st.separator = item.isSeparator();
            st.submenu = (item.flags & MF_POPUP) != 0;
            painter.drawMenuItem(*context, r, item.text, st);
        }
    }
    EndPaint(window_, &ps);
    return 0;
}

LRESULT CALLBACK PopupMenu::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* popup = reinterpret_cast<PopupMenu*>(GetWindowLongPtrA(window, GWL_USERDATA));
    // Messages that arrive before the pointer is set, or for a window other than this menu's, get
    // default handling.
    if (!popup || popup->window_ != window)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: return popup->onPaint();
    case WM_ERASEBKGND: return TRUE; // painting fills every pixel
    // Clicks do not activate the menu window, so the owner window stays active.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace lumo
