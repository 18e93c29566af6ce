// The report list view: columns and header, item texts, selection by
// mouse and keys, right clicks, scrolling, and what the parent hears.
#include "ControlsTestSupport.h"

#include <cstring>

using lumo::display::Headless;

namespace lumo::test {
namespace {

class ListViewControl : public ControlsTest {
protected:
    // Report style with single selection, id 1006, 460 pixels wide. Setting the extended style
    // with a mask of 0 applies exactly the bits given, so passing 0 turns full-row select off. The
    // three columns are 90+250+90 wide, so header items span 0..90, 90..340 and 340..430. heard()
    // is cleared last, so tests see only the notifications their own steps cause.
    HWND makeList(int rows, DWORD extended = LVS_EX_FULLROWSELECT, int height = 200)
    {
        HWND list = make(WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, 10, 10, 460, height, 1006,
                         WS_EX_CLIENTEDGE);
        SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extended);
        struct Column {
            const char* text;
            int width;
            int format;
        };
        const Column columns[] = {{" Number", 90, LVCFMT_LEFT}, {"  File path", 250, LVCFMT_LEFT},
                                  {"   Duration", 90, LVCFMT_CENTER}};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNA c {};
            c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            c.pszText = const_cast<char*>(columns[i].text);
            c.cx = columns[i].width;
            c.fmt = columns[i].format;
            // LVM_INSERTCOLUMNA returns the index of the new column, which here equals its
            // position.
            EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&c)), i);
        }
        for (int i = 0; i < rows; ++i) {
            // Row 0 gets the number "          1", the path "/videos/clip1.avi" and the duration
            // "00:01:00". The last digit of the duration repeats every ten rows.
            const std::string number = "          " + std::to_string(i + 1);
            LVITEMA item {};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<char*>(number.c_str());
            EXPECT_EQ(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), i);
            setText(list, i, 1, "/videos/clip" + std::to_string(i + 1) + ".avi");
            setText(list, i, 2, "00:01:0" + std::to_string(i % 10));
        }
        Headless::runUntilIdle();
        heard().clear();
        return list;
    }

    // LVM_SETITEMTEXTA takes the row from wParam and the column from iSubItem; no mask is needed.
    static void setText(HWND list, int row, int column, const std::string& text)
    {
        LVITEMA item {};
        item.iSubItem = column;
        item.pszText = const_cast<char*>(text.c_str());
        SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    }

    // The buffer is pre-filled with 'x', so the check that the returned length equals strlen holds
    // only if the control wrote a terminator right after the text it counts. For a missing row or
    // column, the expected result is an empty string with length 0.
    static std::string getText(HWND list, int row, int column, int size = 1024)
    {
        std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
        LVITEMA item {};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = size;
        const auto length = SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(length, static_cast<LRESULT>(std::strlen(buffer.data())));
        return buffer.data();
    }

    // LVM_GETNEXTITEM with -1 searches from the first row; it returns the index of the first row
    // in that state, or -1 if there is none.
    static int selected(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }
    static int focused(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); }

    // The client point in the middle of a row, at a given x.
    static POINT rowPoint(HWND list, int row, int x = 40)
    {
        // Setting left to LVIR_BOUNDS asks LVM_GETITEMRECT for the whole row's bounds in client
        // coordinates; the point is taken on the row's middle line.
        RECT r {};
        r.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        return POINT {x, (r.top + r.bottom) / 2};
    }

    static void clickRow(HWND list, int row, int x = 40, Headless::Button button = Headless::Button::Left)
    {
        const POINT p = rowPoint(list, row, x);
        clickAt(list, p.x, p.y, button);
    }
};

