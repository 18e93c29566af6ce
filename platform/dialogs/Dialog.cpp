/*
 * Builds dialog windows from an in-memory template, runs them modally and supplies the default
 * procedure that answers whatever the caller's dialog procedure leaves alone. create registers the
 * class, picks a font, measures base units and creates the hidden window. It then attaches a heap
 * Dialog record at RecordIndex, creates the controls, sends WM_INITDIALOG and only then shows the
 * window. Every entry point finds the record through of(), which checks the extra-byte size, the
 * magic value and the handle. Code looks the record up again after any call into the procedure,
 * because the procedure may destroy the window. onNcDestroy clears the slot and deletes the
 * record.
 */
#include "platform/dialogs/Dialog.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Window.h"
#include "platform/dialogs/DialogNavigation.h"
#include "platform/dialogs/Menus.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace lumo {

namespace {

// Messages whose dialog-procedure result is the answer itself rather than
// DWLP_MSGRESULT.
bool answersDirectly(UINT message)
{
    // For these messages callProcedure returns the procedure's value as the answer. For all other
    // messages a nonzero value only marks the message handled, and the answer is read from
    // DWLP_MSGRESULT.
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG:
    case 0x002E: // WM_VKEYTOITEM
    case 0x002F: // WM_CHARTOITEM
    case 0x0037: // WM_QUERYDRAGICON
    case 0x0039: // WM_COMPAREITEM
        return true;
    default:
        return false;
    }
}

bool sameClass(const std::string& a, const char* b)
{
    // Class names match without regard to case, and lengths are compared first, so a prefix never
    // matches.
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

HFONT makeFont(const DialogTemplate& t, bool& owned)
{
    // owned tells the caller whether it must delete the font. Stock fallbacks are never owned.
    owned = false;
    if (t.fontName.empty())
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    // The negative height asks for character height in pixels. For example, 8 points at 96 dpi
    // gives -MulDiv(8, 96, 72), which is -11. When no screen DC is available, 96 dpi is assumed.
    HFONT font = CreateFontA(-MulDiv(t.pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0,
                             t.fontName.c_str());
    if (!font)
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    owned = true;
    return font;
}

RECT mapUnits(short x, short y, short cx, short cy, SIZE base)
{
    // Horizontal dialog units are quarters of the base width and vertical units are eighths of the
    // base height. With base {6, 13}, x 10 becomes 15 and y 8 becomes 13.
    return RECT {MulDiv(x, base.cx, 4), MulDiv(y, base.cy, 8), MulDiv(x + cx, base.cx, 4), MulDiv(y + cy, base.cy, 8)};
}

} // namespace

UINT dialogCodeOf(HWND control, const MSG* msg)
{
    if (!control)
        return 0;
    // Returns 0 for a null control. Otherwise the control is asked with the message's wParam and a
    // pointer to the message, or with zeros when there is no message.
    return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0,
                                          reinterpret_cast<LPARAM>(msg)));
}

void placeLast(HWND control)
{
    // Controls keep the template's order, which is also the tab order.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
}

bool isPushButton(HWND control)
{
    // Both default and non-default push buttons count.
    return (dialogCodeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

Dialog* Dialog::of(HWND window)
{
    if (!IsWindow(window))
        return nullptr;
    // Only windows whose class leaves room for the record can hold one.
    auto w = WindowTable::instance().find(window);
    // The extra bytes must hold DLGWINDOWEXTRA before the slot at RecordIndex is read at all.
    if (!w || w->extra.size() < DLGWINDOWEXTRA)
        return nullptr;
    auto* record = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, RecordIndex));
    // The magic and handle checks reject a slot holding some other value. onNcDestroy clears the
    // slot before freeing, so a destroyed dialog yields null here.
    if (!record || record->magic_ != Magic || record->handle_ != window)
        return nullptr;
    return record;
}

bool Dialog::registerClass()
{
    WNDCLASSA existing;
    // Any existing class with this name is accepted as it stands.
    if (GetClassInfoA(nullptr, WC_DIALOG, &existing))
        return true;
    WNDCLASSA cls {};
    cls.style = CS_DBLCLKS | CS_SAVEBITS;
    cls.lpfnWndProc = DefDlgProcA;
    cls.cbWndExtra = DLGWINDOWEXTRA;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = WC_DIALOG;
    return RegisterClassA(&cls) != 0;
}

