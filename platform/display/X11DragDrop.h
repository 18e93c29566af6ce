// The receiving side of XDND: our top-level windows say they take drops,
// answer a file manager's position messages with whether the window under
// the pointer takes files now, and on the drop read its text/uri-list and
// hand it to FileDrop.
#pragma once

#include "platform/base/Types.h"
#include "platform/display/X11Atoms.h"

union _XEvent;

namespace lumo::display {

class X11Selections;

class X11DragDrop {
public:
    X11DragDrop(_XDisplay* display, const X11Atoms& atoms, X11Selections& selections);

    void windowCreated(unsigned long window);
    // XDND client messages sent to one of our windows; false for others.
    bool handle(HWND top, unsigned long window, _XEvent& event);

private:
    void onEnter(unsigned long window, const _XEvent& event);
    void onPosition(HWND top, unsigned long window, const _XEvent& event);
    void onDrop(HWND top, unsigned long window, const _XEvent& event);
    void sendStatus(unsigned long window, bool accept);
    void sendFinished(unsigned long window, bool accepted);
    void send(unsigned long target, unsigned long type, long l1, long l2, long l3, long l4, unsigned long from);

    _XDisplay* display_;
    const X11Atoms& atoms_;
    X11Selections& selections_;
    // The drag over us now, from its XdndEnter.
    unsigned long source_ = 0;
    int version_ = 0;
    bool offersUris_ = false;
    bool accepting_ = false;
    POINT at_ {0, 0};
};

} // namespace lumo::display
