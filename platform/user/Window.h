// Windows and window classes of this process. A window's handle is a 32-bit
// number made of a tag bit, the process id and a slot, so any process of the session
// can tell which process owns a window and reach it there.
#pragma once

#include "platform/user/Clipboard.h"
#include "platform/user/User.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumo {

class MessageQueue;

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    WNDCLASSEXA info {};
    // Classes of the platform's own controls: their messages may carry
    // pointers, so other processes can never send them anything.
    bool systemControl = false;
};

class Window {
public:
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // children only
    HWND owner = nullptr;  // top-level windows only
    bool messageOnly = false;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::string text;
    std::vector<unsigned char> extra;
    std::map<std::string, HANDLE> properties;
    // Window rectangle: in the parent's client coordinates for children,
    // in screen coordinates for top-level windows.
    RECT rect {};
    std::vector<HWND> children; // top of the z-order first
    // The client area within the window rectangle (relative to its top-left
    // corner), as WM_NCCALCSIZE last said.
    RECT client {};
    // The window rectangle to come back to after minimising.
    RECT restoreRect {};
    // Hidden because its owner was minimised; shown again with it.
    bool hiddenWithOwner = false;
    std::shared_ptr<MessageQueue> queue;
    DWORD threadId = 0;
    bool destroying = false;
    // State the display layer keeps per window.
    std::shared_ptr<void> displayData;

    LRESULT call(UINT message, WPARAM wParam, LPARAM lParam);
};

class WindowTable {
public:
    // Top-level windows, top of the z-order first; topmost ones lead.
    std::vector<HWND> zOrder() const;
    // Puts a top-level window at the top (or bottom) of its band.
    void raise(HWND window);
    void lower(HWND window);
    // Places a top-level window just below another.
    void placeBelow(HWND window, HWND above);

    static WindowTable& instance();

    std::shared_ptr<Window> find(HWND window) const;
    // Gives the window its handle; null when every slot is taken.
    HWND insert(const std::shared_ptr<Window>& window);
    void erase(HWND window);
    std::vector<std::shared_ptr<Window>> all() const;

    // Whether the handle's number names a window of this process (alive or not).
    static bool isOwnNumber(std::uint32_t number);
    static bool isWindowNumber(std::uint32_t number) { return (number & HandleTag) != 0; }
    static DWORD processOfNumber(std::uint32_t number);

    ATOM registerClass(const WNDCLASSEXA& info, bool systemControl);
    bool unregisterClass(LPCSTR name);
    // By name (any case) or by atom given as MAKEINTATOM.
    std::shared_ptr<WindowClass> findClass(LPCSTR name) const;

private:
    bool isTopmost(HWND window) const; // with the mutex held
    // Handle numbers carry the top bit, so a handle is never a small number
    // such as a control or command id, whatever the process id is; the
    // process id (below 2^22) and a slot fill the rest.
    static constexpr std::uint32_t HandleTag = 0x80000000u;
    static constexpr std::uint32_t SlotBits = 9;
    static constexpr std::uint32_t SlotCount = (1u << SlotBits) - 1; // the top slot is never used

    mutable std::mutex mutex_;
    std::unordered_map<std::uint32_t, std::shared_ptr<Window>> windows_;
    std::uint32_t nextSlot_ = 1;
    std::vector<HWND> zOrder_;
    std::map<std::string, std::shared_ptr<WindowClass>> classes_; // by lower-case name
    ATOM nextAtom_ = 0xC000;
};

// Whether descendant is a child, grandchild, ... of ancestor.
bool isDescendant(HWND ancestor, HWND descendant);

// The display layer extends the default window procedure; it returns true
// when it handled the message.
using DefaultProcedureExtension = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
void setDefaultProcedureExtension(DefaultProcedureExtension extension);
DefaultProcedureExtension defaultProcedureExtension();

// The display layer hears of windows being made, changed and destroyed,
// and of the few things only a display can do.
class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void windowCreated(Window&) {}
    virtual void windowDestroyed(Window&) {}
    // Position, size, frame, visibility, z-order or minimised state changed;
    // `oldRect` is the window rectangle before (in the parent's client
    // coordinates for children), `wasVisible` whether it showed before.
    virtual void windowChanged(Window&, const RECT& oldRect, bool wasVisible) { (void)oldRect, (void)wasVisible; }
    virtual void windowTextChanged(Window&) {}
    virtual void cursorChanged(HCURSOR) {}
    virtual void cursorMoved(POINT) {}
    virtual void beep(UINT) {}
    // The monitors' rectangles in screen coordinates, the primary first.
    virtual std::vector<RECT> monitors() { return {}; }
    // The display's selections (UTF-8 text shared with other programs);
    // false when the display keeps none.
    virtual bool setSelectionText(Selection which, const std::string& text) { (void)which, (void)text; return false; }
    virtual bool selectionText(Selection which, std::string& text) { (void)which, (void)text; return false; }
    // Where the pointer is on the screen, when the display can say.
    virtual bool pointerPosition(POINT& screen) { (void)screen; return false; }
};
void setWindowObserver(WindowObserver* observer);
WindowObserver* windowObserver();

// The display opens itself when the first window that can be shown is
// made; the display layer registers how.
using DisplayOpener = void (*)();
void setDisplayOpener(DisplayOpener opener);
void ensureDisplay();

// Shows a window's system menu at a screen point (SC_KEYMENU, SC_MOUSEMENU
// in the default window procedure); the menu layer registers it.
using SystemMenuTracker = void (*)(HWND, POINT);
void setSystemMenuTracker(SystemMenuTracker tracker);
SystemMenuTracker systemMenuTracker();

// Marks a class as one of the platform's controls (see WindowClass).
ATOM RegisterSystemControlClass(const WNDCLASSEXA& info);

} // namespace lumo
