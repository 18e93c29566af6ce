// Input in the headless display: clicks, double clicks, capture, leave
// notifications, cursor shapes, keyboard and focus, activation, enabling.
#include "DisplayTestSupport.h"

using lumo::display::Headless;

namespace lumo::test {
namespace {

// The fixture builds a 300 by 200 top-level window at 100,100 with two 100 by 100 children side by
// side, left_ at client x 10 and right_ at client x 150; left_ uses the "ProbeDbl" class, which
// the double-click cases treat as the class with CS_DBLCLKS.
class DisplayInput : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        top_ = topLevel(100, 100, 300, 200);
        left_ = child(top_, 10, 10, 100, 100, 0, "ProbeDbl");
        right_ = child(top_, 150, 10, 100, 100);
        show(top_);
        // Clearing after show drops the creation, activation and paint traffic, so each test
        // counts only what its own actions cause.
        messageLog().clear();
    }

    // Keeps overwriting the match while scanning, so the result is the most recent entry for that
    // window and message, or nullptr if none; the pointer points into the log and must be read
    // before the log is cleared.
    static const Logged* last(HWND window, UINT message)
    {
        const Logged* found = nullptr;
        for (const auto& e : messageLog())
            if (e.window == window && e.message == message)
                found = &e;
        return found;
    }

    HWND top_ = nullptr, left_ = nullptr, right_ = nullptr;
};

