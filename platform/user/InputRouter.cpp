/*
 * Routes raw device input to windows and keeps the focus, active window, capture, key states and
 * mouse tracking. The inject methods update the device-side pointer position and key state under
 * the mutex, then post window-less messages to the input queue. resolve later picks the target
 * window, updates the message-side key state, and rewrites the message into its client, non-client
 * or system form. Messages for another thread's windows are passed to that thread's queue. Focus,
 * activation and capture changes send their notifications synchronously, and the window* hooks
 * repair this state when windows hide, are disabled or are destroyed.
 */
#include "platform/user/InputRouter.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/Keyboard.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowGeometry.h"

#include <cstdlib>

namespace lumo {

namespace {

bool isButtonDown(UINT m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

int buttonKey(UINT m)
{
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return VK_MBUTTON;
    default: return 0;
    }
}

bool inSubtree(HWND root, HWND window)
{
    return window && (window == root || isDescendant(root, window));
}

} // namespace

InputRouter& InputRouter::instance()
{
    // Never destroyed: windows of other threads may still ask at exit.
    static InputRouter* router = new InputRouter;
    return *router;
}

InputRouter::InputRouter()
{
    // The message queues read the pointer position and the text a press typed through these
    // callbacks, bound to the one router.
    MessageQueue::setCursorSource([this] { return cursorPos(); });
    MessageQueue::setKeyTranslator([this](const MSG& msg) { return typedText(msg); });
}

bool InputRouter::isInputMessage(UINT m)
{
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_KEYDOWN || m == WM_KEYUP;
}

void InputRouter::setInputQueue(std::shared_ptr<MessageQueue> queue)
{
    std::lock_guard lock(mutex_);
    inputQueue_ = queue;
}

void InputRouter::postRaw(const MSG& msg)
{
    std::shared_ptr<MessageQueue> queue;
    {
        std::lock_guard lock(mutex_);
        // The input queue is held weakly; once it is gone, raw input goes to the calling thread's
        // own queue.
        queue = inputQueue_.lock();
    }
    if (!queue)
        queue = MessageQueue::current();
    queue->postInput(msg);
}

void InputRouter::injectMouseMove(POINT screen, DWORD time)
{
    {
        std::lock_guard lock(mutex_);
        devicePos_ = screen;
    }
    // Raw input carries no window and screen coordinates; resolve chooses the window later.
    postRaw(MSG {nullptr, WM_MOUSEMOVE, 0, 0, time, screen});
}

void InputRouter::injectButton(Button button, bool down, DWORD time)
{
    static constexpr UINT Downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr int Keys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    const int index = static_cast<int>(button);
    POINT pos;
    {
        std::lock_guard lock(mutex_);
        // asyncKeys_ changes when the device reports, and keys_ only when resolve handles the
        // message, so the two differ while input waits in a queue.
        asyncKeys_[Keys[index]] = down ? 0x80 : 0;
        pos = devicePos_;
    }
    // Each button's up message is its down message plus one: WM_LBUTTONDOWN 0x201 gives
    // WM_LBUTTONUP 0x202.
    postRaw(MSG {nullptr, Downs[index] + (down ? 0u : 1u), 0, 0, time, pos});
}

void InputRouter::injectWheel(int delta, DWORD time)
{
    POINT pos;
    {
        std::lock_guard lock(mutex_);
        pos = devicePos_;
    }
    postRaw(MSG {nullptr, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<LONG_PTR>(delta)), 0, time, pos});
}

void InputRouter::injectKey(UINT key, bool down, DWORD time, std::string text)
{
    POINT pos;
    LPARAM token = 0;
    {
        std::lock_guard lock(mutex_);
        if (key < asyncKeys_.size())
            asyncKeys_[key] = down ? 0x80 : 0;
        pos = devicePos_;
        if (down && !text.empty()) {
            // Tokens cycle through 1 to 255 and skip 0, which means no text; after 255 comes 1
            // again.
            nextToken_ = nextToken_ % 255 + 1;
            typed_[nextToken_] = Typed {key & 0xFF, std::move(text)};
            // The token rides in bits 16-23 of lParam, the scan-code bits, which resolveKey keeps.
            token = static_cast<LPARAM>(nextToken_) << 16;
        }
    }
    postRaw(MSG {nullptr, down ? static_cast<UINT>(WM_KEYDOWN) : static_cast<UINT>(WM_KEYUP), key, token, time, pos});
}