TEST_F(ListViewControl, ColumnsReachTheHeaderWithWidthsAndTexts)
{
    // With no rows, only the columns and the header are tested.
    HWND list = makeList(0);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 250);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
    RECT third {};
    SendMessageA(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    // Column 2 starts after 90+250 = 340 and ends 90 further on, at 430.
    EXPECT_EQ(third.left, 340);
    EXPECT_EQ(third.right, 430);

    char text[32] {};
    LVCOLUMNA c {};
    c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    c.pszText = text;
    c.cchTextMax = sizeof(text);
    ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&c)));
    EXPECT_STREQ(text, "   Duration");
    EXPECT_EQ(c.fmt, LVCFMT_CENTER);
    // There is no column 3, so the call fails.
    EXPECT_FALSE(SendMessageA(list, LVM_GETCOLUMNA, 3, reinterpret_cast<LPARAM>(&c)));

    SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, 120);
    SendMessageA(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    // Widening column 0 to 120 moves column 2 to 120+250 = 370.
    EXPECT_EQ(third.left, 370);

    // Fitting widths: the cells alone, or the title too.
    EXPECT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE));
    // With no rows, this width fits the cells alone, which leaves little more than padding to
    // compare against.
    const auto emptyFit = SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0);
    EXPECT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_GT(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), emptyFit + 30) << "the title is measured";
    // A negative width that is neither autosize value is refused.
    EXPECT_FALSE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, -3));
    // The header draws the titles.
    EXPECT_GT(darkPixels(header), 50);
}

TEST_F(ListViewControl, DraggingADividerResizesTheColumnAndTitlesClick)
{
    HWND list = makeList(2);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT title {};
    SendMessageA(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&title));
    const int y = (title.top + title.bottom) / 2;
    // The divider of column 0 sits at x=90; dragging it 30 pixels to the right makes the column
    // 120 wide, and column 1 then starts at 120.
    Headless::drag(screenOf(header, 90, y), screenOf(header, 120, y));
    Headless::runUntilIdle();
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 120);
    RECT second {};
    SendMessageA(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(second.left, 120);
    // The rows follow: the path now starts right of the new divider.
    const POINT row = rowPoint(list, 0, 125);
    clickAt(list, row.x, row.y);
    EXPECT_EQ(selected(list), 0);

    // Dragging far left closes the column; it can be opened again.
    Headless::drag(screenOf(header, 120, y), screenOf(header, 0, y));
    Headless::runUntilIdle();
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 0);
    // Grabbing at x=1 takes the divider of the zero-width column at x=0; moving it to 50 gives a
    // width of 49.
    Headless::drag(screenOf(header, 1, y), screenOf(header, 50, y));
    Headless::runUntilIdle();
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 49);

    heard().clear();
    // x = 120+60 = 180 lies on the title of column 1, so clicking there sends exactly one
    // LVN_COLUMNCLICK.
    clickAt(header, second.left + 60, y);
    EXPECT_EQ(heardOf(WM_NOTIFY, static_cast<int>(LVN_COLUMNCLICK)).size(), 1u);
}

