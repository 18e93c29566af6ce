/*
 * Sets the properties and hints the window manager reads on our top-level windows, and sends it
 * the requests and replies it expects through the root window. describe runs once before a window
 * is first mapped, and setOwner, setIcon and setUrgent update single properties afterwards.
 * restack is the one stateful path: it checks on every call whether a manager is running, restacks
 * the windows directly when none is, and otherwise raises only the top managed window and the
 * popups. It remembers the last raised window in lastTop_, which forget clears for a window that
 * goes away.
 */
#include "platform/display/X11WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace lumo::display {

namespace {

// Five longs written as a format-32 property; Xlib takes 32-bit property data as an array of long,
// so every field here is long-sized.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};

std::string executableName()
{
    char path[PATH_MAX];
    // readlink does not NUL-terminate, so one byte is kept free for the terminator; on failure (n
    // is -1) or an empty result the name falls back to "lumo".
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "lumo";
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    // Only the last path component is kept, e.g. "/usr/bin/lumo" gives "lumo".
    return slash ? slash + 1 : path;
}

} // namespace

X11WindowManager::X11WindowManager(Display* display, unsigned long root, const X11Atoms& atoms)
    : display_(display), root_(root), atoms_(atoms)
{
}

std::string X11WindowManager::instanceName()
{
    // The convention every toolkit follows: RESOURCE_NAME wins.
    if (const char* name = std::getenv("RESOURCE_NAME"); name && *name)
        return name;
    // An unset or empty RESOURCE_NAME falls through to the executable's name.
    return executableName();
}

std::string X11WindowManager::className()
{
    std::string name = executableName();
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void X11WindowManager::describe(unsigned long window)
{
    Atom protocols[] = {atoms_.wmDelete, atoms_.netWmPing};
    // The count 2 must match the array: WM_DELETE_WINDOW-style close requests and ping checks are
    // the protocols we take part in.
    XSetWMProtocols(display_, window, protocols, 2);
    // Our layer draws the frame, so the window manager draws none.
    MotifHints motif {2, 0, 0, 0, 0};
    XChangeProperty(display_, window, atoms_.motifHints, atoms_.motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), 5);

    std::string instance = instanceName(), cls = className();
    // XClassHint takes non-const char pointers, so the strings are named locals that outlive the
    // XSetClassHint call.
    XClassHint classHint {instance.data(), cls.data()};
    XSetClassHint(display_, window, &classHint);

    char host[256] = {};
    // The buffer starts zeroed and one byte is held back, so host stays terminated even when
    // gethostname truncates; without a host name neither the machine nor the pid is set.
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        XTextProperty machine {reinterpret_cast<unsigned char*>(host), XA_STRING, 8,
                               static_cast<unsigned long>(std::strlen(host))};
        XSetWMClientMachine(display_, window, &machine);
        // The process id means something only together with the machine.
        const unsigned long pid = static_cast<unsigned long>(getpid());
        // The pid is an unsigned long because format-32 data is read as longs.
        XChangeProperty(display_, window, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    }

    XWMHints hints {};
    // Only the flagged fields count; input True lets the manager give the window keyboard focus.
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display_, window, &hints);
}

void X11WindowManager::setOwner(unsigned long window, unsigned long owner, bool modal)
{
    if (owner)
        XSetTransientForHint(display_, window, owner);
    else
        XDeleteProperty(display_, window, XA_WM_TRANSIENT_FOR);
    // The type follows the owner alone: owned windows become dialogs, others normal.
    const Atom type = owner ? atoms_.typeDialog : atoms_.typeNormal;
    XChangeProperty(display_, window, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    // Read by the window manager when it maps the window; later changes
    // would go through client messages.
    if (owner && modal)
        XChangeProperty(display_, window, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&atoms_.stateModal), 1);
    else
        XDeleteProperty(display_, window, atoms_.netWmState);
}

void X11WindowManager::setIcon(unsigned long window, const std::vector<unsigned long>& images)
{
    if (images.empty()) {
        XDeleteProperty(display_, window, atoms_.netWmIcon);
        return;
    }
    // The count is the number of longs in the whole vector, not the number of images.
    XChangeProperty(display_, window, atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(images.data()), static_cast<int>(images.size()));
}

void X11WindowManager::setUrgent(unsigned long window, bool urgent)
{
    // Existing hints are read back so that input and state set in describe survive; with none, a
    // zeroed set carries only the urgency bit.
    XWMHints* hints = XGetWMHints(display_, window);
    XWMHints fresh {};
    XWMHints& h = hints ? *hints : fresh;
    if (urgent)
        h.flags |= XUrgencyHint;
    else
        h.flags &= ~XUrgencyHint;
    XSetWMHints(display_, window, &h);
    // Only the Xlib-allocated copy is freed, never the local fallback.
    if (hints)
        XFree(hints);
}

void X11WindowManager::requestActive(unsigned long window, unsigned long time)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms_.netActiveWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // from an application
    event.xclient.data.l[1] = static_cast<long>(time);
    // Sent to the root with both substructure masks, so the running manager gets it as a client
    // message about the window.
    XSendEvent(display_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
}

bool X11WindowManager::running()
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // True only when the root's check property reads back as exactly one window value; a failed
    // call, missing data or another count gives false.
    const bool found = XGetWindowProperty(display_, root_, atoms_.netCheck, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       data && count == 1;
    if (data)
        XFree(data);
    return found;
}

bool X11WindowManager::answerPing(const XEvent& event)
{
    const auto& c = event.xclient;
    // A ping arrives as a WM_PROTOCOLS message whose first datum is the ping atom; any other
    // message is left to the caller.
    if (c.message_type != atoms_.wmProtocols || static_cast<Atom>(c.data.l[0]) != atoms_.netWmPing)
        return false;
    XEvent reply = event;
    // The reply is the same event with the window set to the root, so its other data go back
    // unchanged.
    reply.xclient.window = root_;
    XSendEvent(display_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    return true;
}

void X11WindowManager::forget(unsigned long window)
{
    // Clearing the remembered top means a later window reusing the id is raised again rather than
    // skipped.
    if (lastTop_ == window)
        lastTop_ = 0;
}

void X11WindowManager::restack(const std::vector<Stacked>& order)
{
    if (order.empty())
        return;
    // Checked on every call because a manager can appear or vanish between calls.
    const bool managed = running();
    if (!managed) {
        // Without a window manager every window is a child of the root.
        std::vector<::Window> windows;
        for (const auto& s : order)
            windows.push_back(s.window);
        // XRestackWindows needs at least two windows; the list is top first, the order it expects.
        if (windows.size() > 1)
            XRestackWindows(display_, windows.data(), static_cast<int>(windows.size()));
        // Reset so the first managed pass after a manager appears always raises.
        lastTop_ = 0;
        return;
    }
    // Managed windows sit in frames: ask for the new top one only; the
    // window manager keeps transients above their owners itself.
    for (const auto& s : order) {
        if (!s.managed)
            continue;
        // Raising only on change avoids a request each call; with order {P1, A, P2, B}, only A is
        // raised, and only if it was not the last one raised.
        if (s.window != lastTop_) {
            lastTop_ = s.window;
            XRaiseWindow(display_, s.window);
        }
        break;
    }
    // Popups are ours alone: they go above everything, top one last.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (!it->managed)
            XRaiseWindow(display_, it->window);
}

} // namespace lumo::display
