// Messages with missing records or indexes out of range fail the way the
// platform's controls fail, and never touch memory they were not given.
#include "ControlsTestSupport.h"

#include "platform/user/Window.h"

namespace lumo::test {
namespace {

// Sends each control a table of messages whose record pointer is null or whose index names no
// item, and checks that each one returns the failure value listed beside it. Afterwards the combo
// box must still hold its one string and the list view no rows, which shows that the failed
// messages changed nothing. A second test checks that the standard and common control classes
// register, that InitCommonControlsEx rejects a structure with the wrong size, and that each class
// is found in the window table marked as a system control. It also checks that a window made from
// each class reports that class name back.
class ControlMessages : public ControlsTest {};

TEST_F(ControlMessages, MissingRecordsAndBadIndexesFailWithTheDocumentedValues)
{
    // The combo box gets exactly one item, so index 0 exists and indexes 3, 5 and 9 all lie past
    // the end.
    HWND combo = make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, 10, 10, 150, 100);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("NTSC"));
    // The list view has no rows and no columns, so row 4, column 3 and "next after item 10" all
    // miss.
    HWND list = make(WC_LISTVIEWA, "", LVS_REPORT, 10, 50, 300, 100);
    // This is the list view's own header, which has no items, so header index 2 misses.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    // The tooltip is made with CreateWindowExA rather than make, and it is destroyed by hand at
    // the end of the test.
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, parent_, nullptr, nullptr, nullptr);
    HWND progress = make(PROGRESS_CLASSA, "", 0, 10, 160, 100, 10);

    struct Case {
        const char* what;
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    };
    // A wParam of static_cast<WPARAM>(-1) is index -1: for CB_DELETESTRING it names no item, and
    // for the find messages it means searching from the start.
    const Case cases[] = {
        {"add a null string", combo, CB_ADDSTRING, 0, 0, CB_ERR},
        {"insert past the end", combo, CB_INSERTSTRING, 5, reinterpret_cast<LPARAM>("x"), CB_ERR},
        {"text into no buffer", combo, CB_GETLBTEXT, 0, 0, CB_ERR},
        {"text of no item", combo, CB_GETLBTEXTLEN, 3, 0, CB_ERR},
        {"delete no item", combo, CB_DELETESTRING, static_cast<WPARAM>(-1), 0, CB_ERR},
        {"data of no item", combo, CB_SETITEMDATA, 9, 1, CB_ERR},
        {"find in a null text", combo, CB_FINDSTRING, static_cast<WPARAM>(-1), 0, CB_ERR},
        {"find what is not there", combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PAL"),
         CB_ERR},
        {"column without a record", list, LVM_INSERTCOLUMNA, 0, 0, -1},
        {"item without a record", list, LVM_INSERTITEMA, 0, 0, -1},
        {"state without a record", list, LVM_SETITEMSTATE, 0, 0, FALSE},
        {"text of no row", list, LVM_SETITEMTEXTA, 4, 0, FALSE},
        {"next after the end", list, LVM_GETNEXTITEM, 10, LVNI_ALL, -1},
        {"delete no row", list, LVM_DELETEITEM, static_cast<WPARAM>(-1), 0, FALSE},
        {"width of no column", list, LVM_SETCOLUMNWIDTH, 3, 50, FALSE},
        {"header item without a record", header, HDM_INSERTITEMA, 0, 0, -1},
        {"header rect of no item", header, HDM_GETITEMRECT, 2, 0, FALSE},
        {"tool without a record", tip, TTM_ADDTOOLA, 0, 0, FALSE},
        {"relay of no message", tip, TTM_RELAYEVENT, 0, 0, 0},
        {"range into no record", progress, PBM_GETRANGE, TRUE, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageA(c.window, c.message, c.wParam, c.lParam), c.expected) << c.what;
    // A count of 1 proves that the null add and the insert at index 5 added nothing.
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
    DestroyWindow(tip);
}

TEST_F(ControlMessages, ControlsRegisterOnceAndAsTheSystemsOwn)
{
    EXPECT_TRUE(RegisterStandardControls());
    INITCOMMONCONTROLSEX init {sizeof(init), ICC_WIN95_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init));
    // A dwSize of 3 is smaller than the structure, so the same call must now fail.
    init.dwSize = 3;
    EXPECT_FALSE(InitCommonControlsEx(&init));
    for (const char* name : {WC_STATICA, WC_BUTTONA, WC_EDITA, WC_COMBOBOXA, WC_LISTVIEWA, WC_HEADERA, PROGRESS_CLASSA,
                             TRACKBAR_CLASSA, TOOLTIPS_CLASSA}) {
        WNDCLASSA info {};
        EXPECT_TRUE(GetClassInfoA(nullptr, name, &info)) << name;
        // Their messages carry pointers: other processes must never reach them.
        const auto registered = WindowTable::instance().findClass(name);
        ASSERT_NE(registered, nullptr) << name;
        EXPECT_TRUE(registered->systemControl) << name;
        // Each class is created with style 0 as a 10x10 window, and its name is read back into a
        // 64-byte buffer.
        HWND control = make(name, "", 0, 0, 0, 10, 10);
        char cls[64] {};
        GetClassNameA(control, cls, sizeof(cls));
        EXPECT_STREQ(cls, name);
    }
}

} // namespace
} // namespace lumo::test
