// The tooltip: relayed mouse moves over a tool show the tip after the
// hover delay, as a popup of the display under the pointer; clicks,
// leaving and deactivation put it away.
#include "ControlsTestSupport.h"

#include "platform/kernel/Kernel.h"

#include <cstdio>

using lumo::display::Headless;

namespace lumo::test {
namespace {

class TooltipControl : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        button_ = make(WC_BUTTONA, "Add", BS_PUSHBUTTON, 20, 20, 80, 40, 1002);
        tip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, parent_,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(tip_, nullptr);
        SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, 400);
        TOOLINFOA tool = toolInfo();
        GetClientRect(button_, &tool.rect);
        tool.lpszText = const_cast<char*>("Add video files to the list");
        ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
        EXPECT_FALSE(SendMessageA(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool))) << "the same tool twice";
    }

    TOOLINFOA toolInfo() const
    {
        TOOLINFOA tool {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = button_;
        tool.uId = 1;
        return tool;
    }

    // Dispatches what is queued, relaying the button's mouse messages to
    // the tooltip as the framework's message preview does.
    void pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == button_ && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // Waits (in real time, as timers run) until the tip shows or hides,
    // at most a few seconds.
    bool waitForTip(bool visible = true, DWORD limit = 5000)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < limit) {
            pump();
            if ((IsWindowVisible(tip_) != FALSE) == visible)
                return true;
            MsgWaitForInput(50);
        }
        return false;
    }

    // Lets the timers run for a while.
    void idleFor(DWORD milliseconds)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds) {
            pump();
            MsgWaitForInput(20);
        }
    }

    void hover(int x, int y)
    {
        const POINT p = screenOf(button_, x, y);
        Headless::mouseMove(p.x, p.y);
        pump();
    }

    HWND button_ = nullptr;
    HWND tip_ = nullptr;
};

TEST_F(TooltipControl, AppearsAfterTheHoverDelayUnderThePointer)
{
    hover(10, 10);
    hover(12, 11);
    EXPECT_FALSE(IsWindowVisible(tip_)) << "not before the delay";
    const DWORD start = GetTickCount();
    ASSERT_TRUE(waitForTip());
    EXPECT_GE(GetTickCount() - start + 50, GetDoubleClickTime() / 2) << "shown only after a delay";

    // A popup of the display, below the pointer, with the text drawn on
    // the info colour.
    EXPECT_NE(GetWindowLongA(tip_, GWL_STYLE) & WS_POPUP, 0);
    EXPECT_EQ(GetAncestor(tip_, GA_ROOT), tip_);
    RECT r {};
    GetWindowRect(tip_, &r);
    const POINT pointer = screenOf(button_, 12, 11);
    EXPECT_GT(r.top, pointer.y);
    EXPECT_LT(r.top, pointer.y + 40);
    pump();
    EXPECT_EQ(Headless::screenPixel(r.left + 2, r.bottom - 2), GetSysColor(COLOR_INFOBK));
    EXPECT_GT(darkPixels(tip_), 100);

    // A click puts it away.
    Headless::mouseDown();
    Headless::mouseUp();
    pump();
    EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(TooltipControl, LeavingForAnotherWindowCancelsAndHides)
{
    // Moves over the parent are not relayed, yet the tip knows the pointer left.
    hover(10, 10);
    const POINT away = screenOf(parent_, 300, 300);
    Headless::mouseMove(away.x, away.y);
    idleFor(2 * GetDoubleClickTime());
    EXPECT_FALSE(IsWindowVisible(tip_)) << "left before the delay";

    hover(10, 10);
    ASSERT_TRUE(waitForTip());
    Headless::mouseMove(away.x, away.y);
    EXPECT_TRUE(waitForTip(false, 2000)) << "a shown tip goes when the pointer leaves";
}

TEST_F(TooltipControl, SubclassedToolNeedsNoRelay)
{
    HWND label = make(WC_STATICA, "Home page", SS_SIMPLE | SS_NOTIFY, 20, 100, 100, 20, 1047);
    TOOLINFOA tool {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent_;
    tool.uId = reinterpret_cast<UINT_PTR>(label);
    tool.lpszText = const_cast<char*>("Visit the home page");
    ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    const POINT over = screenOf(label, 10, 10);
    Headless::mouseMove(over.x, over.y);
    const DWORD start = GetTickCount();
    while (!IsWindowVisible(tip_) && GetTickCount() - start < 5000) {
        Headless::runUntilIdle(); // no relaying here
        MsgWaitForInput(50);
    }
    EXPECT_TRUE(IsWindowVisible(tip_));
    // The label still works as before.
    clickAt(label, 10, 10);
    EXPECT_EQ(heardOf(WM_COMMAND, STN_CLICKED).size(), 1u);
    EXPECT_FALSE(IsWindowVisible(tip_)) << "the click put the tip away";

    // With the tooltip gone, the label has its own procedure back.
    DestroyWindow(tip_);
    tip_ = nullptr;
    clickAt(label, 12, 10);
    EXPECT_EQ(heardOf(WM_COMMAND, STN_CLICKED).size(), 2u);
    EXPECT_EQ(GetPropA(label, "LumoTooltip"), nullptr);
}

LRESULT CALLBACK answeringParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        std::snprintf(info->szText, sizeof(info->szText), "Asked for tool %d", static_cast<int>(info->lParam));
        return 0;
    }
    return recordingParentProc(window, message, wParam, lParam);
}

