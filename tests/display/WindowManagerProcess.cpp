/*
 * Starts an openbox window manager on the given X display in a forked child and waits until it has
 * both set its supporting-window check on the root window and listed a freshly mapped test window
 * in _NET_CLIENT_LIST. If either step never happens, the child is terminated, reaped and pid_ set
 * to -1. A separate probe connection does all the checking; it is opened before the fork and
 * closed once the wait ends. The destructor terminates and reaps a child still running, and
 * installed() only asks the shell whether openbox is on the search path.
 */
#include "WindowManagerProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumo::test {

namespace {

// True only when reading _NET_SUPPORTING_WM_CHECK from the root succeeds with exactly one window
// value, which a window manager sets once it has started.
bool announced(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       data && count == 1;
    if (data)
        XFree(data);
    return found;
}

// Announcing itself comes before managing windows: wait until a window of
// ours shows up in its client list.
bool manages(Display* display)
{
    ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    // XSync pushes the map request out before polling, so the manager can see the window.
    XMapWindow(display, window);
    XSync(display, False);
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    bool found = false;
    for (int tries = 0; tries < 100 && !found; ++tries) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // Reads up to 1024 entries of the root's client list and searches them for the test
        // window.
        if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 1024, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success &&
            data) {
            const auto* windows = reinterpret_cast<const ::Window*>(data);
            found = std::find(windows, windows + count, window) != windows + count;
        }
        if (data)
            XFree(data);
        if (found)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Mapped in the moment before it took over the root: map again.
        if (tries % 10 == 9) {
            XUnmapWindow(display, window);
            XMapWindow(display, window);
            XSync(display, False);
        }
    }
    // The test window is destroyed whether or not it was found.
    XDestroyWindow(display, window);
    XSync(display, False);
    return found;
}

} // namespace

WindowManagerProcess::WindowManagerProcess(const std::string& display)
{
    Display* probe = XOpenDisplay(display.c_str());
    // Without a probe connection no child is started.
    if (!probe)
        return;
    pid_ = fork();
    // The child points DISPLAY at the target display and replaces itself with openbox; 127 is its
    // exit status if exec fails.
    if (pid_ == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        // _exit skips the atexit handlers and stdio flushing inherited from the parent.
        _exit(127);
    }
    bool ready = false;
    // At most 100 polls of 50 ms, about five seconds; the loop also stops once the child has
    // exited.
    for (int tries = 0; tries < 100 && pid_ > 0 && !ready; ++tries) {
        if (announced(probe)) {
            ready = manages(probe);
            break;
        }
        int status = 0;
        // WNOHANG reaps without blocking; a child that already exited, such as one whose exec
        // failed, sets pid_ to -1.
        if (waitpid(pid_, &status, WNOHANG) == pid_)
            pid_ = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(probe);
    if (ready)
        return;
    // On failure a child still running is terminated and reaped, so no stray process is left
    // behind.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

WindowManagerProcess::~WindowManagerProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool WindowManagerProcess::installed()
{
    // std::system returns 0 only when the shell's command -v finds openbox.
    return std::system("command -v openbox >/dev/null 2>&1") == 0;
}

} // namespace lumo::test
