// The X atoms the display speaks, interned once per connection. Xlib's own
// types stay in the .cpp files: an atom is an unsigned long there too.
#pragma once

struct _XDisplay;

namespace lumo::display {

struct X11Atoms {
    using Atom = unsigned long;

    void intern(_XDisplay* display);

    Atom wmProtocols = 0, wmDelete = 0, wmTakeFocus = 0, netWmPing = 0;
    Atom motifHints = 0, netWmName = 0, utf8 = 0, netCheck = 0, netWmPid = 0, netWmIcon = 0;
    Atom netWmWindowType = 0, typeDialog = 0, typeNormal = 0, netWmState = 0, stateModal = 0;
    Atom netActiveWindow = 0, netClientListStacking = 0, cardinal = 0;
    Atom clipboard = 0, targets = 0, text = 0, incr = 0, lumoSelection = 0;
    Atom xdndAware = 0, xdndEnter = 0, xdndPosition = 0, xdndStatus = 0, xdndLeave = 0, xdndDrop = 0,
         xdndFinished = 0, xdndSelection = 0, xdndActionCopy = 0, xdndTypeList = 0, uriList = 0;
};

} // namespace lumo::display