std::string InputRouter::typedText(const MSG& msg) const
{
    const UINT key = static_cast<UINT>(msg.wParam) & 0xFF;
    const auto token = static_cast<unsigned>((msg.lParam >> 16) & 0xFF);
    if (token) {
        std::lock_guard lock(mutex_);
        // The stored key must match, so a slot reused by a later press cannot lend its text to an
        // older message.
        if (typed_[token].key == key)
            return typed_[token].text;
    }
    const bool alt = (keys_[VK_MENU] & 0x80) != 0;
    // Control counts only without Alt, so a Ctrl+Alt press is looked up as if Control were up.
    const bool control = (keys_[VK_CONTROL] & 0x80) != 0 && !alt;
    const int character = Keyboard::characterFor(key, (keys_[VK_SHIFT] & 0x80) != 0, (keys_[VK_CAPITAL] & 0x01) != 0,
                                                 control);
    return character < 0 ? std::string() : std::string(1, static_cast<char>(character));
}

WPARAM InputRouter::mouseKeyFlags() const
{
    WPARAM flags = 0;
    if (keys_[VK_LBUTTON] & 0x80)
        flags |= MK_LBUTTON;
    if (keys_[VK_RBUTTON] & 0x80)
        flags |= MK_RBUTTON;
    if (keys_[VK_MBUTTON] & 0x80)
        flags |= MK_MBUTTON;
    if (keys_[VK_SHIFT] & 0x80)
        flags |= MK_SHIFT;
    if (keys_[VK_CONTROL] & 0x80)
        flags |= MK_CONTROL;
    return flags;
}

bool InputRouter::resolve(MSG& msg)
{
    return msg.message == WM_KEYDOWN || msg.message == WM_KEYUP ? resolveKey(msg) : resolveMouse(msg);
}