TEST_F(ListViewControl, ItemTextsRoundTripAndRowsGoAway)
{
    HWND list = makeList(3);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(getText(list, 1, 0), "          2");
    EXPECT_EQ(getText(list, 1, 1), "/videos/clip2.avi");
    setText(list, 1, 2, "01:02:05");
    EXPECT_EQ(getText(list, 1, 2), "01:02:05");
    // An 8-character buffer holds seven characters and the terminator, so the text comes back as
    // "/videos".
    EXPECT_EQ(getText(list, 1, 1, 8), "/videos") << "cut to the buffer";
    EXPECT_EQ(getText(list, 7, 1), "") << "no such row";
    EXPECT_EQ(getText(list, 1, 9), "") << "no such column";

    // A fitted column grows with its longest cell.
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
    const auto fitted = SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0);
    setText(list, 2, 1, "/videos/a much longer folder name/clip3.avi");
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
    // After the path in row 2 grows by 26 characters, fitting the column again must widen it by
    // more than 50 pixels.
    EXPECT_GT(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), fitted + 50);

    // Deleting row 0 moves the other rows up, so row 0 now holds the former row 1. Row 5 does not
    // exist among the two left, so deleting it fails.
    EXPECT_TRUE(SendMessageA(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(getText(list, 0, 1), "/videos/clip2.avi");
    EXPECT_FALSE(SendMessageA(list, LVM_DELETEITEM, 5, 0));
    EXPECT_TRUE(SendMessageA(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(selected(list), -1);
}

TEST_F(ListViewControl, ClicksAndArrowsKeepOneSelectedFocusedRow)
{
    HWND list = makeList(5);
    // Clicking a row gives the list the focus and makes that row both selected and focused. The
    // last LVN_ITEMCHANGED names row 1 with the selected bit set, and exactly one NM_CLICK is
    // sent.
    clickRow(list, 1);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(selected(list), 1);
    EXPECT_EQ(focused(list), 1);
    const auto changed = heardOf(WM_NOTIFY, static_cast<int>(LVN_ITEMCHANGED));
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back().item, 1);
    EXPECT_EQ(changed.back().newState & LVIS_SELECTED, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(heardOf(WM_NOTIFY, static_cast<int>(NM_CLICK)).size(), 1u);

    heard().clear();
    clickRow(list, 3);
    EXPECT_EQ(selected(list), 3);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    bool heardDeselect = false;
    // With single selection, clicking row 3 must send an LVN_ITEMCHANGED that takes the selected
    // bit away from row 1.
    for (const auto& h : heardOf(WM_NOTIFY, static_cast<int>(LVN_ITEMCHANGED)))
        heardDeselect |= h.item == 1 && (h.oldState & LVIS_SELECTED) && !(h.newState & LVIS_SELECTED);
    EXPECT_TRUE(heardDeselect);

    struct Step {
        UINT key;
        int row;
    };
    // Starting on row 3: Up twice gives 2 and then 1, End goes to the last row, 4, and Down stays
    // there. Home goes to 0, and Up stays there. Selection and focus move together at every step.
    const Step steps[] = {{VK_UP, 2}, {VK_UP, 1}, {VK_END, 4}, {VK_DOWN, 4}, {VK_HOME, 0}, {VK_UP, 0}};
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(selected(list), s.row) << s.key;
        EXPECT_EQ(focused(list), s.row) << s.key;
    }

    // A click on empty space below the rows clears the selection.
    clickAt(list, 40, 180);
    EXPECT_EQ(selected(list), -1);
}

TEST_F(ListViewControl, FullRowSelectDecidesWhereARowCanBeClicked)
{
    HWND full = makeList(3, LVS_EX_FULLROWSELECT);
    // With full-row select on, x=300 in the path column selects the row.
    clickRow(full, 2, 300);
    EXPECT_EQ(selected(full), 2);
    // Selected rows are drawn highlighted across every column while focused.
    const POINT p = rowPoint(full, 2, 420);
    // x=420 is in the duration column, which is highlighted too; the sample is taken 3 pixels
    // above the row's middle line.
    EXPECT_EQ(pixelOf(full, p.x, p.y - 3), GetSysColor(COLOR_HIGHLIGHT));
    // The first list is destroyed so that the second can take the same place and id.
    DestroyWindow(full);

    HWND narrow = makeList(3, 0);
    // Without full-row select, x=300 selects nothing, while x=40, on the first column's text, does
    // select the row.
    clickRow(narrow, 2, 300);
    EXPECT_EQ(selected(narrow), -1);
    clickRow(narrow, 2, 40);
    EXPECT_EQ(selected(narrow), 2);
}

TEST_F(ListViewControl, CellTextFollowsTheColumnAlignment)
{
    // Built without the helper: four columns, each 110 wide, no border, and the same text in every
    // cell.
    HWND list = make(WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL, 10, 10, 460, 100, 1006);
    // The first column is left-aligned whatever it asks for.
    const int formats[] = {LVCFMT_RIGHT, LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_RIGHT};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA c {};
        c.mask = LVCF_WIDTH | LVCF_FMT;
        c.cx = 110;
        c.fmt = formats[i];
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&c));
    }
    LVITEMA item {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("00:01");
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    for (int column = 1; column < 4; ++column)
        setText(list, 0, column, "00:01");
    RECT row {};
    // The rect is zeroed, so left equals LVIR_BOUNDS and the call returns the bounds of row 0 in
    // client coordinates.
    SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));

    // Where the ink of each cell lies, relative to the cell.
    Headless::runUntilIdle();
    const auto pixels = Headless::window(list);
    RECT client {};
    GetClientRect(list, &client);
    // The frame's width is half of what the window image has beyond the client width; it shifts
    // client coordinates into the image.
    const int frame = (pixels.width() - client.right) / 2;
    int first[4], last[4];
    // Each column's 110-pixel cell is scanned across the row's height for dark pixels. first and
    // last start outside the range, so a cell without ink leaves last at -1 and fails the assert.
    for (int column = 0; column < 4; ++column) {
        first[column] = 110;
        last[column] = -1;
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = 0; x < 110; ++x) {
                const COLORREF c = gdi::colorFromPixel(pixels.pixel(frame + column * 110 + x, frame + y));
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                    first[column] = std::min(first[column], x);
                    last[column] = std::max(last[column], x);
                }
            }
        ASSERT_GE(last[column], 0) << column;
    }
    // Column 1 is left-aligned, so its ink starts within 10 pixels. The midpoint of the centred
    // ink lies within 3 of 55, half the cell. The right-aligned ink reaches past 100. Column 0
    // starts where column 1 does, despite asking for LVCFMT_RIGHT.
    EXPECT_LT(first[1], 10);
    EXPECT_NEAR((first[2] + last[2]) / 2, 55, 3);
    EXPECT_GT(last[3], 100);
    EXPECT_EQ(first[0], first[1]);
}

