// Mouse and keyboard input of the session: displays inject raw device
// events, and the queue that takes them asks the router, at that moment,
// which window gets each one (capture, focus and enabling as they are when
// the message is taken, not when the device sent it). The router also keeps
// focus, activation, capture, mouse tracking, the cursor and key state.
#pragma once

#include "platform/user/Window.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace lumo {

class MessageQueue;

class InputRouter {
public:
    static InputRouter& instance();

    enum class Button { Left, Right, Middle };

    // Device side (any thread). `time` is the device's tick count.
    void injectMouseMove(POINT screen, DWORD time);
    void injectButton(Button button, bool down, DWORD time);
    void injectWheel(int delta, DWORD time);
    // `text` is what a press types in the device's own layout (UTF-8);
    // without it the character comes from the built-in US layout.
    void injectKey(UINT virtualKey, bool down, DWORD time, std::string text = {});
    // The queue that takes raw input: the thread that runs the display.
    void setInputQueue(std::shared_ptr<MessageQueue> queue);

    // Queue side: turns a raw message (no window yet) into the message its
    // window gets; false drops it (or it went to another thread's queue).
    bool resolve(MSG& msg);
    static bool isRaw(const MSG& msg) { return msg.hwnd == nullptr && isInputMessage(msg.message); }
    static bool isInputMessage(UINT message);

    // State the API reads and sets (the owning thread).
    HWND focus() const { return focus_; }
    HWND active() const { return active_; }
    HWND capture() const { return capture_; }
    HWND setFocus(HWND window);
    HWND setActive(HWND window, bool byClick);
    HWND setCapture(HWND window);
    bool trackMouse(TRACKMOUSEEVENT& track);
    SHORT keyState(int virtualKey) const;
    SHORT asyncKeyState(int virtualKey) const;
    POINT cursorPos() const;
    void setCursorPos(POINT screen);
    HCURSOR setCursor(HCURSOR cursor);
    HCURSOR cursor() const { return cursor_; }
    // The shape DefWindowProc shows outside client areas; the display sets it.
    void setArrowCursor(HCURSOR arrow) { arrow_ = arrow; }
    HCURSOR arrowCursor() const { return arrow_; }
    UINT doubleClickTime() const { return 500; }

    // A window hides, minimises, is disabled or goes away: activation,
    // focus, capture and tracking leave it.
    void windowHidden(HWND window);
    void windowDisabled(HWND window);
    void windowDestroyed(HWND window);

private:
    InputRouter();
    void postRaw(const MSG& msg);
    bool resolveMouse(MSG& msg);
    bool resolveKey(MSG& msg);
    void leaveTracked();
    void pointerMovedWhileTracking(POINT screen);
    static void hoverElapsed(HWND window, UINT message, UINT_PTR id, DWORD time);
    WPARAM mouseKeyFlags() const;
    std::string typedText(const MSG& msg) const;
    void activateNextAfter(HWND window);
    void activateModalPopupOf(const std::shared_ptr<Window>& root);

    mutable std::mutex mutex_;
    // Device state as the device knows it (GetAsyncKeyState, GetCursorPos).
    std::array<BYTE, 256> asyncKeys_ {};
    POINT devicePos_ {0, 0};
    // Text typed by recent presses, found through the token a key message
    // carries in its scan-code bits (0: none).
    struct Typed {
        UINT key = 0;
        std::string text;
    };
    std::array<Typed, 256> typed_ {};
    unsigned nextToken_ = 0;
    std::weak_ptr<MessageQueue> inputQueue_;

    // Owning-thread state, as of the message last taken (GetKeyState).
    std::array<BYTE, 256> keys_ {};
    HWND focus_ = nullptr;
    HWND active_ = nullptr;
    HWND capture_ = nullptr;
    HWND hover_ = nullptr; // the window the mouse was last over
    int hoverArea_ = HTNOWHERE;
    HWND tracked_ = nullptr;
    DWORD trackFlags_ = 0;
    // Hover tracking: the pointer must rest within a small box this long.
    static constexpr UINT_PTR HoverTimer = 0x7FFFFF01;
    static constexpr DWORD DefaultHoverTime = 400;
    static constexpr int HoverBox = 4;
    POINT hoverAnchor_ {0, 0};
    DWORD hoverDelay_ = DefaultHoverTime;
    HCURSOR cursor_ = nullptr;
    HCURSOR arrow_ = nullptr;
    struct Click {
        UINT message = 0;
        HWND window = nullptr;
        DWORD time = 0;
        POINT pt {0, 0};
    } lastClick_;
};

} // namespace lumo