// Ends all tracking: the hover timer stops, and a requested leave is posted in the client or
// non-client form recorded in the flags.
void InputRouter::leaveTracked()
{
    const HWND window = tracked_;
    const DWORD flags = trackFlags_;
    tracked_ = nullptr;
    trackFlags_ = 0;
    if (!window)
        return;
    if (flags & TME_HOVER)
        KillTimer(window, HoverTimer);
    if (flags & TME_LEAVE)
        PostMessageA(window, (flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

bool InputRouter::resolveMouse(MSG& msg)
{
    const POINT pt = msg.pt;
    UINT message = msg.message;
    if (const int key = buttonKey(message))
        keys_[key] = isButtonDown(message) ? 0x80 : 0;

    int area = HTNOWHERE;
    // Tracking ends when the window under the pointer changes, or when the pointer crosses into
    // the other kind of area. Example: tracking the client area (TME_NONCLIENT clear) and moving
    // onto the caption makes both sides of the comparison false, hence equal.
    const HWND under = WindowGeometry::hitTest(pt, &area);
    // Leave notifications follow the window really under the pointer, even
    // while another has the capture.
    if (tracked_ && (under != tracked_ || (area == HTCLIENT) == ((trackFlags_ & TME_NONCLIENT) != 0)))
        leaveTracked();
    hover_ = under;
    hoverArea_ = area;
    pointerMovedWhileTracking(pt);

    HWND target = under;
    if (capture_) {
        target = capture_;
        // A captured window gets every message as if it were in its client area, with client
        // coordinates.
        area = HTCLIENT;
    }
    if (message == WM_MOUSEWHEEL) {
        // The wheel turns what has the keyboard, as on the original.
        target = focus_ ? focus_ : active_;
        auto window = WindowTable::instance().find(target);
        if (!window || !WindowGeometry::acceptsInput(*window))
            return false;
        // The delta returns from wParam as a signed 16-bit value, while lParam keeps screen
        // coordinates for the wheel.
        const auto delta = static_cast<SHORT>(static_cast<LONG_PTR>(msg.wParam));
        msg.hwnd = target;
        msg.wParam = MAKEWPARAM(mouseKeyFlags(), delta);
        msg.lParam = MAKELPARAM(pt.x, pt.y);
        return true;
    }
    auto window = WindowTable::instance().find(target);
    if (!window || window->destroying)
        return false;
    // A disabled window and everything inside it takes no input. A press on
    // a window disabled by its modal popup brings that popup forward instead.
    if (!WindowGeometry::acceptsInput(*window)) {
        if (isButtonDown(message))
            activateModalPopupOf(WindowGeometry::root(window));
        return false;
    }
    if (!capture_)
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(area, message));
    if (isButtonDown(message)) {
        auto root = WindowGeometry::root(window);
        if (root && root->handle != active_) {
            // The clicked window is asked about activation, with the top-level window in wParam.
            // The *EAT answers swallow the press whether or not they activate.
            const LRESULT how = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root->handle),
                                             MAKELPARAM(area, message));
            if (how != MA_NOACTIVATE && how != MA_NOACTIVATEANDEAT)
                setActive(root->handle, true);
            if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT)
                return false;
        }
        // A press pairs with the previous one when it is the same button on the same window,
        // within the double-click time and within 2 pixels each way. Example: presses at (100,50)
        // and (102,48), 300 ms apart with a 500 ms limit, pair up. The unsigned time difference
        // stays small across a tick-count wrap.
        const bool again = lastClick_.message == message && lastClick_.window == target &&
                           msg.time - lastClick_.time <= doubleClickTime() &&
                           std::abs(pt.x - lastClick_.pt.x) <= 2 && std::abs(pt.y - lastClick_.pt.y) <= 2;
        // Non-client areas always take double clicks; client areas take them only when the class
        // has CS_DBLCLKS.
        const bool wantsDouble = area != HTCLIENT || (window->windowClass->info.style & CS_DBLCLKS);
        if (again && wantsDouble) {
            message += 2; // WM_xBUTTONDBLCLK
            // The pair is forgotten, so a third quick press starts over as a first click.
            lastClick_ = Click {};
        } else {
            lastClick_ = Click {message, target, msg.time, pt};
        }
    }
    msg.hwnd = target;
    if (area == HTCLIENT) {
        const POINT origin = WindowGeometry::clientOrigin(*window);
        msg.message = message;
        msg.wParam = mouseKeyFlags();
        msg.lParam = MAKELPARAM(pt.x - origin.x, pt.y - origin.y);
    } else {
        // Shifting by WM_NCMOUSEMOVE - WM_MOUSEMOVE gives each mouse message its non-client twin,
        // for example WM_LBUTTONDBLCLK to WM_NCLBUTTONDBLCLK. wParam holds the hit-test code and
        // lParam stays in screen coordinates.
        msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = static_cast<WPARAM>(area);
        msg.lParam = MAKELPARAM(pt.x, pt.y);
    }
    // A window of another thread gets the resolved message in its own queue, and false tells this
    // caller not to deliver it.
    if (window->threadId != GetCurrentThreadId()) {
        if (window->queue)
            window->queue->postInput(msg);
        return false;
    }
    return true;
}