// Answering TRUE to LVN_ITEMCHANGING vetoes the change. Every other message, and every other
// change, goes on to recordingParentProc, so notifications are still logged.
LRESULT CALLBACK refusingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Refuses every selection of row 1.
    if (message == WM_NOTIFY) {
        const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (info->hdr.code == LVN_ITEMCHANGING && info->iItem == 1 && (info->uNewState & LVIS_SELECTED))
            return TRUE;
    }
    return recordingParentProc(window, message, wParam, lParam);
}

TEST_F(ListViewControl, ParentCanRefuseAChange)
{
    HWND list = makeList(3);
    // The parent's procedure is swapped for the refusing one and put back at the end of the test.
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(refusingParent));
    clickRow(list, 2);
    EXPECT_EQ(selected(list), 2);
    clickRow(list, 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), 0);
    press(VK_DOWN);
    EXPECT_EQ(selected(list), 2);
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingParentProc));
}

// listProcedure keeps the list's own procedure, which the watcher forwards every message to.
// contextMenuAt holds the screen point of the last WM_CONTEXTMENU, and -1,-1 means none has come.
WNDPROC listProcedure = nullptr;
POINT contextMenuAt {-1, -1};

LRESULT CALLBACK contextMenuWatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CONTEXTMENU)
        contextMenuAt = POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return CallWindowProcA(listProcedure, window, message, wParam, lParam);
}

