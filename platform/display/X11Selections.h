// The X selections: CLIPBOARD and PRIMARY owned and served as UTF-8 text,
// and reading what another client holds (a selection, or a drop's data)
// by converting it into a property of a window of ours and waiting for the
// answer while other events stay queued.
#pragma once

#include "platform/display/DisplayDriver.h"
#include "platform/display/X11Atoms.h"

#include <optional>
#include <string>

union _XEvent;

namespace lumo::display {

class X11Selections {
public:
    X11Selections(_XDisplay* display, unsigned long root, const X11Atoms& atoms);
    ~X11Selections();
    X11Selections(const X11Selections&) = delete;
    X11Selections& operator=(const X11Selections&) = delete;

    // The window that owns our selections and receives conversions.
    unsigned long window() const { return window_; }

    void own(Selection which, const std::string& text, unsigned long time);
    // Ours when we own it; otherwise converted from its owner (empty when
    // there is none or it offers no text).
    std::string text(Selection which, unsigned long time);
    // Converts `selection` to `target` and returns the bytes; nothing when
    // the owner refuses or does not answer within the time.
    std::optional<std::string> convert(unsigned long selection, unsigned long target, unsigned long time);

    // SelectionRequest and SelectionClear for our window.
    void handle(_XEvent& event);

private:
    unsigned long atomOf(Selection which) const;
    void serve(_XEvent& event);
    unsigned long serverTime();

    _XDisplay* display_;
    const X11Atoms& atoms_;
    unsigned long window_ = 0;
    std::optional<std::string> owned_[2];
};

} // namespace lumo::display