SIZE Dialog::measureBaseUnits(HFONT font)
{
    static const char sample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE base {4, 8};
    HDC dc = GetDC(nullptr);
    if (!dc)
        return base;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics {};
    SIZE extent {};
    if (GetTextMetricsA(dc, &metrics) && GetTextExtentPoint32A(dc, sample, 52, &extent)) {
        // Fifty-two letters are measured and divided by 26, giving twice the average width, which
        // is then halved with rounding. An extent of 338 gives 13, then (13+1)/2, which is 7.
        base.cx = (extent.cx / 26 + 1) / 2;
        base.cy = metrics.tmHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return base;
}

HWND Dialog::create(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC procedure, LPARAM initParam)
{
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!registerClass())
        return nullptr;
    bool ownsFont = false;
    HFONT font = makeFont(t, ownsFont);
    const SIZE base = measureBaseUnits(font);

    // The window is created hidden and is shown only after WM_INITDIALOG, at the end of create or
    // in runModal.
    const DWORD style = t.style & ~WS_VISIBLE;
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    RECT frame = mapUnits(0, 0, t.cx, t.cy, base);
    // The template size is the client area, so it is grown to the window size that the style and
    // frame need.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    POINT at {MulDiv(t.x, base.cx, 4), MulDiv(t.y, base.cy, 8)};
    const bool ownerShows = owner && IsWindowVisible(owner);
    // A top-level dialog of no visible owner and no position of its own
    // opens in the middle of the monitor the user works on.
    const bool unplaced = !(style & WS_CHILD) && !ownerShows && t.x == 0 && t.y == 0;
    if ((t.style & DS_CENTER) || unplaced) {
        RECT area {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        POINT pointer {0, 0};
        GetCursorPos(&pointer);
        MONITORINFO monitor {sizeof monitor, {}, {}, 0};
        if (ownerShows)
            GetWindowRect(owner, &area);
        else if (GetMonitorInfoA(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor))
            area = monitor.rcWork;
        // The area is the primary screen by default, the owner's window when the owner is visible,
        // or else the work area of the monitor nearest the pointer. An area from 0 to 1920 with a
        // width of 400 puts the left edge at 760.
        at = {area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
    } else if (owner && !(t.style & DS_ABSALIGN) && !(style & WS_CHILD)) {
        // Template coordinates are relative to the owner's client area unless DS_ABSALIGN asks for
        // screen coordinates.
        ClientToScreen(owner, &at);
    }

    const char* cls = t.className.empty() ? WC_DIALOG : t.className.c_str();
    HWND window = CreateWindowExA(exStyle, cls, t.title.c_str(), style, at.x, at.y, width, height, owner, nullptr,
                                  instance, nullptr);
    if (!window) {
        if (ownsFont)
            DeleteObject(font);
        return nullptr;
    }
    // A template may name its own class, and that class may reserve too few extra bytes to hold
    // the record.
    if (!WindowTable::instance().find(window) || WindowTable::instance().find(window)->extra.size() < DLGWINDOWEXTRA) {
        DestroyWindow(window);
        if (ownsFont)
            DeleteObject(font);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* record = new Dialog(window);
    record->procedure_ = procedure;
    record->font_ = font;
    record->ownsFont_ = ownsFont;
    record->baseUnits_ = base;
    SetWindowLongPtrA(window, RecordIndex, reinterpret_cast<LONG_PTR>(record));
    // DWLP_DLGPROC is stored as well as the record's own procedure_.
    SetWindowLongPtrA(window, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // With DS_NOFAILCREATE the dialog survives a failed control, but the controls after the
    // failing one are not created.
    if (!record->createControls(t, instance) && !(t.style & DS_NOFAILCREATE)) {
        DestroyWindow(window);
        // The record owns the font by now, so onNcDestroy frees it during this destruction.
        return nullptr;
    }

    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    // wParam carries the first tab stop, and the answer decides whether that control gets the
    // focus.
    const LRESULT focusFirst = SendMessageA(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    auto* alive = of(window);
    if (!alive)
        return nullptr; // the dialog ended itself during initialisation
    // A nonzero answer focuses the first tab stop. A zero answer keeps whatever focus the
    // procedure set inside the dialog.
    if (focusFirst && first && IsWindow(first))
        alive->savedFocus_ = first;
    else if (HWND focus = GetFocus(); focus && IsChild(window, focus))
        alive->savedFocus_ = focus;
    // ended_ is set when the dialog was ended during WM_INITDIALOG, so it stays hidden.
    if ((t.style & WS_VISIBLE) && !alive->ended_) {
        ShowWindow(window, SW_SHOWNORMAL);
        alive->restoreFocus();
    }
    return window;
}

bool Dialog::createControls(const DialogTemplate& t, HINSTANCE instance)
{
    for (const auto& c : t.controls) {
        const RECT r = mapUnits(c.x, c.y, c.cx, c.cy, baseUnits_);
        // Every control is forced to be a child and to send no parent notifications. The template
        // id travels in the menu argument.
        HWND control = CreateWindowExA(c.exStyle | WS_EX_NOPARENTNOTIFY, c.className.c_str(), c.text.c_str(),
                                       c.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                       handle_, reinterpret_cast<HMENU>(static_cast<LONG_PTR>(c.id)), instance,
                                       nullptr);
        // Creation stops at the first failure, and the controls made before it stay.
        if (!control)
            return false;
        placeLast(control);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        // Lists start with the template's items, in order and unsorted.
        const UINT add = sameClass(c.className, WC_COMBOBOXA) ? CB_ADDSTRING
                         : sameClass(c.className, "ListBox")  ? 0x0180u // LB_ADDSTRING
                                                              : 0u;
        if (add)
            for (const auto& item : c.items)
                SendMessageA(control, add, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    return true;
}

INT_PTR Dialog::runModal(HWND dialog, HWND owner)
{
    auto* record = of(dialog);
    if (!record)
        return -1;
    // The owner is disabled only if it was enabled, and it is remembered so the same window is
    // enabled again later.
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        record->disabledOwner_ = owner;
    }
    if (!record->ended_) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        record->restoreFocus();
    }
    INT_PTR result = 0;
    const bool idleMessages = !(GetWindowLongPtrA(dialog, GWL_STYLE) & DS_NOIDLEMSG);
    for (;;) {
        // The record is looked up on every pass, because any dispatched message may have destroyed
        // the dialog. In that case the result stays 0.
        record = of(dialog);
        if (!record)
            break; // destroyed without EndDialog
        if (record->ended_) {
            result = record->result_;
            break;
        }
        MSG msg;
        // WM_ENTERIDLE goes to the owner only when the queue is empty and the style does not carry
        // DS_NOIDLEMSG.
        if (idleMessages && owner && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit stays for the loop further out.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0)
            break;
        // The dialog gets keyboard navigation first, and only messages it does not take are
        // translated and dispatched.
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // end normally re-enables the owner itself. This covers a loop that left because of quit,
    // error or destruction.
    if (record && record->disabledOwner_) {
        EnableWindow(record->disabledOwner_, TRUE);
        record->disabledOwner_ = nullptr;
    }
    // Hiding before destroying lets activation pass to the visible owner rather than to some other
    // window.
    if (IsWindow(dialog)) {
        ShowWindow(dialog, SW_HIDE);
        if (owner && IsWindow(owner) && IsWindowVisible(owner))
            SetActiveWindow(owner);
        DestroyWindow(dialog);
    }
    return result;
}

void Dialog::end(INT_PTR result)
{
    // runModal picks up ended_ and result_ on its next pass.
    ended_ = true;
    result_ = result;
    // The owner comes back before the dialog hides, so activation can go to it.
    if (disabledOwner_) {
        EnableWindow(disabledOwner_, TRUE);
        HWND owner = disabledOwner_;
        disabledOwner_ = nullptr;
        ShowWindow(handle_, SW_HIDE);
        if (IsWindowVisible(owner))
            SetActiveWindow(owner);
    } else {
        ShowWindow(handle_, SW_HIDE);
    }
    // Wakes a modal loop that waits for a message.
    PostMessageA(handle_, WM_NULL, 0, 0);
}

HWND Dialog::controlFor(WPARAM id) const
{
    // Ids above the int range cannot be control ids, so they find no control.
    if (id > 0x7fffffffu)
        return nullptr;
    HWND control = GetDlgItem(handle_, static_cast<int>(id));
    return control;
}

void Dialog::setDefaultLook(HWND control, bool isDefault)
{
    if (!control)
        return;
    const UINT code = dialogCodeOf(control);
    // The style is changed only when the look differs, and controls that report neither
    // push-button code are left alone.
    if (isDefault && (code & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    else if (!isDefault && (code & DLGC_DEFPUSHBUTTON))
        SendMessageA(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

// A null control clears the default look from every child.
void Dialog::showDefault(HWND now)
{
    // One push button at most looks like the default.
    for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (child != now)
            setDefaultLook(child, false);
    setDefaultLook(now, true);
}

void Dialog::navigatedTo(HWND control)
{
    // Focus on a push button makes it look like the default. Focus elsewhere returns that look to
    // the control named by DM_SETDEFID, if one was set. focusDefault_ skips repeats for the same
    // control.
    HWND next = isPushButton(control) ? control : nullptr;
    if (next == focusDefault_)
        return;
    focusDefault_ = next;
    if (next)
        showDefault(next);
    else if (hasDefaultId_)
        showDefault(controlFor(defaultId_));
}

void Dialog::saveFocus()
{
    HWND focus = GetFocus();
    if (focus && IsChild(handle_, focus))
        savedFocus_ = focus;
}

void Dialog::restoreFocus()
{
    if (savedFocus_ && IsWindow(savedFocus_) && IsChild(handle_, savedFocus_) && IsWindowEnabled(savedFocus_)) {
        SetFocus(savedFocus_);
        return;
    }
    // Without a usable saved control, the focus goes to the first tab stop, or to the dialog
    // itself when there is none.
    if (HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE))
        SetFocus(first);
    else
        SetFocus(handle_);
}

// ---------------------------------------------------------- default procedure

LRESULT Dialog::defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* record = of(window);
    if (!record)
        return DefWindowProcA(window, message, wParam, lParam);
    bool handled = false;
    const LRESULT answer = record->callProcedure(message, wParam, lParam, handled);
    if (handled)
        return answer;
    record = of(window);
    // The record is fetched again, because the procedure may have destroyed the window while
    // handling the message.
    if (!record)
        return 0; // the procedure destroyed the dialog
    return record->dispatchDefault(message, wParam, lParam);
}

LRESULT Dialog::callProcedure(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (!procedure_)
        return 0;
    const HWND window = handle_;
    // The result slot is cleared first, so an answer left over from an earlier message is never
    // returned.
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
    const INT_PTR result = procedure_(window, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        // Its answer says whether to give the focus to the first control.
        handled = true;
        return result;
    }
    // A zero result sends the message on to dispatchDefault. For example, a WM_COMMAND answered
    // with TRUE returns whatever the procedure put in DWLP_MSGRESULT.
    if (!result)
        return 0;
    handled = true;
    if (answersDirectly(message))
        return result;
    return IsWindow(window) ? GetWindowLongPtrA(window, DWLP_MSGRESULT) : 0;
}

LRESULT Dialog::dispatchDefault(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return onEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return onCtlColor(message, reinterpret_cast<HDC>(wParam));
    case DM_GETDEFID: return onGetDefId();
    case DM_SETDEFID: return onSetDefId(wParam);
    case WM_NEXTDLGCTL: return onNextDlgCtl(wParam, lParam);
    case WM_CLOSE: return onClose();
    case WM_ACTIVATE: return onActivate(wParam, lParam);
    case WM_SETFOCUS: return onSetFocus(wParam, lParam);
    case WM_GETFONT: return onGetFont();
    case WM_SYSCOMMAND: return onSysCommand(wParam, lParam);
    case WM_NCDESTROY: return onNcDestroy(wParam, lParam);
    // Reached only when there is no procedure. The answer lets the first control get the focus.
    case WM_INITDIALOG: return TRUE;
    default: return DefWindowProcA(handle_, message, wParam, lParam);
    }
}

LRESULT Dialog::onEraseBackground(HDC dc)
{
    // The dialog asks itself for its brush, so a procedure can supply one. A null brush falls back
    // to the button face colour.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(handle_, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(handle_)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    RECT client;
    GetClientRect(handle_, &client);
    FillRect(dc, &client, brush);
    return TRUE;
}

LRESULT Dialog::onCtlColor(UINT message, HDC dc)
{
    // Edit fields and lists get the window colour, and every other control gets the button face
    // colour.
    const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT Dialog::onGetDefId()
{
    // Only the low word of a stored id is reported. Without one, the first child that reports
    // itself as a default push button is used, and 0 means there is none.
    if (hasDefaultId_)
        return MAKELONG(LOWORD(defaultId_), DC_HASDEFID);
    for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (dialogCodeOf(child) & DLGC_DEFPUSHBUTTON)
            return MAKELONG(GetDlgCtrlID(child), DC_HASDEFID);
    return 0;
}

LRESULT Dialog::onSetDefId(WPARAM id)
{
    // Any value is kept whole: a caller may give one that names no control
    // (even a window handle), and Enter then sends exactly that value.
    focusDefault_ = nullptr;
    hasDefaultId_ = true;
    defaultId_ = id;
    // An id that finds no control clears the default look from every button.
    showDefault(controlFor(id));
    return TRUE;
}

LRESULT Dialog::onNextDlgCtl(WPARAM wParam, LPARAM lParam)
{
    HWND target = nullptr;
    // A nonzero low word of lParam means wParam is the target window itself. Otherwise wParam
    // picks the previous tab stop when nonzero and the next one when zero.
    if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
    else
        target = GetNextDlgTabItem(handle_, GetFocus(), wParam != 0);
    if (target && IsChild(handle_, target))
        DialogNavigation::focusControl(*this, target);
    return 0;
}

LRESULT Dialog::onClose()
{
    // The Cancel click is posted, not sent, and is skipped only when a Cancel control exists and
    // is disabled.
    HWND cancel = GetDlgItem(handle_, IDCANCEL);
    if (!cancel || IsWindowEnabled(cancel))
        PostMessageA(handle_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
    return 0;
}

LRESULT Dialog::onActivate(WPARAM state, LPARAM lParam)
{
    // Deactivation remembers the focused control, and activation puts the focus back without
    // default processing.
    if (LOWORD(state) == WA_INACTIVE) {
        saveFocus();
        return DefWindowProcA(handle_, WM_ACTIVATE, state, lParam);
    }
    restoreFocus();
    return 0;
}

LRESULT Dialog::onSetFocus(WPARAM, LPARAM)
{
    // The dialog itself never keeps the focus while a control can take it.
    if (savedFocus_ && IsWindow(savedFocus_) && IsChild(handle_, savedFocus_) && IsWindowEnabled(savedFocus_) &&
        IsWindowVisible(savedFocus_))
        SetFocus(savedFocus_);
    else if (HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE))
        SetFocus(first);
    return 0;
}

LRESULT Dialog::onGetFont() const
{
    return reinterpret_cast<LRESULT>(font_);
}

LRESULT Dialog::onSysCommand(WPARAM command, LPARAM lParam)
{
    const UINT kind = command & 0xFFF0;
    if (kind == SC_KEYMENU || kind == SC_MOUSEMENU) {
        POINT at {};
        RECT r;
        GetWindowRect(handle_, &r);
        // A mouse request opens the menu at the given point. A keyboard request opens it just
        // below the caption, near the left edge.
        if (kind == SC_MOUSEMENU)
            at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        else
            at = {r.left + 4, r.top + GetSystemMetrics(SM_CYCAPTION) + 4};
        TrackSystemMenu(handle_, at);
        return 0;
    }
    return DefWindowProcA(handle_, WM_SYSCOMMAND, command, lParam);
}

LRESULT Dialog::onNcDestroy(WPARAM wParam, LPARAM lParam)
{
    // The slot is cleared first so that of() finds no record from here on.
    SetWindowLongPtrA(handle_, RecordIndex, 0);
    if (disabledOwner_ && IsWindow(disabledOwner_))
        EnableWindow(disabledOwner_, TRUE);
    if (ownsFont_)
        DeleteObject(font_);
    // The handle is copied because the record is gone once this deletes itself.
    const HWND window = handle_;
    magic_ = 0;
    delete this;
    return DefWindowProcA(window, WM_NCDESTROY, wParam, lParam);
}

} // namespace lumo
