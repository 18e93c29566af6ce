/*
 * Builds and runs a modal message box from the standard static and button controls rather than
 * from a resource. run checks the owner and the type, lets a MessageBoxDialog pick the buttons,
 * sizes an empty template in dialog units from pixel measurements, and runs it with the object
 * passed as the creation parameter. procedure stores that pointer at WM_INITDIALOG. onInitDialog
 * then creates the icon, label and buttons in pixels, and onCommand ends the dialog with the id of
 * the pressed button, which run returns.
 */
#include "platform/dialogs/MessageBoxDialog.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/dialogs/Dialog.h"

#include <algorithm>

namespace lumo {

namespace {

// Maps the icon bits of a message-box type to a stock icon name. Any other value gives nullptr,
// which run and onInitDialog read as no icon and no space reserved for one.
LPCSTR iconFor(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

} // namespace

// Chooses the buttons, in left-to-right order, from the button bits of the type. Unknown values
// fall back to a single OK, but run rejects values above MB_RETRYCANCEL before the dialog appears.
MessageBoxDialog::MessageBoxDialog(std::string text, UINT type) : text_(std::move(text)), type_(type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons_ = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}; break;
    case MB_ABORTRETRYIGNORE: buttons_ = {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}; break;
    case MB_YESNOCANCEL: buttons_ = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}; break;
    case MB_YESNO: buttons_ = {{IDYES, "&Yes"}, {IDNO, "&No"}}; break;
    case MB_RETRYCANCEL: buttons_ = {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}; break;
    default: buttons_ = {{IDOK, "OK"}}; break;
    }
}

int MessageBoxDialog::run(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // A null owner is allowed and gives an unowned box. A handle that is not a window fails with
    // 0, the value for no answer.
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    RegisterStandardControls();
    MessageBoxDialog box(text ? text : "", type);
    // Type values past MB_RETRYCANCEL fail with ERROR_INVALID_PARAMETER instead of showing the
    // constructor's OK fallback.
    if ((type & MB_TYPEMASK) > MB_RETRYCANCEL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }

    // The template only sizes the window; the controls come at
    // initialisation, laid out in pixels around the measured text.
    const SIZE base = Dialog::measureBaseUnits(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    const SIZE textSize = box.measureText();
    // The button row has gaps between buttons but none after the last: three buttons give 3 * (75
    // + 6) - 6 = 237 pixels.
    const int buttonsWidth = static_cast<int>(box.buttons_.size()) * (ButtonWidth + ButtonGap) - ButtonGap;
    const int iconWidth = iconFor(type) ? IconSize + Margin : 0;
    // The width is the wider of the button row and icon plus text, with a margin on each side. The
    // height stacks margin, the taller of icon and text, margin, button row and margin.
    const int width = std::max(buttonsWidth, iconWidth + static_cast<int>(textSize.cx)) + 2 * Margin;
    const int height = Margin + std::max(iconFor(type) ? IconSize : 0, static_cast<int>(textSize.cy)) + Margin +
                       ButtonHeight + Margin;

    DLGTEMPLATE t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    if (type & MB_TOPMOST)
        t.exStyle |= WS_EX_TOPMOST;
    // As on the original: a box without a caption says "Error".
    t.title = caption ? caption : "Error";
    // Converts pixels to dialog units, rounding up. A horizontal unit is a quarter of the base
    // width and a vertical unit an eighth of the base height, so 237 pixels with base.cx 7 give
    // (948 + 6) / 7 = 136 units. Rounding up keeps the dialog no smaller than the pixel layout
    // onInitDialog builds inside it.
    t.cx = static_cast<short>((width * 4 + base.cx - 1) / base.cx);
    t.cy = static_cast<short>((height * 8 + base.cy - 1) / base.cy);
    // The beep sound follows the icon bits; a type without an icon passes 0.
    MessageBeep(type & MB_ICONMASK);
    const INT_PTR result =
        DialogBoxIndirectParamA(nullptr, &t, owner, procedure, reinterpret_cast<LPARAM>(&box));
    // A negative result means the dialog could not be created and is reported as 0. Otherwise the
    // result is the button id onCommand passed to EndDialog.
    return result < 0 ? 0 : static_cast<int>(result);
}

// Wraps the text at TextWidthLimit pixels in the default GUI font and returns the size of the
// rectangle it needs. Both run and onInitDialog call it, so the window size and the label size
// come from the same measurement.
SIZE MessageBoxDialog::measureText() const
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r {0, 0, TextWidthLimit, 0};
    DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return SIZE {r.right - r.left, r.bottom - r.top};
}

