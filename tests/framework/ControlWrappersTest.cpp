// The control classes over real controls: what the converter's windows
// do with the list, the combo boxes, the bars and the tooltip.
#include "framework/CComboBox.h"
#include "framework/CListCtrl.h"
#include "framework/CProgressCtrl.h"
#include "framework/CSliderCtrl.h"
#include "framework/CToolTipCtrl.h"
#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"

#include <gtest/gtest.h>
#include <string>

using lumo::display::Headless;

namespace {

// Hears its trackbars as the settings dialog does.
class ScrollParent : public CWnd {
public:
    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }
    CWnd* from = nullptr;
    int requests = 0;

private:
    // The handler counts scroll requests and keeps the framework object the control argument
    // resolved to, which the test compares with the slider's address.
    void OnHScroll(UINT, UINT, CWnd* control)
    {
        ++requests;
        from = control;
    }
};

const MessageMap* ScrollParent::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::HScroll<&ScrollParent::OnHScroll>(),
    };
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

class ControlWrappersTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool opened = Headless::open();
        ASSERT_TRUE(opened);
        InitCommonControls();
    }
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "controls", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 640,
                                    480, nullptr, nullptr));
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        Headless::runUntilIdle();
    }
    ScrollParent parent;
};

} // namespace

TEST_F(ControlWrappersTest, ListRowsColumnsAndSelection)
{
    CListCtrl list;
    // LVS_REPORT gives the view with columns; LVS_SINGLESEL allows at most one selected row.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(10, 10, 500, 300), &parent, 1006));
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    // InsertColumn returns the index of the new column, here equal to the position asked for.
    EXPECT_EQ(list.InsertColumn(0, "No.", LVCFMT_LEFT, 40), 0);
    EXPECT_EQ(list.InsertColumn(1, "File path", LVCFMT_LEFT, 300), 1);
    EXPECT_EQ(list.InsertColumn(2, "Duration", LVCFMT_RIGHT, 80), 2);
    EXPECT_EQ(list.GetColumnWidth(1), 300);

    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        // The rows go in at 0, 1 and 2 in order, so each returned index equals i.
        ASSERT_EQ(list.InsertItem(i, number.c_str()), i);
        list.SetItemText(i, 1, ("/videos/clip " + number + ".avi").c_str());
    }
    // The path is 605 characters: a slash, 600 letters and ".avi".
    const std::string longPath = "/" + std::string(600, 'p') + ".avi";
    list.SetItemText(2, 1, longPath.c_str());
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_STREQ(list.GetItemText(1, 1), "/videos/clip 2.avi");
    EXPECT_EQ(std::string(list.GetItemText(2, 1)), longPath) << "a text longer than a first buffer comes back whole";

    // Starting from -1 searches from the first row; -1 back means no row is selected yet.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    // The second argument is the new state and the third is the mask of bits to change; both set
    // selected and focused.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 1u);

    // Deleting row 0 moves the old row 1 up, so row 0's first column now reads "2".
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_STREQ(list.GetItemText(0, 0), "2");
}

TEST_F(ControlWrappersTest, ComboItemsAndSelection)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(10, 10, 300, 200), &parent, 1069));
    for (const char* text : {"4:3    (Standard TV)", "16:9   (Wide screen TV)"})
        combo.AddString(text);
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    CString text;
    combo.GetLBText(1, text);
    EXPECT_STREQ(text, "16:9   (Wide screen TV)");
    // Index 7 lies past the two items, and the test expects the text to come back empty.
    combo.GetLBText(7, text);
    EXPECT_STREQ(text, "") << "no such item";
    // An index outside the list returns CB_ERR, and the next line expects the selection to be
    // cleared as well.
    EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "an index outside the list leaves no selection";
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ControlWrappersTest, BarsKeepRangeAndPosition)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(10, 10, 300, 30), &parent, 1));
    progress.SetRange(0, 100);
    int lower = -1, upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    // SetPos returns the previous position, which is still 0 right after creation.
    EXPECT_EQ(progress.SetPos(40), 0);
    EXPECT_EQ(progress.GetPos(), 40);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_HORZ, CRect(10, 50, 300, 80), &parent, 2));
    slider.SetRange(0, 200, TRUE);
    EXPECT_EQ(slider.GetRangeMin(), 0);
    EXPECT_EQ(slider.GetRangeMax(), 200);
    slider.SetPos(150);
    EXPECT_EQ(slider.GetPos(), 150);

    // A key on the trackbar reaches the parent's cracked handler with the control's own object.
    slider.SetFocus();
    // Right moves the trackbar one line step, 150 to 151, and the trackbar reports the move to its
    // parent as a horizontal scroll.
    Headless::pressKey(VK_RIGHT);
    Headless::runUntilIdle();
    EXPECT_GT(parent.requests, 0);
    EXPECT_EQ(parent.from, &slider);
    EXPECT_EQ(slider.GetPos(), 151);
}

TEST_F(ControlWrappersTest, TooltipToolsByIdAndByWindow)
{
    CWnd button;
    // A plain CWnd child stands in for the Add button.
    ASSERT_TRUE(button.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &parent, 1002));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&button));
    const CRect area(0, 0, 50, 50);
    // Tool 1 covers the given rectangle; the call without an id that follows registers the whole
    // window.
    EXPECT_TRUE(tip.AddTool(&button, "Add files", &area, 1));
    EXPECT_TRUE(tip.AddTool(&button, "Whole button"));
    EXPECT_EQ(tip.GetToolCount(), 2);
    // UpdateTipText addresses tool 1 by its window and id.
    tip.UpdateTipText("Add video files", &button, 1);
    tip.SetMaxTipWidth(400);
    tip.Activate(TRUE);
    // The test expects this call to remove only one of the two tools, leaving one.
    tip.DelTool(&button);
    EXPECT_EQ(tip.GetToolCount(), 1);
}