bool InputRouter::resolveKey(MSG& msg)
{
    const UINT key = static_cast<UINT>(msg.wParam) & 0xFF;
    const bool down = msg.message == WM_KEYDOWN;
    const bool wasDown = (keys_[key] & 0x80) != 0;
    // Alt counts as held during the Alt key's own press too, so that press becomes a system key.
    const bool alt = (keys_[VK_MENU] & 0x80) != 0 || key == VK_MENU;
    const bool control = (keys_[VK_CONTROL] & 0x80) != 0;
    // Bit 0x01 is the toggle and flips only on a fresh press. Caps Lock at 0x00 goes to 0x81 on
    // its press, stays there on auto-repeat and keeps 0x01 after release.
    if (down)
        keys_[key] = static_cast<BYTE>(0x80 | ((keys_[key] & 0x01) ^ (wasDown ? 0 : 1)));
    else
        keys_[key] &= 0x01;

    HWND target = focus_;
    bool system = (alt && !control) || key == VK_F10;
    if (!target) {
        // With no focus the active window hears the keys as system keys.
        target = active_;
        system = true;
    }
    auto window = WindowTable::instance().find(target);
    if (!window || window->destroying || !WindowGeometry::acceptsInput(*window))
        return false;
    msg.hwnd = target;
    msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = key;
    // The scan-code bits carry the token of the text the press typed.
    LONG flags = 1 | static_cast<LONG>(msg.lParam & 0x00FF0000);
    // Bit 29 marks Alt held, except on Alt's own messages.
    if (alt && key != VK_MENU)
        flags |= 1 << 29;
    // Bit 30 is the previous state, set on auto-repeat and on every release; bit 31 marks a
    // release. The low word is a repeat count of one.
    if (wasDown || !down)
        flags |= 1 << 30;
    if (!down)
        flags |= static_cast<LONG>(1u << 31);
    msg.lParam = flags;
    return true;
}

HWND InputRouter::setFocus(HWND handle)
{
    const HWND previous = focus_;
    if (handle) {
        auto window = WindowGeometry::live(handle);
        // Focus goes only to a live window of the calling thread; anything else returns null and
        // leaves the focus alone.
        if (!window || window->threadId != GetCurrentThreadId())
            return nullptr;
        auto root = WindowGeometry::root(window);
        // The top-level window is activated first. Its activation handlers may destroy the window,
        // hence the second liveness check.
        if (root->handle != active_)
            setActive(root->handle, false);
        if (!WindowGeometry::live(handle))
            return nullptr;
    }
    if (focus_ == handle)
        return previous;
    const HWND old = focus_;
    // focus_ changes before WM_KILLFOCUS is sent, so GetFocus in the losing window's handler
    // already names the new window.
    focus_ = handle;
    if (old && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    // The old window may have moved the focus elsewhere meanwhile.
    if (handle && focus_ == handle)
        SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return previous;
}

HWND InputRouter::setActive(HWND handle, bool byClick)
{
    if (handle) {
        auto window = WindowGeometry::live(handle);
        if (!window)
            return nullptr;
        // Activation always goes to the top-level window of whatever window is named.
        handle = WindowGeometry::root(window)->handle;
    }
    const HWND old = active_;
    if (handle == old)
        return old;
    active_ = handle;
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        // The high word of wParam says whether the losing window is minimized; lParam names the
        // window gaining activation.
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(handle));
    }
    // Focus outside the newly active window is dropped, and with no active window there is no
    // focus.
    if (focus_ && (!handle || !inSubtree(handle, focus_)))
        setFocus(nullptr);
    // The new window is raised and told it is active only if the old window's handlers left it
    // active. byClick chooses WA_CLICKACTIVE.
    if (handle && active_ == handle) {
        SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageA(handle, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(handle, WM_ACTIVATE, MAKEWPARAM(byClick ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(handle)),
                     reinterpret_cast<LPARAM>(old));
    }
    return old;
}

