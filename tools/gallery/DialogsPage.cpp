// Each modal piece is snapshotted from inside its own loop: a timer fires
// once it is on screen, writes the screen as PNG and queues the key that
// closes it.
#include "DialogsPage.h"

#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Menus.h"

#include <cstdio>
#include <cstring>

using lumo::display::Headless;

namespace {

// Only one snapshot waits at a time, because armSnapshot overwrites it. Each arm must therefore
// come after the previous modal piece has returned.
struct PendingSnapshot {
    std::string path;
    UINT closeKey = VK_ESCAPE;
};
PendingSnapshot pending;

// Runs as the callback of a thread timer, dispatched by whatever modal loop is running. It kills
// its own timer first so it fires only once, then writes the screen and sends the closing key.
void snapshotAndClose(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    Headless::writeScreenPng(pending.path);
    Headless::pressKey(pending.closeKey);
}

// Arms the snapshot for the modal piece about to open.
void armSnapshot(const std::string& path, UINT closeKey)
{
    pending = PendingSnapshot {path, closeKey};
    // With no window and id 0, the system picks the id that the callback later kills. The 150 ms
    // delay gives the piece time to appear before the shot.
    SetTimer(nullptr, 0, 150, snapshotAndClose);
}

// Closes on OK or Cancel and hands the button id back to DialogBoxIndirectParamA; the Esc key
// reaches it as IDCANCEL. Returning TRUE on WM_INITDIALOG lets the dialog manager set the default
// focus.
INT_PTR CALLBACK plainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Sizes are in dialog units. OK spans x 86 to 136 and Cancel 142 to 192, which leaves an 8-unit
// right margin in the 200-wide box to match the left x of 8.
lumo::DialogTemplate modalTemplate()
{
    lumo::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.title = "Modal dialog";
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    t.x = 20;
    t.y = 20;
    t.cx = 200;
    t.cy = 90;
    t.controls = {
        {"Static", "&Name of the clip:", -1, 8, 10, 80, 8, WS_CHILD | WS_VISIBLE, 0, {}},
        {"Edit", "holiday.avi", 1001, 8, 22, 184, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, {}},
        {"Button", "&Keep the source's aspect", 1002, 8, 42, 120, 10,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, {}},
        {"Button", "OK", IDOK, 86, 68, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {}},
        {"Button", "Cancel", IDCANCEL, 142, 68, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, {}},
    };
    return t;
}

// Owns the popup, so it receives the measure and draw requests for the owner-drawn items; every
// such item is given 150 by 24.
LRESULT CALLBACK menuOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemWidth = 150;
        measure->itemHeight = 24;
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const bool selected = (draw->itemState & ODS_SELECTED) != 0;
        FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
        // In a 24-high item the swatch is 16 by 16, set 4 pixels in from the left, top and bottom.
        // The label starts at 28, 8 pixels past the swatch.
        RECT swatch {draw->rcItem.left + 4, draw->rcItem.top + 4, draw->rcItem.left + 20, draw->rcItem.bottom - 4};
        // itemData holds the COLORREF that popupMenu passed in place of a string for each
        // MF_OWNERDRAW item.
        HBRUSH colour = CreateSolidBrush(static_cast<COLORREF>(draw->itemData));
        FillRect(draw->hDC, &swatch, colour);
        DeleteObject(colour);
        RECT text = draw->rcItem;
        text.left += 28;
        SetBkMode(draw->hDC, TRANSPARENT);
        SetTextColor(draw->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        char label[32];
        // The 12-character prefix plus at most 10 digits fits easily in 32 bytes.
        std::snprintf(label, sizeof label, "Owner-drawn %u", draw->itemID);
        DrawTextA(draw->hDC, label, -1, &text, DT_SINGLELINE | DT_VCENTER);
        return TRUE;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void popupMenu(const std::string& out)
{
    WNDCLASSA cls {};
    cls.lpfnWndProc = menuOwnerProc;
    cls.lpszClassName = "GalleryMenuOwner";
    cls.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassA(&cls);
    HWND owner = CreateWindowExA(0, cls.lpszClassName, "Menu owner", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    ShowWindow(owner, SW_SHOW);
    Headless::runUntilIdle();
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&Remove\tDel");
    AppendMenuA(menu, MF_STRING | MF_CHECKED, 2, "Move &up");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 3, "Move &down");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_OWNERDRAW, 4, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(RGB(230, 120, 20))));
    AppendMenuA(menu, MF_OWNERDRAW, 5, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(RGB(30, 110, 200))));
    // Armed before the Down key and TrackPopupMenu, because the menu's loop blocks until the
    // timer's Esc closes it.
    armSnapshot(out + "/menu.png", VK_ESCAPE);
    Headless::keyDown(VK_DOWN);
    Headless::keyUp(VK_DOWN);
    TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner, nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
}

} // namespace

bool dialogsPage(const std::string& out)
{
    Headless::open();
    const lumo::DialogTemplate dialog = modalTemplate();
    armSnapshot(out + "/dialog.png", VK_ESCAPE);
    // Blocks in the dialog's modal loop until the armed timer snapshots it and Esc cancels it.
    DialogBoxIndirectParamA(nullptr, &dialog, nullptr, plainDialogProc, 0);

    // A Yes/No box has no Cancel, so Esc would not close it; the 'N' key picks No instead.
    armSnapshot(out + "/messagebox.png", 'N');
    MessageBoxA(nullptr, "Do you really want to stop?", "lumo-converter", MB_YESNO | MB_ICONQUESTION);

    popupMenu(out);

    // With OFN_ALLOWMULTISELECT and OFN_EXPLORER, the result is the folder followed by each chosen
    // name, all separated by nulls, so the buffer is larger than one path.
    char names[2048] = "";
    OPENFILENAMEA open {};
    open.lStructSize = sizeof open;
    // Description and pattern pairs, each null-terminated; a final empty string ends the list.
    open.lpstrFilter = "Video files\0*.avi;*.mpg;*.mpeg;*.wmv;*.asf;*.mp4;*.mov;*.flv\0All files\0*.*\0";
    open.lpstrFile = names;
    open.nMaxFile = sizeof names;
    open.lpstrInitialDir = out.c_str();
    open.lpstrTitle = "Open";
    open.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST;
    armSnapshot(out + "/open.png", VK_ESCAPE);
    GetOpenFileNameA(&open);

    char folder[MAX_PATH] = "";
    BROWSEINFOA browse {};
    browse.pszDisplayName = folder;
    browse.lpszTitle = "Choose the output folder";
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    armSnapshot(out + "/folder.png", VK_ESCAPE);
    // Returns null when cancelled, as the Esc here does. A returned item list belongs to the
    // caller and is freed through the shell allocator.
    if (LPITEMIDLIST item = SHBrowseForFolderA(&browse)) {
        LPMALLOC allocator = nullptr;
        if (SHGetMalloc(&allocator) == 0 && allocator)
            allocator->Free(item);
    }
    return true;
}
