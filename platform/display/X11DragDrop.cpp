/*
 * Receives XDND drops for our top-level windows. windowCreated marks each window as drop-aware,
 * and handle routes each client message to a step. Enter records the source and whether it offers
 * text/uri-list, position answers with a status, and drop fetches the URIs through X11Selections
 * and passes them to FileDrop. source_ holds the one drag in progress; clearing it to 0 makes
 * every later message from that drag be ignored.
 */
#include "platform/display/X11DragDrop.h"

#include "platform/display/FileDrop.h"
#include "platform/display/X11Selections.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace lumo::display {

namespace {

// The protocol version we speak; sources of version 3 and up are served.
constexpr long OurVersion = 5;
// Sources that announce a version below this are ignored from XdndEnter onwards.
constexpr int OldestVersion = 3;

} // namespace

X11DragDrop::X11DragDrop(Display* display, const X11Atoms& atoms, X11Selections& selections)
    : display_(display), atoms_(atoms), selections_(selections)
{
}

void X11DragDrop::windowCreated(unsigned long window)
{
    // OurVersion is a long because Xlib takes format-32 property data as an array of longs, so one
    // element advertises version 5.
    XChangeProperty(display_, window, atoms_.xdndAware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&OurVersion), 1);
}

bool X11DragDrop::handle(HWND top, unsigned long window, XEvent& event)
{
    const Atom type = event.xclient.message_type;
    // XdndLeave only forgets the source; returning false leaves any other client message to the
    // caller.
    if (type == atoms_.xdndEnter)
        onEnter(window, event);
    else if (type == atoms_.xdndPosition)
        onPosition(top, window, event);
    else if (type == atoms_.xdndDrop)
        onDrop(top, window, event);
    else if (type == atoms_.xdndLeave)
        source_ = 0;
    else
        return false;
    return true;
}

void X11DragDrop::onEnter(unsigned long, const XEvent& event)
{
    const auto& l = event.xclient.data.l;
    source_ = static_cast<unsigned long>(l[0]);
    // The source's protocol version is the top byte of the second data word.
    version_ = static_cast<int>(static_cast<unsigned long>(l[1]) >> 24);
    offersUris_ = false;
    accepting_ = false;
    if (version_ < OldestVersion) {
        source_ = 0;
        return;
    }
    // Bit 0 of that word is set when the source has more than three types.
    if (l[1] & 1) {
        // More than three types: the source lists them in a property.
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, source_, atoms_.xdndTypeList, 0, 1024, False, XA_ATOM, &actual, &format,
                               &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* types = reinterpret_cast<const Atom*>(data);
            // Only text/uri-list matters; offersUris_ stays false if the property cannot be read
            // as 32-bit atoms.
            offersUris_ = std::find(types, types + count, atoms_.uriList) != types + count;
        }
        if (data)
            XFree(data);
    } else {
        // Otherwise up to three types sit in data words 2 to 4, and unused ones are None.
        for (int i = 2; i <= 4; ++i)
            offersUris_ = offersUris_ || static_cast<Atom>(l[i]) == atoms_.uriList;
    }
}

void X11DragDrop::onPosition(HWND top, unsigned long window, const XEvent& event)
{
    const auto& l = event.xclient.data.l;
    // Messages from any window other than the entered source, or arriving after a leave, are
    // dropped unanswered.
    if (static_cast<unsigned long>(l[0]) != source_ || !source_)
        return;
    // The root-window pointer position is packed with x in the high 16 bits and y in the low ones:
    // x=300, y=200 arrives as (300 << 16) | 200.
    at_ = POINT {static_cast<LONG>((static_cast<unsigned long>(l[2]) >> 16) & 0xFFFF),
                 static_cast<LONG>(static_cast<unsigned long>(l[2]) & 0xFFFF)};
    accepting_ = offersUris_ && FileDrop::targetAt(top, at_) != nullptr;
    sendStatus(window, accepting_);
}

void X11DragDrop::onDrop(HWND top, unsigned long window, const XEvent& event)
{
    const auto& l = event.xclient.data.l;
    if (static_cast<unsigned long>(l[0]) != source_ || !source_)
        return;
    bool taken = false;
    // Still true now? A dialog may have opened since the last position.
    if (accepting_ && FileDrop::targetAt(top, at_)) {
        // The drop's timestamp in word 2 is used to convert the selection, so the data comes from
        // this drag's owner.
        const unsigned long time = version_ >= 1 ? static_cast<unsigned long>(l[2]) : CurrentTime;
        if (auto uris = selections_.convert(atoms_.xdndSelection, atoms_.uriList, time))
            taken = FileDrop::deliver(top, at_, *uris);
    }
    // XdndFinished goes out even when nothing was taken, so the source can end its drag.
    sendFinished(window, taken);
    source_ = 0;
}

void X11DragDrop::sendStatus(unsigned long window, bool accept)
{
    // Bit 1 asks for positions even within the same window: the child under
    // the pointer decides.
    send(source_, atoms_.xdndStatus, (accept ? 1 : 0) | 2, 0, 0, accept ? static_cast<long>(atoms_.xdndActionCopy) : 0,
         window);
}

void X11DragDrop::sendFinished(unsigned long window, bool accepted)
{
    // Word 1 bit 0 reports success, and word 2 names the copy action only then.
    send(source_, atoms_.xdndFinished, accepted ? 1 : 0, accepted ? static_cast<long>(atoms_.xdndActionCopy) : 0, 0,
         0, window);
}

void X11DragDrop::send(unsigned long target, unsigned long type, long l1, long l2, long l3, long l4,
                       unsigned long from)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display_;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    // Every XDND message carries the sending window in word 0, which here is our window that
    // received the drag.
    event.xclient.data.l[0] = static_cast<long>(from);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, target, False, NoEventMask, &event);
    XFlush(display_);
}

} // namespace lumo::display