TEST_F(DisplayInput, ClickGoesToTheChildUnderThePointerInClientCoordinates)
{
    // The lParam checks below show the press arriving at 7,9, the client point of right_ that
    // screenOf was given, not the screen point the click used.
    const POINT p = screenOf(right_, 7, 9);
    Headless::click(p.x, p.y);
    Headless::runUntilIdle();
    EXPECT_EQ(messagesOf(right_, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT> {WM_LBUTTONDOWN, WM_LBUTTONUP}));
    const auto* down = last(right_, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 7);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 9);
    // MK_LBUTTON is already set in the press's own wParam, reporting the button as held.
    EXPECT_EQ(down->wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_TRUE(taken(left_, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(taken(top_, WM_LBUTTONDOWN).empty());
    // The frame gets the non-client message with screen coordinates (the
    // release ends the caption's move loop and is not seen).
    Headless::click(150, 110);
    Headless::runUntilIdle();
    // Screen 150,110 lies 50 and 10 pixels inside the frame's corner at 100,100, on the caption;
    // HTCAPTION and an x of 150 show non-client messages keep screen coordinates.
    const auto* caption = last(top_, WM_NCLBUTTONDOWN);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(GET_X_LPARAM(caption->lParam), 150);
}

TEST_F(DisplayInput, DoubleClickNeedsTheClassStyleTimeAndPlace)
{
    // Each case clicks twice at client 20,20 of the chosen window with pause milliseconds of
    // virtual time and moveBy pixels of horizontal shift between; expectDouble says whether the
    // second press becomes WM_LBUTTONDBLCLK.
    struct Case {
        const char* what;
        bool doubleClickClass;
        DWORD pause;
        int moveBy;
        bool expectDouble;
    };
    // Worked bounds: pauses of 100 and 499 ms still pair while 600 does not, and a 2-pixel shift
    // stays inside the box while 5 leaves it.
    const Case cases[] = {
        {"quick, same place", true, 100, 0, true},
        {"class without CS_DBLCLKS", false, 100, 0, false},
        {"too slow", true, 600, 0, false},
        {"too far apart", true, 100, 5, false},
        {"within the double-click box", true, 499, 2, true},
    };
    for (const auto& c : cases) {
        HWND target = c.doubleClickClass ? left_ : right_;
        const POINT p = screenOf(target, 20, 20);
        // The 2000 ms jump puts the previous case's last click far outside the double-click time,
        // so it cannot pair with this case's first click.
        Headless::advanceTime(2000);
        messageLog().clear();
        Headless::click(p.x, p.y);
        Headless::advanceTime(c.pause);
        Headless::click(p.x + c.moveBy, p.y);
        Headless::runUntilIdle();
        EXPECT_EQ(taken(target, WM_LBUTTONDBLCLK).size(), c.expectDouble ? 1u : 0u) << c.what;
        // A double click replaces the second press rather than following it: one down for a
        // double, two for a miss.
        EXPECT_EQ(taken(target, WM_LBUTTONDOWN).size(), c.expectDouble ? 1u : 2u) << c.what;
    }
    // A third click starts over instead of making another double click.
    Headless::advanceTime(2000);
    messageLog().clear();
    const POINT p = screenOf(left_, 20, 20);
    Headless::click(p.x, p.y);
    Headless::click(p.x, p.y);
    Headless::click(p.x, p.y);
    Headless::runUntilIdle();
    EXPECT_EQ(messagesOf(left_, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT> {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

// Takes capture on the press and gives it up on the release, then forwards every message to
// probeProc, the procedure the test restores afterwards.
LRESULT CALLBACK capturingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        SetCapture(window);
    if (message == WM_LBUTTONUP)
        ReleaseCapture();
    return probeProc(window, message, wParam, lParam);
}

TEST_F(DisplayInput, DragWithCaptureKeepsTheMouseOnTheCapturingWindow)
{
    // Replacing left_'s procedure through GWL_WNDPROC turns capture on; the later call puts
    // probeProc back so the second drag runs without it.
    SetWindowLongA(left_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&capturingProc));
    const POINT from = screenOf(left_, 50, 50);
    const POINT to = screenOf(right_, 50, 50);
    // Down, the moves and up are queued before anything runs: the capture
    // set while handling the press still catches them.
    Headless::drag(from, to, 4);
    Headless::runUntilIdle();
    // The pointer ends over right_, yet capture routes every move and the release to left_.
    EXPECT_TRUE(taken(right_, WM_MOUSEMOVE).empty());
    EXPECT_TRUE(taken(right_, WM_LBUTTONUP).empty());
    const auto* up = last(left_, WM_LBUTTONUP);
    ASSERT_NE(up, nullptr);
    // Worked: left_ starts at client x 10 and right_ at 150, so the screen distance is 140 and the
    // release reports 190 in left_'s 100-wide client space.
    EXPECT_EQ(GET_X_LPARAM(up->lParam), 50 + (to.x - from.x)); // beyond its own right edge
    // The ReleaseCapture on the button-up cleared capture and produced exactly one
    // WM_CAPTURECHANGED.
    EXPECT_EQ(GetCapture(), nullptr);
    const auto changed = taken(left_, WM_CAPTURECHANGED);
    EXPECT_EQ(changed.size(), 1u);

    // Without capture the same moves reach the window under the pointer.
    SetWindowLongA(left_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&probeProc));
    messageLog().clear();
    Headless::drag(from, to, 4);
    Headless::runUntilIdle();
    EXPECT_FALSE(taken(right_, WM_MOUSEMOVE).empty());
    EXPECT_EQ(taken(right_, WM_LBUTTONUP).size(), 1u);
}

TEST_F(DisplayInput, LeaveNotificationComesOnceWhenThePointerLeaves)
{
    const POINT inside = screenOf(left_, 30, 30);
    Headless::mouseMove(inside.x, inside.y);
    Headless::runUntilIdle();
    // Leave tracking needs the pointer inside left_ already, which the move above ensured; a hover
    // time of 0 is unused since only TME_LEAVE is asked for.
    TRACKMOUSEEVENT track {sizeof track, TME_LEAVE, left_, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    // TME_QUERY fills the structure with the tracking now in force, so hwndTrack names left_ while
    // it lasts.
    TRACKMOUSEEVENT query {sizeof query, TME_QUERY, nullptr, 0};
    TrackMouseEvent(&query);
    EXPECT_EQ(query.hwndTrack, left_);
    Headless::mouseMove(inside.x + 5, inside.y);
    Headless::runUntilIdle();
    // A move that stays inside left_ neither ends tracking nor sends a leave.
    EXPECT_TRUE(taken(left_, WM_MOUSELEAVE).empty());
    const POINT elsewhere = screenOf(right_, 30, 30);
    Headless::mouseMove(elsewhere.x, elsewhere.y);
    Headless::mouseMove(elsewhere.x + 1, elsewhere.y);
    Headless::runUntilIdle();
    // Two moves over right_ give one leave: it is sent once and tracking stops, so the second move
    // outside adds nothing.
    EXPECT_EQ(taken(left_, WM_MOUSELEAVE).size(), 1u);
    // Asking while the pointer is already outside answers at once.
    messageLog().clear();
    ASSERT_TRUE(TrackMouseEvent(&track));
    Headless::runUntilIdle();
    EXPECT_EQ(taken(left_, WM_MOUSELEAVE).size(), 1u);
    // Cancelled tracking says nothing.
    Headless::mouseMove(inside.x, inside.y);
    Headless::runUntilIdle();
    // Tracking restarts with the pointer inside and is then cancelled, so the move to 1010,750,
    // well outside top_ (x 100 to 400, y 100 to 300), sends no leave.
    TrackMouseEvent(&track);
    TRACKMOUSEEVENT cancel {sizeof cancel, TME_LEAVE | TME_CANCEL, left_, 0};
    TrackMouseEvent(&cancel);
    messageLog().clear();
    Headless::mouseMove(1010, 750);
    Headless::runUntilIdle();
    EXPECT_TRUE(taken(left_, WM_MOUSELEAVE).empty());
    TRACKMOUSEEVENT wrongSize {0, TME_LEAVE, left_, 0};
    // A cbSize of zero is refused with FALSE, unlike the correctly sized requests above.
    EXPECT_FALSE(TrackMouseEvent(&wrongSize));
}

TEST_F(DisplayInput, HoverComesOnceAfterThePointerRests)
{
    const POINT inside = screenOf(left_, 30, 30);
    Headless::mouseMove(inside.x, inside.y);
    Headless::runUntilIdle();
    // Hover after 20 ms and leave are tracked together; only the hover part should end when the
    // hover arrives.
    TRACKMOUSEEVENT track {sizeof track, TME_HOVER | TME_LEAVE, left_, 20};
    ASSERT_TRUE(TrackMouseEvent(&track));
    // One pixel stays inside the hover box, so the pending hover is kept and later reports this
    // new position.
    Headless::mouseMove(inside.x + 1, inside.y); // within the hover box
    // The hover waits on a real timer; give it ample time to come.
    for (int i = 0; i < 100 && taken(left_, WM_MOUSEHOVER).empty(); ++i) {
        // At most 100 waits of 20 ms bounds the wait near two seconds, and the loop stops as soon
        // as the hover is logged.
        MsgWaitForInput(20);
        Headless::runUntilIdle();
    }
    const auto hovers = taken(left_, WM_MOUSEHOVER);
    ASSERT_EQ(hovers.size(), 1u);
    // The hover point is in client coordinates and is where the pointer came to rest, 31,30 after
    // the one-pixel move, not where tracking began.
    EXPECT_EQ(GET_X_LPARAM(hovers[0].lParam), 31);
    EXPECT_EQ(GET_Y_LPARAM(hovers[0].lParam), 30);
    // Hover tracking ends with the message; leave tracking goes on.
    TRACKMOUSEEVENT query {sizeof query, TME_QUERY, nullptr, 0};
    TrackMouseEvent(&query);
    EXPECT_EQ(query.hwndTrack, left_);
    // Masking leaves only TME_LEAVE set: hover tracking ended with its message while leave
    // tracking stays on.
    EXPECT_EQ(query.dwFlags & (TME_HOVER | TME_LEAVE), static_cast<DWORD>(TME_LEAVE));
}

TEST_F(DisplayInput, CursorFollowsTheClassAndTheFrame)
{
    // The checks below expect the hand cursor over this child, so its "ProbeHand" class is what
    // sets IDC_HAND.
    HWND hand = child(top_, 10, 120, 50, 40, 0, "ProbeHand");
    Headless::runUntilIdle();
    const POINT overHand = screenOf(hand, 5, 5);
    Headless::mouseMove(overHand.x, overHand.y);
    Headless::runUntilIdle();
    // driver().cursor() is the shape the headless driver shows and GetCursor the one the program
    // sees; both must agree.
    EXPECT_EQ(Headless::driver().cursor(), LoadCursorA(nullptr, IDC_HAND));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
    EXPECT_FALSE(taken(hand, WM_SETCURSOR).empty());
    Headless::mouseMove(150, 110); // the caption
    Headless::runUntilIdle();
    // Over the caption the frame's arrow replaces the hand, and GetCursorPos reports the screen
    // point of the last move.
    EXPECT_EQ(Headless::driver().cursor(), LoadCursorA(nullptr, IDC_ARROW));
    POINT at;
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 150);
    EXPECT_EQ(at.y, 110);
}

TEST_F(DisplayInput, KeysAndCharactersGoToTheFocus)
{
    // Focus is set before clearing the log, so the focus messages themselves are not counted here.
    SetFocus(right_);
    messageLog().clear();
    // Upper-case 'H' and '!' each need Shift, and '!' is typed as Shift plus '1', which is why the
    // expected key list holds two VK_SHIFT presses.
    Headless::typeText("Hi!");
    Headless::pressKey(VK_LEFT);
    Headless::runUntilIdle();
    std::string typed;
    for (const auto& e : taken(right_, WM_CHAR))
        typed += static_cast<char>(e.wParam);
    EXPECT_EQ(typed, "Hi!");
    const auto downs = taken(right_, WM_KEYDOWN);
    std::vector<WPARAM> keys;
    for (const auto& e : downs)
        keys.push_back(e.wParam);
    // Letter keys report upper-case virtual-key codes whatever character they make, so 'i' arrives
    // as 'I'.
    EXPECT_EQ(keys, (std::vector<WPARAM> {VK_SHIFT, 'H', 'I', VK_SHIFT, '1', VK_LEFT}));
    EXPECT_TRUE(taken(left_, WM_KEYDOWN).empty());
    // typeText let go of Shift again, so its high bit is clear once the queue is drained.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);

    // Alt makes system keys; with Alt+F4 the window closes.
    Headless::keyDown(VK_MENU);
    // F4 with Alt held arrives at the focus right_ as WM_SYSKEYDOWN, and the close it leads to
    // destroys top_, so IsWindow fails.
    Headless::pressKey(VK_F4);
    Headless::keyUp(VK_MENU);
    Headless::runUntilIdle();
    EXPECT_FALSE(taken(right_, WM_SYSKEYDOWN).empty());
    EXPECT_FALSE(IsWindow(top_));
}

TEST_F(DisplayInput, KeyStateFollowsTheMessagesTakenAsyncStateTheDevice)
{
    SetFocus(left_);
    // keyDown only queues input: GetAsyncKeyState sees the device at once, while GetKeyState
    // follows the messages taken and changes only after runUntilIdle.
    Headless::keyDown(VK_CONTROL);
    EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0); // not taken yet
    Headless::runUntilIdle();
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
    Headless::keyUp(VK_CONTROL);
    Headless::runUntilIdle();
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    // Caps lock toggles.
    Headless::pressKey(VK_CAPITAL);
    Headless::runUntilIdle();
    // The low bit of GetKeyState is the toggle, set after one full press of caps lock.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    messageLog().clear();
    // With caps lock on, an 'a' typed without Shift arrives as 'A'; the second press turns the
    // lock off again.
    Headless::typeText("a");
    Headless::pressKey(VK_CAPITAL);
    Headless::runUntilIdle();
    const auto chars = taken(left_, WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('A'));
}

TEST_F(DisplayInput, FocusMessagesAndTheWheel)
{
    SetFocus(left_);
    messageLog().clear();
    // SetFocus returns the window that held focus before the call.
    EXPECT_EQ(SetFocus(right_), left_);
    EXPECT_EQ(GetFocus(), right_);
    const auto kill = taken(left_, WM_KILLFOCUS);
    const auto set = taken(right_, WM_SETFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    ASSERT_EQ(set.size(), 1u);
    // Each focus message names the other window: WM_KILLFOCUS carries the new focus, WM_SETFOCUS
    // the old one.
    EXPECT_EQ(reinterpret_cast<HWND>(kill[0].wParam), right_);
    EXPECT_EQ(reinterpret_cast<HWND>(set[0].wParam), left_);
    // The wheel turns the focus window; unhandled, it climbs to the parent.
    Headless::mouseMove(1010, 750);
    Headless::wheel(-WHEEL_DELTA);
    Headless::runUntilIdle();
    const auto wheel = taken(right_, WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 1u);
    // One notch toward the user is -WHEEL_DELTA in the high word of wParam.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -WHEEL_DELTA);
    // top_ gets exactly one copy, passed up from right_.
    EXPECT_EQ(taken(top_, WM_MOUSEWHEEL).size(), 1u);
}

TEST_F(DisplayInput, DisablingTakesFocusCaptureAndInput)
{
    SetFocus(left_);
    SetCapture(left_);
    messageLog().clear();
    // Disabling the window that holds both focus and capture sends, in this order, cancel mode,
    // the capture loss, the focus loss and finally WM_ENABLE.
    EnableWindow(left_, FALSE);
    EXPECT_EQ(messagesOf(left_, {WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE}),
              (std::vector<UINT> {WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE}));
    EXPECT_NE(GetFocus(), left_);
    EXPECT_EQ(GetCapture(), nullptr);

    // Clicks on a disabled child reach its parent; keys reach no disabled window.
    messageLog().clear();
    const POINT p = screenOf(left_, 10, 10);
    Headless::click(p.x, p.y);
    Headless::pressKey('A');
    Headless::runUntilIdle();
    EXPECT_TRUE(taken(left_, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(taken(left_, WM_KEYDOWN).empty());
    // The press meant for the disabled left_ goes to top_, while the key reaches no window at all.
    EXPECT_EQ(taken(top_, WM_LBUTTONDOWN).size(), 1u);

    // A disabled top-level window and its children take nothing.
    EnableWindow(top_, FALSE);
    messageLog().clear();
    const POINT q = screenOf(right_, 10, 10);
    Headless::click(q.x, q.y);
    Headless::click(150, 110);
    Headless::runUntilIdle();
    EXPECT_TRUE(taken(right_, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(taken(top_, WM_NCLBUTTONDOWN).empty());
    // Re-enabling both restores delivery: the same point p now reaches left_.
    EnableWindow(top_, TRUE);
    EnableWindow(left_, TRUE);
    Headless::click(p.x, p.y);
    Headless::runUntilIdle();
    EXPECT_EQ(taken(left_, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(DisplayInput, PressOnAWindowDisabledByItsPopupBringsThePopupForward)
{
    // The popup is owned by top_ and sits at x 600, clear of top_'s right edge at 400, so the
    // click below lands on top_ only.
    HWND popup = CreateWindowExA(0, "Probe", "Question", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 600, 100,
                                 200, 100, top_, nullptr, nullptr, nullptr);
    made_.push_back(popup);
    // With top_ disabled under its enabled popup, top_ stands in for a window blocked by a modal
    // question.
    EnableWindow(top_, FALSE);
    SetActiveWindow(top_);
    Headless::runUntilIdle();
    // The beep count is read as a baseline, so only the beep caused by the click is counted.
    const int beeps = Headless::driver().beeps();
    messageLog().clear();
    const POINT p = screenOf(right_, 5, 5);
    Headless::click(p.x, p.y);
    Headless::runUntilIdle();
    EXPECT_TRUE(taken(right_, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(GetActiveWindow(), popup);
    // The press is swallowed, activation jumps to the popup, and exactly one beep sounds.
    EXPECT_EQ(Headless::driver().beeps(), beeps + 1);
    // top_ is enabled again so the fixture's window ends in its usual state.
    EnableWindow(top_, TRUE);
}

TEST_F(DisplayInput, ClickingAnotherWindowActivatesIt)
{
    HWND other = topLevel(500, 100, 200, 150);
    show(other);
    // Showing the new window activates it, so the click below must move activation back.
    EXPECT_EQ(GetActiveWindow(), other);
    SetFocus(other);
    messageLog().clear();
    const POINT p = screenOf(right_, 5, 5);
    Headless::click(p.x, p.y);
    Headless::runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), top_);
    const auto activate = taken(top_, WM_ACTIVATE);
    ASSERT_EQ(activate.size(), 1u);
    // WA_CLICKACTIVE marks mouse activation, and lParam names the window losing activation.
    EXPECT_EQ(LOWORD(activate[0].wParam), WA_CLICKACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activate[0].lParam), other);
    const auto deactivate = taken(other, WM_ACTIVATE);
    ASSERT_EQ(deactivate.size(), 1u);
    EXPECT_EQ(LOWORD(deactivate[0].wParam), WA_INACTIVE);
    EXPECT_EQ(taken(other, WM_KILLFOCUS).size(), 1u);
    // The activating click still reaches right_ as an ordinary press.
    EXPECT_EQ(taken(right_, WM_LBUTTONDOWN).size(), 1u);
    // Destroying the active window hands activation on.
    DestroyWindow(top_);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(DisplayInput, BeepAndCursorPosition)
{
    const int before = Headless::driver().beeps();
    MessageBeep(MB_ICONEXCLAMATION);
    EXPECT_EQ(Headless::driver().beeps(), before + 1);
    const POINT target = screenOf(left_, 5, 5);
    // SetCursorPos changes GetCursorPos at once, before any message runs; the move it causes is
    // delivered once runUntilIdle takes it.
    SetCursorPos(target.x, target.y);
    POINT at;
    GetCursorPos(&at);
    EXPECT_EQ(at.x, target.x);
    EXPECT_EQ(at.y, target.y);
    Headless::runUntilIdle();
    // Setting the position moves the mouse over whatever lies there.
    EXPECT_FALSE(taken(left_, WM_MOUSEMOVE).empty());
}

} // namespace
} // namespace lumo::test