int MessageBoxDialog::defaultButton() const
{
    // The default-button bits shifted down give a zero-based index: MB_DEFBUTTON2 (0x100) gives 1.
    // An index past the buttons present, such as the third button of a Yes/No box, falls back to
    // the first.
    const std::size_t index = (type_ & MB_DEFMASK) >> 8;
    return buttons_[index < buttons_.size() ? index : 0].id;
}

// What Esc and the close box answer: Cancel where there is one, OK for a
// box with only OK, nothing otherwise.
int MessageBoxDialog::cancelAnswer() const
{
    for (const auto& b : buttons_)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    return buttons_.size() == 1 && buttons_[0].id == IDOK ? IDOK : 0;
}

INT_PTR CALLBACK MessageBoxDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before WM_INITDIALOG find no pointer in DWLP_USER and are left to the
    // dialog manager. The pointer refers to the box in run, which lives for the whole modal
    // DialogBoxIndirectParamA call.
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return reinterpret_cast<MessageBoxDialog*>(lParam)->onInitDialog(dialog);
    }
    auto* box = reinterpret_cast<MessageBoxDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!box)
        return FALSE;
    switch (message) {
    case WM_COMMAND: return box->onCommand(dialog, wParam);
    default: return FALSE;
    }
}

// Creates the controls in client pixels: an optional icon at the top-left margin, the text to its
// right, and the button row centred along the bottom.
INT_PTR MessageBoxDialog::onInitDialog(HWND dialog)
{
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    RECT client;
    GetClientRect(dialog, &client);
    int textLeft = Margin;
    if (LPCSTR icon = iconFor(type_)) {
        HWND image = CreateWindowExA(0, WC_STATICA, "", WS_CHILD | WS_VISIBLE | SS_ICON, Margin, Margin, IconSize,
                                     IconSize, dialog, reinterpret_cast<HMENU>(static_cast<LONG_PTR>(20)), nullptr,
                                     nullptr);
        placeLast(image);
        SendMessageA(image, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
        textLeft += IconSize + Margin;
    }
    const SIZE textSize = measureText();
    // Text shorter than the icon is centred against it: a 16-pixel line gives 11 + (32 - 16) / 2 =
    // 19.
    const int textTop = iconFor(type_) && textSize.cy < IconSize ? Margin + (IconSize - textSize.cy) / 2 : Margin;
    HWND label = CreateWindowExA(0, WC_STATICA, text_.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 textLeft, textTop, textSize.cx + 1, textSize.cy, dialog,
                                 reinterpret_cast<HMENU>(static_cast<LONG_PTR>(0xFFFF)), nullptr, nullptr);
    placeLast(label);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    const int count = static_cast<int>(buttons_.size());
    const int rowWidth = count * (ButtonWidth + ButtonGap) - ButtonGap;
    // Centres the row in the client area, whose size comes from run's template.
    int x = (client.right - rowWidth) / 2;
    const int y = client.bottom - Margin - ButtonHeight;
    const int chosen = defaultButton();
    HWND focus = nullptr;
    for (int i = 0; i < count; ++i) {
        const auto& choice = buttons_[static_cast<std::size_t>(i)];
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (choice.id == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // WS_GROUP on the first button starts the group that the arrow keys move within.
        if (i == 0)
            style |= WS_GROUP;
        HWND button = CreateWindowExA(0, WC_BUTTONA, choice.label, style, x, y, ButtonWidth, ButtonHeight, dialog,
                                      reinterpret_cast<HMENU>(static_cast<LONG_PTR>(choice.id)), nullptr, nullptr);
        placeLast(button);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (choice.id == chosen)
            focus = button;
        x += ButtonWidth + ButtonGap;
    }
    // DM_SETDEFID makes Enter press the default button. WM_NEXTDLGCTL with TRUE treats wParam as a
    // control handle and moves the focus there.
    SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(chosen), 0);
    if (focus)
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
    // FALSE tells the dialog manager that focus was set here and must not be moved to the first
    // tab stop.
    return FALSE;
}

// IDCANCEL comes from Esc or the close box as well as from a Cancel button. When cancelAnswer
// gives 0, the dialog stays open but the command still counts as handled. Other ids end the dialog
// only when they belong to one of the buttons.
INT_PTR MessageBoxDialog::onCommand(HWND dialog, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    if (id == IDCANCEL) {
        if (const int answer = cancelAnswer())
            EndDialog(dialog, answer);
        return TRUE;
    }
    for (const auto& b : buttons_)
        if (b.id == id) {
            EndDialog(dialog, id);
            return TRUE;
        }
    return FALSE;
}

} // namespace lumo

// Entry point with the system signature; MessageBoxDialog::run does all the work.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return lumo::MessageBoxDialog::run(owner, text, caption, type);
}