HWND InputRouter::setCapture(HWND handle)
{
    const HWND old = capture_;
    capture_ = handle;
    // The old holder hears WM_CAPTURECHANGED with the new holder in lParam. The same window taking
    // the capture again sends nothing.
    if (old && old != handle && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    return old;
}

bool InputRouter::trackMouse(TRACKMOUSEEVENT& track)
{
    if (track.dwFlags & TME_QUERY) {
        // A query copies the current tracking into the structure and changes nothing; dwHoverTime
        // reads back as 0.
        track.dwFlags = tracked_ ? trackFlags_ : 0;
        track.hwndTrack = tracked_;
        track.dwHoverTime = 0;
        return true;
    }
    if (!WindowGeometry::live(track.hwndTrack))
        return false;
    const DWORD kinds = track.dwFlags & (TME_LEAVE | TME_HOVER);
    // Cancelling touches only tracking of the named window, and tracking ends once neither leave
    // nor hover remains.
    if (track.dwFlags & TME_CANCEL) {
        if (tracked_ == track.hwndTrack) {
            if (kinds & TME_HOVER)
                KillTimer(tracked_, HoverTimer);
            trackFlags_ &= ~kinds;
            if (!(trackFlags_ & (TME_LEAVE | TME_HOVER)))
                tracked_ = nullptr;
        }
        return true;
    }
    const bool nonClient = (track.dwFlags & TME_NONCLIENT) != 0;
    const bool over = hover_ == track.hwndTrack && (hoverArea_ == HTCLIENT) != nonClient;
    // One window is tracked at a time. A request for another window ends the old tracking and
    // posts its leave if one was requested.
    if (tracked_ && tracked_ != track.hwndTrack)
        leaveTracked();
    if (!over) {
        // Not over the window any more: the leave is due at once.
        if (track.dwFlags & TME_LEAVE)
            PostMessageA(track.hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return true;
    }
    tracked_ = track.hwndTrack;
    // The result is exactly the requested leave, hover and non-client bits, so a later request
    // without TME_LEAVE drops an earlier leave.
    trackFlags_ = (trackFlags_ & kinds) | (track.dwFlags & (TME_LEAVE | TME_HOVER | TME_NONCLIENT));
    if (track.dwFlags & TME_HOVER) {
        hoverAnchor_ = cursorPos();
        // HOVER_DEFAULT takes DefaultHoverTime, and an explicit 0 becomes 1 ms.
        hoverDelay_ = track.dwHoverTime == HOVER_DEFAULT ? DefaultHoverTime : std::max<DWORD>(track.dwHoverTime, 1);
        SetTimer(tracked_, HoverTimer, hoverDelay_, &InputRouter::hoverElapsed);
    }
    return true;
}

void InputRouter::hoverElapsed(HWND window, UINT, UINT_PTR id, DWORD)
{
    // Hover fires once per request, so the timer stops before anything is checked.
    KillTimer(window, id);
    auto& router = instance();
    if (router.tracked_ != window || !(router.trackFlags_ & TME_HOVER))
        return;
    router.trackFlags_ &= ~static_cast<DWORD>(TME_HOVER);
    const bool nonClient = (router.trackFlags_ & TME_NONCLIENT) != 0;
    POINT at = router.cursorPos();
    // Client hover reports client coordinates and key flags, and non-client hover reports screen
    // coordinates and the hit-test code.
    if (!nonClient)
        ScreenToClient(window, &at);
    PostMessageA(window, nonClient ? WM_NCMOUSEHOVER : WM_MOUSEHOVER,
                 nonClient ? static_cast<WPARAM>(router.hoverArea_) : router.mouseKeyFlags(), MAKELPARAM(at.x, at.y));
    if (!(router.trackFlags_ & (TME_LEAVE | TME_HOVER)))
        router.tracked_ = nullptr;
}

void InputRouter::pointerMovedWhileTracking(POINT pt)
{
    if (!tracked_ || !(trackFlags_ & TME_HOVER))
        return;
    // Hovering means resting within a small box; leaving it starts the wait anew.
    if (std::abs(pt.x - hoverAnchor_.x) > HoverBox / 2 || std::abs(pt.y - hoverAnchor_.y) > HoverBox / 2) {
        // The wait restarts once either coordinate strays more than HoverBox / 2 (integer
        // division) from the anchor. Smaller moves leave the running timer alone.
        hoverAnchor_ = pt;
        SetTimer(tracked_, HoverTimer, hoverDelay_, &InputRouter::hoverElapsed);
    }
}

SHORT InputRouter::keyState(int key) const
{
    if (key < 0 || key > 255)
        return 0;
    const BYTE state = keys_[static_cast<std::size_t>(key)];
    // Gives 0x8000 when down and 0x0001 when toggled, so Caps Lock held and on gives 0x8001,
    // negative as a SHORT.
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

SHORT InputRouter::asyncKeyState(int key) const
{
    if (key < 0 || key > 255)
        return 0;
    std::lock_guard lock(mutex_);
    return static_cast<SHORT>((asyncKeys_[static_cast<std::size_t>(key)] & 0x80) ? 0x8000 : 0);
}

POINT InputRouter::cursorPos() const
{
    std::lock_guard lock(mutex_);
    return devicePos_;
}

void InputRouter::setCursorPos(POINT screen)
{
    if (auto* observer = windowObserver())
        observer->cursorMoved(screen);
    // A move by program also feeds a synthetic move through the queue, so hit testing and tracking
    // follow it.
    injectMouseMove(screen, GetTickCount());
}

HCURSOR InputRouter::setCursor(HCURSOR cursor)
{
    const HCURSOR old = cursor_;
    if (cursor != old) {
        cursor_ = cursor;
        if (auto* observer = windowObserver())
            observer->cursorChanged(cursor);
    }
    return old;
}

void InputRouter::activateNextAfter(HWND handle)
{
    auto window = WindowTable::instance().find(handle);
    auto usable = [handle](const std::shared_ptr<Window>& w) {
        return w && w->handle != handle && !w->destroying && !w->messageOnly && WindowGeometry::isShowing(*w) &&
               !(w->style & WS_DISABLED);
    };
    // The owner is preferred. Otherwise the first usable window of this thread in z order is
    // activated, and failing that none.
    if (window && window->owner)
        if (auto owner = WindowTable::instance().find(window->owner); usable(owner)) {
            setActive(owner->handle, false);
            return;
        }
    for (HWND other : WindowTable::instance().zOrder())
        if (auto w = WindowTable::instance().find(other); usable(w) && w->threadId == GetCurrentThreadId()) {
            setActive(other, false);
            return;
        }
    setActive(nullptr, false);
}

void InputRouter::activateModalPopupOf(const std::shared_ptr<Window>& root)
{
    // Only a disabled top-level window is considered. Its first showing, enabled owned window in z
    // order is activated, with a beep.
    if (!root || !(root->style & WS_DISABLED))
        return;
    for (HWND handle : WindowTable::instance().zOrder()) {
        auto popup = WindowTable::instance().find(handle);
        if (popup && popup->owner == root->handle && !popup->destroying && WindowGeometry::isShowing(*popup) &&
            !(popup->style & WS_DISABLED)) {
            MessageBeep(MB_OK);
            setActive(handle, true);
            return;
        }
    }
}

void InputRouter::windowHidden(HWND handle)
{
    if (inSubtree(handle, capture_))
        ReleaseCapture();
    // When the hidden window is active, the reactivation that follows drops any focus outside the
    // next active window.
    if (inSubtree(handle, focus_) && active_ != handle)
        setFocus(nullptr);
    if (active_ == handle)
        activateNextAfter(handle);
}

void InputRouter::windowDisabled(HWND handle)
{
    if (inSubtree(handle, capture_))
        ReleaseCapture();
    if (inSubtree(handle, focus_))
        setFocus(nullptr);
}

void InputRouter::windowDestroyed(HWND handle)
{
    // Activation moves on first, which can already drop a focus inside the dying window.
    if (active_ == handle)
        activateNextAfter(handle);
    if (inSubtree(handle, focus_))
        setFocus(nullptr);
    // The capture of a dying window is cleared without WM_CAPTURECHANGED.
    if (inSubtree(handle, capture_))
        capture_ = nullptr;
    if (inSubtree(handle, tracked_)) {
        tracked_ = nullptr;
        trackFlags_ = 0;
    }
    if (inSubtree(handle, hover_))
        hover_ = nullptr;
    // A later click is not paired into a double click with one on the destroyed window.
    if (inSubtree(handle, lastClick_.window))
        lastClick_ = Click {};
}

} // namespace lumo
