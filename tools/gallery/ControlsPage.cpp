// The standard controls as the converter's dialogs show them: labels and
// lines, buttons, an edit with a selection, combo boxes (one dropped), the
// file list, progress bars, a trackbar and a tooltip.
#include "ControlsPage.h"

#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cstdio>
#include <string>

using lumo::display::Headless;

namespace {

// The page's window procedure draws only the owner-drawn button; every other message gets default
// handling.
LRESULT CALLBACK pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        // The owner-drawn button: a flat face, sunken while pressed.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        RECT r = item->rcItem;
        FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
        // While the button is pressed, ODS_SELECTED is set and the edge is drawn sunken; otherwise
        // it is drawn raised.
        DrawEdge(item->hDC, &r, (item->itemState & ODS_SELECTED) ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        char text[64] {};
        GetWindowTextA(item->hwndItem, text, sizeof(text));
        // Transparent mode keeps the text from painting its own background over the face just
        // filled.
        SetBkMode(item->hDC, TRANSPARENT);
        DrawTextA(item->hDC, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Every control is a visible child of the page; the id is passed in the menu slot, as child
// windows take it.
HWND control(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id = 0,
             DWORD exStyle = 0)
{
    return CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
}

void fillFileList(HWND list)
{
    // Full-row selection highlights the selected row across all three columns, not just the
    // number.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    struct Column {
        const char* text;
        int width;
        int format;
    };
    // The leading spaces in the headers are part of the shown text.
    const Column columns[] = {{" Number", 70, LVCFMT_LEFT}, {"  File path", 250, LVCFMT_LEFT},
                              {"   Duration", 80, LVCFMT_CENTER}};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA c {};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.pszText = const_cast<char*>(columns[i].text);
        c.cx = columns[i].width;
        c.fmt = columns[i].format;
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&c));
    }
    for (int i = 0; i < 12; ++i) {
        char number[32], path[64], duration[16];
        // Numbers are padded with leading spaces, so they are pushed to the right within the
        // left-aligned column.
        std::snprintf(number, sizeof number, "          %d", i + 1);
        std::snprintf(path, sizeof path, "/home/user/videos/holiday %02d.avi", i + 1);
        // Durations follow from the row index: row 5 gives 5*7=35 minutes and 65%60=5 seconds,
        // "00:35:05".
        std::snprintf(duration, sizeof duration, "00:%02d:%02d", (i * 7) % 60, (i * 13) % 60);
        LVITEMA item {};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = number;
        // Inserting creates the row with its first column; the other two columns are then set on
        // row i by subitem index.
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = path;
        SendMessageA(list, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 2;
        item.pszText = duration;
        SendMessageA(list, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMA state {};
    // With the state equal to its mask, both selection and focus are set on row index 2, the third
    // file.
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
}

void addItems(HWND combo, std::initializer_list<const char*> items, int selection)
{
    for (const char* item : items)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // The selection is zero-based: 7 selects the DVD entry in the format list, and 1 selects PAL.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

// Relays a hover over `tool` to the tooltip and waits for the tip.
void showTip(HWND tip, HWND tool)
{
    RECT r {};
    GetWindowRect(tool, &r);
    // Puts the pointer 10 pixels inside the tool's top-left corner, so the hover lands on the
    // button.
    Headless::mouseMove(r.left + 10, r.top + 10);
    const DWORD start = GetTickCount();
    // Gives up after 3000 ms, so a tip that never appears leaves the page to be captured without
    // it.
    while (!IsWindowVisible(tip) && GetTickCount() - start < 3000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The tooltip learns of pointer moves over the button only from relayed messages, so
            // each move is relayed before it is dispatched.
            if (msg.hwnd == tool && msg.message == WM_MOUSEMOVE)
                SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForInput(20);
    }
}

} // namespace

bool controlsPage(const std::string& out)
{
    // Without a display nothing is drawn and no file is written.
    if (!Headless::open())
        return false;
    InitCommonControls();
    WNDCLASSA cls {};
    cls.lpfnWndProc = pageProc;
    // A system colour index plus one serves as the class background brush, so the page is painted
    // in the button face colour.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = "GalleryControls";
    RegisterClassA(&cls);
    HWND page = CreateWindowExA(0, "GalleryControls", "Standard controls", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 20,
                                20, 700, 560, nullptr, nullptr, nullptr, nullptr);

    control(page, WC_STATICA, "Left label", SS_LEFT, 10, 10, 150, 16);
    control(page, WC_STATICA, "Centred label", SS_CENTER, 170, 10, 150, 16);
    control(page, WC_STATICA, "Right label", SS_RIGHT, 330, 10, 150, 16);
    // SS_NOPREFIX shows the ampersand as it stands instead of underlining the next letter.
    control(page, WC_STATICA, "Sunken, &no prefix", SS_LEFT | SS_SUNKEN | SS_NOPREFIX, 490, 10, 190, 18);
    control(page, WC_STATICA, "", SS_ETCHEDHORZ, 10, 34, 670, 2);
    control(page, WC_STATICA, "", SS_BLACKFRAME, 10, 44, 40, 30);
    control(page, WC_STATICA, "", SS_GRAYRECT, 60, 44, 40, 30);
    control(page, WC_STATICA, "", SS_ETCHEDVERT, 110, 44, 2, 30);
    HWND icon = control(page, WC_STATICA, "", SS_ICON | SS_CENTERIMAGE, 120, 40, 40, 40);
    SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_INFORMATION)), 0);

    control(page, WC_BUTTONA, "Change", BS_PUSHBUTTON | WS_TABSTOP, 180, 46, 80, 24, 1019);
    control(page, WC_BUTTONA, "Convert", BS_DEFPUSHBUTTON | WS_TABSTOP, 270, 46, 80, 24, 1080);
    HWND disabled = control(page, WC_BUTTONA, "Disabled", BS_PUSHBUTTON, 360, 46, 80, 24, 1081);
    EnableWindow(disabled, FALSE);
    HWND check = control(page, WC_BUTTONA, "Add letter box", BS_AUTOCHECKBOX | WS_TABSTOP, 450, 46, 140, 20, 1072);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    // Owner-drawn, so its look comes entirely from pageProc's WM_DRAWITEM handling.
    control(page, WC_BUTTONA, "Owner", BS_OWNERDRAW, 600, 40, 80, 36, 1002);

    HWND edit = control(page, WC_EDITA, "/home/user/output video/", ES_AUTOHSCROLL | WS_TABSTOP, 10, 90, 300, 22,
                        1018, WS_EX_CLIENTEDGE);
    // The height of 150 covers the dropped list, which the later CB_SHOWDROPDOWN opens.
    HWND format = control(page, WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 320, 90, 200, 150, 1066);
    addItems(format, {"AVI Format (*.avi)", "MPEG1 Format (*.mpg)", "MPEG2 Format (*.mpg)", "DivX Format (*.avi)",
                      "Xvid Format (*.avi)", "VCD compatible MPEG1 Format (*.mpg)", "SVCD compatible MPEG2 Format (*.mpg)",
                      "DVD compatible MPEG2 Format (*.vob)", "WMV Format (*.wmv)", "ASF Format (*.ASF)"},
             7);
    HWND tv = control(page, WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_TABSTOP, 530, 90, 150, 80, 1067);
    addItems(tv, {"NTSC", "PAL"}, 1);

    HWND list = control(page, WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 10, 130,
                        420, 180, 1006, WS_EX_CLIENTEDGE);
    fillFileList(list);

    HWND smooth = control(page, PROGRESS_CLASSA, "", PBS_SMOOTH, 10, 330, 300, 16, 1033);
    // On a 0 to 1000 range, position 400 fills 40 percent of the bar.
    SendMessageA(smooth, PBM_SETRANGE, 0, MAKELPARAM(0, 1000));
    SendMessageA(smooth, PBM_SETPOS, 400, 0);
    HWND blocks = control(page, PROGRESS_CLASSA, "", 0, 10, 356, 300, 16, 1034, WS_EX_STATICEDGE);
    // No range is set, so the default of 0 to 100 applies and 65 fills 65 percent.
    SendMessageA(blocks, PBM_SETPOS, 65, 0);
    HWND volume = control(page, TRACKBAR_CLASSA, "", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 330, 330, 140, 24, 1073);
    // Range 0 to 40 with the thumb at 27, set with redraw.
    SendMessageA(volume, TBM_SETRANGE, FALSE, MAKELPARAM(0, 40));
    SendMessageA(volume, TBM_SETPOS, TRUE, 27);
    control(page, WC_STATICA, "+7db", SS_LEFT, 480, 334, 60, 16, 1074);
    HWND pointed = control(page, TRACKBAR_CLASSA, "", WS_TABSTOP, 330, 360, 140, 30, 1075);
    // The default range of 0 to 100 applies here, placing the thumb at 70.
    SendMessageA(pointed, TBM_SETPOS, TRUE, 70);

    HWND tipped = control(page, WC_BUTTONA, "Hover me", BS_PUSHBUTTON, 450, 140, 100, 30, 1082);
    // A zero-sized top-level popup owned by the page; TTS_ALWAYSTIP lets it show even when the
    // page is not active.
    HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, page,
                               nullptr, nullptr, nullptr);
    // A maximum width lets a long tip wrap onto several lines.
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 400);
    TOOLINFOA tool {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = tipped;
    tool.uId = 1;
    // The tool covers the button's whole client area, identified by uId within that window.
    GetClientRect(tipped, &tool.rect);
    tool.lpszText = const_cast<char*>("Add video files to the list");
    SendMessageA(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));

    ShowWindow(page, SW_SHOW);
    Headless::runUntilIdle();
    // The tip first: the dropped list takes the mouse.
    showTip(tip, tipped);
    // The edit needs the focus for its selection to be drawn highlighted.
    SetFocus(edit);
    // Characters 11 up to 17 select "output" in "/home/user/output video/".
    SendMessageA(edit, EM_SETSEL, 11, 17);
    // Dropping the list comes after the tip, as the comment above explains.
    SendMessageA(format, CB_SHOWDROPDOWN, TRUE, 0);
    Headless::runUntilIdle();
    const std::string path = out + "/controls.png";
    // The screen is captured only after messages have settled, so the tip, the selection and the
    // dropped list all appear in it.
    const bool written = Headless::writeScreenPng(path);
    // The page is destroyed whether or not the PNG was written; only the write result is returned.
    DestroyWindow(page);
    Headless::runUntilIdle();
    return written;
}
