// Keys of the X server: the virtual key of each key event and the text it
// types in the keyboard's real layout, compose sequences included, through
// the X input method (Xutf8LookupString on an input context per window).
#pragma once

#include "platform/base/Types.h"

#include <map>
#include <string>

struct _XDisplay;
struct _XIM;
struct _XIC;
union _XEvent;

namespace lumo::display {

class X11Keyboard {
public:
    explicit X11Keyboard(_XDisplay* display);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Events the input method wants on a window, beyond our usual mask.
    long windowCreated(unsigned long window);
    void windowDestroyed(unsigned long window);
    void focusIn(unsigned long window);
    void focusOut(unsigned long window);
    // True when the input method took the event (a compose key, say).
    bool filter(_XEvent& event);

    struct Key {
        UINT virtualKey = 0;
        std::string text; // UTF-8, key presses only
    };
    Key translate(_XEvent& event);

private:
    _XDisplay* display_;
    _XIM* method_ = nullptr;
    std::map<unsigned long, _XIC*> contexts_;
};

// The UTF-8 text of a key symbol (Latin-1 and Unicode ones), empty otherwise.
std::string textFromKeysym(unsigned long keysym);

} // namespace lumo::display
