// What the window manager learns of our top-level windows: who made them
// (class, process, machine), what they are (normal or dialog, owner, modal),
// their icon, whether they want attention, and where they stack. Under a
// reparenting window manager our windows are no longer siblings, so
// stacking goes through requests it may grant rather than XRestackWindows.
#pragma once

#include "platform/display/X11Atoms.h"

#include <cstdint>
#include <string>
#include <vector>

union _XEvent;

namespace lumo::display {

class X11WindowManager {
public:
    X11WindowManager(_XDisplay* display, unsigned long root, const X11Atoms& atoms);

    // Set once on a new window, before it is ever mapped.
    void describe(unsigned long window);
    // Owned windows are transient for their owner and typed as dialogs;
    // `modal` while the owner is disabled for them.
    void setOwner(unsigned long window, unsigned long owner, bool modal);
    // ARGB images, largest last: width, height, then the pixels, per image.
    void setIcon(unsigned long window, const std::vector<unsigned long>& images);
    void setUrgent(unsigned long window, bool urgent);
    // Asks for the keyboard for the window (the manager decides).
    void requestActive(unsigned long window, unsigned long time);
    // Whether a window manager runs (it may start or stop at any time).
    bool running();
    // Answers _NET_WM_PING; false for other messages.
    bool answerPing(const _XEvent& event);

    struct Stacked {
        unsigned long window;
        bool managed; // false for override-redirect popups
    };
    // Top of the stack first.
    void restack(const std::vector<Stacked>& order);
    void forget(unsigned long window);

    // The class hint: the instance is the program's name, the class the
    // same capitalised, as desktop entries expect.
    static std::string instanceName();
    static std::string className();

private:
    _XDisplay* display_;
    unsigned long root_;
    const X11Atoms& atoms_;
    unsigned long lastTop_ = 0;
};

} // namespace lumo::display
