/*
 * Keeps the clipboard and primary selections for the program through a hidden 1x1 input-only
 * window. own stores the text and claims ownership, serve answers other clients' requests from
 * that stored text, and a SelectionClear forgets it. text returns stored text directly; otherwise
 * it asks the owner through convert, which waits on the X queue for the matching SelectionNotify
 * for up to a second. owned_ holds one optional string per Selection, indexed by its integer
 * value.
 */
#include "platform/display/X11Selections.h"

#include "platform/kernel/Kernel.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>

namespace lumo::display {

namespace {

struct NotifyFor {
    ::Window window;
    Atom selection;
};

// Matches only the answer for our window and this selection; other events stay queued for the
// normal loop.
Bool isNotifyFor(Display*, XEvent* event, XPointer argument)
{
    const auto* wanted = reinterpret_cast<const NotifyFor*>(argument);
    return event->type == SelectionNotify && event->xselection.requestor == wanted->window &&
                   event->xselection.selection == wanted->selection
               ? True
               : False;
}

// Each byte at 0x80 or above becomes two bytes: 0xE9 gives 0xC3 0xA9.
std::string utf8FromLatin1(const std::string& latin1)
{
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string latin1FromUtf8(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // The two-byte forms C2/C3 cover U+0080 to U+00FF: C3 A9 gives ((3 << 6) | 0x29) =
            // 0xE9.
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else if (c >= 0xC0) {
            out += '?'; // beyond Latin-1
            // A longer sequence becomes one '?' and its continuation bytes are skipped; a
            // continuation byte met outside a sequence adds nothing.
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

// How long another client may take to answer: a hung owner must not
// freeze us.
constexpr DWORD AnswerTimeout = 1000;

} // namespace

X11Selections::X11Selections(Display* display, unsigned long root, const X11Atoms& atoms)
    : display_(display), atoms_(atoms)
{
    XSetWindowAttributes attributes {};
    attributes.event_mask = PropertyChangeMask;
    // PropertyChangeMask lets serverTime see its own property changes on this window.
    window_ = XCreateWindow(display_, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                            &attributes);
}

X11Selections::~X11Selections()
{
    XDestroyWindow(display_, window_);
}

unsigned long X11Selections::atomOf(Selection which) const
{
    return which == Selection::Clipboard ? atoms_.clipboard : XA_PRIMARY;
}

namespace {

Bool isPropertyChangeOf(Display*, XEvent* event, XPointer argument)
{
    return event->type == PropertyNotify && event->xproperty.window == *reinterpret_cast<::Window*>(argument) ? True
                                                                                                          : False;
}

} // namespace

unsigned long X11Selections::serverTime()
{
    // Appending nothing to a property costs nothing and comes back with
    // the server's time.
    XChangeProperty(display_, window_, atoms_.lumoSelection, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    ::Window window = window_;
    // XIfEvent blocks until our PropertyNotify arrives and takes only that event from the queue.
    XIfEvent(display_, &event, isPropertyChangeOf, reinterpret_cast<XPointer>(&window));
    return event.xproperty.time;
}

void X11Selections::own(Selection which, const std::string& text, unsigned long time)
{
    owned_[static_cast<int>(which)] = text;
    // A time older than the last owner's would be ignored by the server.
    XSetSelectionOwner(display_, atomOf(which), window_, std::max(time, serverTime()));
    // If the server refused (another client took it later), the stored text is dropped so text()
    // asks the real owner.
    if (XGetSelectionOwner(display_, atomOf(which)) != window_)
        owned_[static_cast<int>(which)].reset();
    XFlush(display_);
}

std::string X11Selections::text(Selection which, unsigned long time)
{
    // While we own the selection, the stored text is returned without a round trip through the
    // server.
    if (const auto& mine = owned_[static_cast<int>(which)])
        return *mine;
    if (XGetSelectionOwner(display_, atomOf(which)) == None)
        return {};
    // UTF8_STRING is tried first; STRING answers are Latin-1 and are converted to UTF-8.
    if (auto utf8 = convert(atomOf(which), atoms_.utf8, time))
        return *utf8;
    if (auto latin1 = convert(atomOf(which), XA_STRING, time))
        return utf8FromLatin1(*latin1);
    return {};
}

std::optional<std::string> X11Selections::convert(unsigned long selection, unsigned long target, unsigned long time)
{
    // Clearing the property first keeps a previous answer from being read as this one.
    XDeleteProperty(display_, window_, atoms_.lumoSelection);
    XConvertSelection(display_, selection, target, atoms_.lumoSelection, window_, time);
    XFlush(display_);
    NotifyFor wanted {window_, selection};
    XEvent event;
    const DWORD start = GetTickCount();
    for (;;) {
        if (XCheckIfEvent(display_, &event, isNotifyFor, reinterpret_cast<XPointer>(&wanted)))
            break;
        // Unsigned subtraction of tick counts stays correct across wraparound; after 1000 ms the
        // answer is treated as absent.
        if (GetTickCount() - start > AnswerTimeout)
            return std::nullopt;
        pollfd fd {ConnectionNumber(display_), POLLIN, 0};
        ::poll(&fd, 1, 10);
    }
    // A property of None is the owner's refusal, for example an unsupported target.
    if (event.xselection.property == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> result;
    // The length is in 32-bit units, so up to 16 MiB is read, and the property is deleted as it is
    // read.
    if (XGetWindowProperty(display_, window_, atoms_.lumoSelection, 0, 1 << 22, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        type != atoms_.incr && format == 8) {
        // FIXME: text sent in INCR pieces (large selections) is not read.
        result = std::string(data ? reinterpret_cast<const char*>(data) : "", count);
    }
    if (data)
        XFree(data);
    return result;
}

void X11Selections::handle(XEvent& event)
{
    switch (event.type) {
    // Only requests and clears are handled; any other event is ignored here.
    case SelectionRequest: serve(event); break;
    case SelectionClear:
        for (Selection which : {Selection::Clipboard, Selection::Primary})
            if (atomOf(which) == event.xselectionclear.selection)
                owned_[static_cast<int>(which)].reset();
        break;
    default: break;
    }
}

void X11Selections::serve(XEvent& event)
{
    const auto& request = event.xselectionrequest;
    XEvent reply {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // Until a supported target is found, the reply keeps property None, which tells the requestor
    // its request was refused.
    reply.xselection.property = None;
    // Old clients name no property: the target's name serves.
    const Atom property = request.property != None ? request.property : request.target;
    const std::optional<std::string>* text = nullptr;
    for (Selection which : {Selection::Clipboard, Selection::Primary})
        if (atomOf(which) == request.selection && owned_[static_cast<int>(which)])
            text = &owned_[static_cast<int>(which)];
    if (text) {
        if (request.target == atoms_.targets) {
            const Atom targets[] = {atoms_.targets, atoms_.utf8, XA_STRING, atoms_.text};
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 4);
            reply.xselection.property = property;
        } else if (request.target == atoms_.utf8 || request.target == atoms_.text || request.target == XA_STRING) {
            // STRING gets Latin-1 bytes, while TEXT and UTF8_STRING get the UTF-8 text, labelled
            // UTF8_STRING.
            const std::string bytes = request.target == XA_STRING ? latin1FromUtf8(**text) : **text;
            XChangeProperty(display_, request.requestor, property,
                            request.target == XA_STRING ? XA_STRING : atoms_.utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
            reply.xselection.property = property;
        }
    }
    // A reply goes out for every request, refused ones included, so the requestor is never left
    // waiting.
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

} // namespace lumo::display
