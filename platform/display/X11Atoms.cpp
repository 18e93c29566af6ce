/*
 * Resolves every named atom that X11Atoms holds for one display connection. A static table pairs
 * each field, as a pointer to member, with its atom name. The names are resolved in one
 * XInternAtoms call with only_if_exists False, so the server creates any atom it lacks. The
 * results are written back through the member pointers in table order. cardinal is not interned;
 * it takes the predefined XA_CARDINAL.
 */
#include "platform/display/X11Atoms.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lumo::display {

void X11Atoms::intern(Display* display)
{
    struct Name {
        Atom X11Atoms::*slot;
        const char* name;
    };
    static const Name Names[] = {
        {&X11Atoms::wmProtocols, "WM_PROTOCOLS"},
        {&X11Atoms::wmDelete, "WM_DELETE_WINDOW"},
        {&X11Atoms::wmTakeFocus, "WM_TAKE_FOCUS"},
        {&X11Atoms::netWmPing, "_NET_WM_PING"},
        {&X11Atoms::motifHints, "_MOTIF_WM_HINTS"},
        {&X11Atoms::netWmName, "_NET_WM_NAME"},
        {&X11Atoms::utf8, "UTF8_STRING"},
        {&X11Atoms::netCheck, "_NET_SUPPORTING_WM_CHECK"},
        {&X11Atoms::netWmPid, "_NET_WM_PID"},
        {&X11Atoms::netWmIcon, "_NET_WM_ICON"},
        {&X11Atoms::netWmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&X11Atoms::typeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {&X11Atoms::typeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {&X11Atoms::netWmState, "_NET_WM_STATE"},
        {&X11Atoms::stateModal, "_NET_WM_STATE_MODAL"},
        {&X11Atoms::netActiveWindow, "_NET_ACTIVE_WINDOW"},
        {&X11Atoms::netClientListStacking, "_NET_CLIENT_LIST_STACKING"},
        {&X11Atoms::clipboard, "CLIPBOARD"},
        {&X11Atoms::targets, "TARGETS"},
        {&X11Atoms::text, "TEXT"},
        {&X11Atoms::incr, "INCR"},
        {&X11Atoms::lumoSelection, "LUMO_SELECTION"},
        {&X11Atoms::xdndAware, "XdndAware"},
        {&X11Atoms::xdndEnter, "XdndEnter"},
        {&X11Atoms::xdndPosition, "XdndPosition"},
        {&X11Atoms::xdndStatus, "XdndStatus"},
        {&X11Atoms::xdndLeave, "XdndLeave"},
        {&X11Atoms::xdndDrop, "XdndDrop"},
        {&X11Atoms::xdndFinished, "XdndFinished"},
        {&X11Atoms::xdndSelection, "XdndSelection"},
        {&X11Atoms::xdndActionCopy, "XdndActionCopy"},
        {&X11Atoms::xdndTypeList, "XdndTypeList"},
        {&X11Atoms::uriList, "text/uri-list"},
    };
    // Count is derived from the table, so a new atom needs only a field and one table row.
    constexpr int Count = sizeof Names / sizeof Names[0];
    // XInternAtoms takes char**, hence a mutable array of the table's names.
    char* names[Count];
    Atom atoms[Count];
    for (int i = 0; i < Count; ++i)
        names[i] = const_cast<char*>(Names[i].name);
    // One round trip for all of them.
    XInternAtoms(display, names, Count, False, atoms);
    for (int i = 0; i < Count; ++i)
        this->*Names[i].slot = atoms[i];
    cardinal = XA_CARDINAL;
}

} // namespace lumo::display