TEST_F(ListViewControl, RightClickSelectsTheRowAndNotifies)
{
    HWND list = makeList(3);
    // SetWindowLongPtrA returns the previous procedure, which is kept so the watcher can call it.
    listProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(contextMenuWatcher)));
    contextMenuAt = POINT {-1, -1};
    clickRow(list, 2, 40, Headless::Button::Right);
    const auto rclicks = heardOf(WM_NOTIFY, static_cast<int>(NM_RCLICK));
    ASSERT_EQ(rclicks.size(), 1u);
    // The notification carries the list's id, 1006, its window and the clicked row.
    EXPECT_EQ(rclicks[0].id, 1006);
    EXPECT_EQ(rclicks[0].from, list);
    EXPECT_EQ(rclicks[0].item, 2);
    EXPECT_EQ(static_cast<int>(NM_RCLICK), -5);
    EXPECT_EQ(selected(list), 2);
    EXPECT_EQ(GetFocus(), list);
    // The parent answered 0, so the list asks for a context menu at the pointer.
    const POINT pointer = screenOf(list, rowPoint(list, 2).x, rowPoint(list, 2).y);
    EXPECT_EQ(contextMenuAt.x, pointer.x);
    EXPECT_EQ(contextMenuAt.y, pointer.y);

    // Here the list is 200 pixels high, and y=180 is the spot the selection test also uses for
    // empty space below the rows; the NM_RCLICK sent there carries item -1.
    clickAt(list, 40, 180, Headless::Button::Right);
    ASSERT_EQ(heardOf(WM_NOTIFY, static_cast<int>(NM_RCLICK)).size(), 2u);
    EXPECT_EQ(heardOf(WM_NOTIFY, static_cast<int>(NM_RCLICK))[1].item, -1);
    EXPECT_EQ(selected(list), 2) << "a right click on empty space keeps the selection";
}

TEST_F(ListViewControl, SetItemStateEnsureVisibleAndScrolling)
{
    // 30 rows in a list 150 pixels high, so only part of them fit on one page.
    HWND list = makeList(30, LVS_EX_FULLROWSELECT, 150);
    const int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 30);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0);

    LVITEMA state {};
    // state and stateMask are both set to selected and focused, so LVM_SETITEMSTATE turns on both
    // bits for the row and sends LVN_ITEMCHANGED.
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    EXPECT_TRUE(SendMessageA(list, LVM_SETITEMSTATE, 25, reinterpret_cast<LPARAM>(&state)));
    EXPECT_EQ(selected(list), 25);
    EXPECT_EQ(focused(list), 25);
    EXPECT_FALSE(heardOf(WM_NOTIFY, static_cast<int>(LVN_ITEMCHANGED)).empty());
    // After LVM_ENSUREVISIBLE, row 25 must lie between the top index and top+page-1. There is no
    // row 30, so that call fails.
    EXPECT_TRUE(SendMessageA(list, LVM_ENSUREVISIBLE, 25, FALSE));
    const int top = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, 25);
    EXPECT_GT(top + page, 25);
    EXPECT_FALSE(SendMessageA(list, LVM_ENSUREVISIBLE, 30, FALSE));

    // Only one selection: selecting row 3 clears row 25.
    EXPECT_TRUE(SendMessageA(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state)));
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    // A search that starts at 3 looks only at rows after 3, so -1 means row 3 is the only one
    // selected.
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 3, LVNI_SELECTED), -1);

    // Down from the last visible row scrolls by one.
    SetFocus(list);
    SendMessageA(list, LVM_ENSUREVISIBLE, 0, FALSE);
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // The test scrolls back to the top and selects row page-1, the last one that fully shows. Down
    // then selects row page and scrolls the top index from 0 to 1.
    SendMessageA(list, LVM_SETITEMSTATE, page - 1, reinterpret_cast<LPARAM>(&state));
    press(VK_DOWN);
    EXPECT_EQ(selected(list), page);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 1);

    // The scroll bar's down arrow, at the bottom right of the client area.
    RECT client {};
    GetClientRect(list, &client);
    // A click 4 pixels inside the client area's bottom-right corner scrolls by one more row,
    // taking the top index from 1 to 2.
    clickAt(list, client.right - 4, client.bottom - 4);
    EXPECT_EQ(SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 2);
}

} // namespace
} // namespace lumo::test