TEST_F(TooltipControl, CallbackTextIsAskedOfTheToolsWindowWhenShown)
{
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(answeringParent));
    HWND other = make(WC_BUTTONA, "Settings", BS_PUSHBUTTON, 20, 100, 80, 40, 1001);
    TOOLINFOA tool {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent_;
    tool.uId = reinterpret_cast<UINT_PTR>(other);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    tool.lParam = 7;
    ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
    const POINT over = screenOf(other, 10, 10);
    Headless::mouseMove(over.x, over.y);
    ASSERT_TRUE(waitForTip());
    // The answer's text sets the tip's size: wider than a short text's would be.
    RECT r {};
    GetWindowRect(tip_, &r);
    EXPECT_GT(r.right - r.left, 60);
    EXPECT_GT(darkPixels(tip_), 100);
    SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingParentProc));
}

TEST_F(TooltipControl, UpdatedTextLeavingAndDeactivating)
{
    TOOLINFOA tool = toolInfo();
    tool.lpszText = const_cast<char*>("Start converting");
    SendMessageA(tip_, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&tool));
    char text[80] {};
    TOOLINFOA read = toolInfo();
    read.lpszText = text;
    SendMessageA(tip_, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&read));
    EXPECT_STREQ(text, "Start converting");
    EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);

    hover(10, 10);
    ASSERT_TRUE(waitForTip());
    RECT shortTip {};
    GetWindowRect(tip_, &shortTip);

    // Moving off the tool hides the tip.
    const POINT outside = screenOf(parent_, 300, 300);
    Headless::mouseMove(outside.x, outside.y);
    pump();
    MSG leave {button_, WM_MOUSELEAVE, 0, 0, 0, {}};
    SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&leave));
    EXPECT_FALSE(IsWindowVisible(tip_));

    // A longer text makes a wider tip; past the maximum width it wraps.
    tool.lpszText = const_cast<char*>("About,help,home page,tip of the day.");
    SendMessageA(tip_, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&tool));
    hover(20, 20);
    ASSERT_TRUE(waitForTip());
    RECT longTip {};
    GetWindowRect(tip_, &longTip);
    EXPECT_GT(longTip.right - longTip.left, shortTip.right - shortTip.left);
    EXPECT_EQ(longTip.bottom - longTip.top, shortTip.bottom - shortTip.top);
    SendMessageA(tip_, TTM_POP, 0, 0);
    // The first word, "About,help,home", is the widest line.
    SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, 100);
    hover(30, 30);
    hover(10, 10);
    MSG leave2 {button_, WM_MOUSELEAVE, 0, 0, 0, {}};
    SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&leave2));
    hover(11, 10);
    ASSERT_TRUE(waitForTip());
    RECT wrapped {};
    GetWindowRect(tip_, &wrapped);
    EXPECT_LE(wrapped.right - wrapped.left, 100 + 10);
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (shortTip.bottom - shortTip.top) - 10);

    // Deactivated, it never shows.
    SendMessageA(tip_, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(tip_));
    SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&leave2));
    hover(15, 15);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 3 * GetDoubleClickTime()) {
        pump();
        MsgWaitForInput(50);
    }
    EXPECT_FALSE(IsWindowVisible(tip_));
}

} // namespace
} // namespace lumo::test
