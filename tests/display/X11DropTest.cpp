// Files dragged from another program over XDND: a small drag source of
// the test's own, on its own connection and thread, offers a text/uri-list
// and reads our answers.
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "X11DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace lumo::test;

namespace {

// Paths collected by dropProc; the test clears it before each drop.
std::vector<std::string> g_dropped;

LRESULT CALLBACK dropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DROPFILES) {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        // Index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[512] = {};
            DragQueryFileA(drop, i, path, sizeof path);
            g_dropped.push_back(path);
        }
        // Releases the drop handle once every path is copied out.
        DragFinish(drop);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// What a file manager does, step by step, with what the target answered.
class XdndSource {
public:
    // Filled on the worker thread and read by the test only after done() turns true.
    struct Outcome {
        bool aware = false;    // XdndAware on the target
        bool accepted = false; // the last XdndStatus
        bool finished = false; // XdndFinished came
        bool taken = false;    // ...and said the drop was taken
    };

    // The thread starts at once; thread_ is the last member, so outcome_ and done_ are already
    // constructed when run begins.
    XdndSource(const std::string& display, ::Window target, POINT at, std::string uris)
        : thread_([=, this] { run(display, target, at, uris); })
    {
    }
    // Joining waits for run to finish, which can take both three-second waits when the target
    // never answers.
    ~XdndSource() { thread_.join(); }
    bool done() const { return done_; }
    const Outcome& outcome() const { return outcome_; }

private:
    void run(const std::string& name, ::Window target, POINT at, const std::string& uris)
    {
        // A connection of its own, so the target sees a separate client, as it would a file
        // manager.
        Display* d = XOpenDisplay(name.c_str());
        auto atom = [d](const char* n) { return XInternAtom(d, n, False); };
        const ::Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        // Owning XdndSelection lets the target ask this window for the dropped data.
        XSetSelectionOwner(d, atom("XdndSelection"), source, CurrentTime);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, target, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                               &data) == Success &&
            data && count == 1)
            outcome_.aware = *reinterpret_cast<const unsigned long*>(data) >= 5;
        if (data)
            XFree(data);

        auto send = [&](const char* message, long l1, long l2, long l3, long l4) {
            XEvent e {};
            e.xclient.type = ClientMessage;
            e.xclient.window = target;
            e.xclient.message_type = atom(message);
            e.xclient.format = 32;
            // Every XDND message carries the source window in its first item.
            e.xclient.data.l[0] = static_cast<long>(source);
            e.xclient.data.l[1] = l1;
            e.xclient.data.l[2] = l2;
            e.xclient.data.l[3] = l3;
            e.xclient.data.l[4] = l4;
            XSendEvent(d, target, False, NoEventMask, &e);
            XFlush(d);
        };
        // Waits for a client message, serving our selection meanwhile.
        auto await = [&](const char* message) {
            // Gives up after three seconds and returns an event of type 0, which the checks below
            // treat as no answer.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end) {
                while (XPending(d)) {
                    XEvent e;
                    XNextEvent(d, &e);
                    if (e.type == SelectionRequest) {
                        const auto& r = e.xselectionrequest;
                        XEvent reply {};
                        reply.xselection.type = SelectionNotify;
                        reply.xselection.requestor = r.requestor;
                        reply.xselection.selection = r.selection;
                        reply.xselection.target = r.target;
                        reply.xselection.time = r.time;
                        // Requests for any target other than text/uri-list are refused with
                        // property None.
                        reply.xselection.property = None;
                        if (r.target == atom("text/uri-list")) {
                            XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                                            reinterpret_cast<const unsigned char*>(uris.data()),
                                            static_cast<int>(uris.size()));
                            reply.xselection.property = r.property;
                        }
                        XSendEvent(d, r.requestor, False, NoEventMask, &reply);
                        XFlush(d);
                    } else if (e.type == ClientMessage && e.xclient.message_type == atom(message)) {
                        return e;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return XEvent {};
        };

        // XdndEnter puts the protocol version, 5, in the top byte of its second item and names
        // text/uri-list as the offered type.
        send("XdndEnter", 5L << 24, static_cast<long>(atom("text/uri-list")), 0, 0);
        // Root coordinates are packed x high, y low, so a point (350, 300) is sent as (350 << 16)
        // | 300, with the copy action in the last item.
        send("XdndPosition", 0, (at.x << 16) | at.y, CurrentTime, static_cast<long>(atom("XdndActionCopy")));
        const XEvent status = await("XdndStatus");
        // Bit 0 of XdndStatus's second item says whether the target will take the drop.
        outcome_.accepted = status.type == ClientMessage && (status.xclient.data.l[1] & 1);
        send("XdndDrop", 0, CurrentTime, 0, 0);
        const XEvent finished = await("XdndFinished");
        outcome_.finished = finished.type == ClientMessage;
        // In XdndFinished, bit 0 of the second item says the drop was taken; it is read only when
        // the message came.
        outcome_.taken = outcome_.finished && (finished.xclient.data.l[1] & 1);
        XDestroyWindow(d, source);
        XCloseDisplay(d);
        // Set last, after every outcome field is written, so the main thread reads a complete
        // Outcome.
        done_ = true;
    }

    Outcome outcome_;
    std::atomic<bool> done_ {false};
    std::thread thread_;
};

TEST(X11Drop, FileManagerDropsReachOnlyEnabledWindowsThatTakeFiles)
{
    LUMO_REQUIRE_X11_DESKTOP();
    auto* env = X11DesktopEnvironment::instance;
    WNDCLASSA cls {};
    cls.lpfnWndProc = dropProc;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_3DFACE + 1));
    cls.lpszClassName = "DropTarget";
    RegisterClassA(&cls);

    // Two files, one with an escaped space and one with a localhost host and escaped UTF-8; paths
    // holds what WM_DROPFILES should deliver for them.
    const std::string uris = "file:///srv/clips/first%20clip.mp4\r\nfile://localhost/srv/clips/Gr%C3%BC%C3%9Fe.avi\r\n";
    const std::vector<std::string> paths {"/srv/clips/first clip.mp4", "/srv/clips/Grüße.avi"};
    struct Case {
        const char* title;
        bool acceptsFiles;
        bool enabled;
    };
    // All three windows advertise XdndAware; only one that takes files and is enabled accepts,
    // reports the drop taken and gets WM_DROPFILES.
    const Case cases[] = {
        {"Takes files", true, true},
        {"Takes no files", false, true},   // a dialog
        {"Held by a dialog", true, false}, // the main window during a modal dialog or a batch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        HWND window = CreateWindowExA(c.acceptsFiles ? WS_EX_ACCEPTFILES : 0, "DropTarget", c.title,
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200, 300, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(window);
        EnableWindow(window, c.enabled);
        ::Window xid = 0;
        // Waits until openbox manages the window, so its X id is known.
        ASSERT_TRUE(pumpUntil([&] { return (xid = clientNamed(env->probe, c.title)) != 0; }));
        RECT r {};
        GetWindowRect(window, &r);
        g_dropped.clear();
        // The centre of the 300 by 200 window, in screen coordinates as the drop protocol sends
        // them.
        XdndSource source(env->server->display(), xid, POINT {r.left + 150, r.top + 100}, uris);
        // This thread must keep pumping for our side to answer the source's messages and its
        // selection request.
        ASSERT_TRUE(pumpUntil([&] { return source.done(); }));
        // Dispatches anything still queued from the drop before g_dropped is checked.
        pump(50);
        const bool taken = c.acceptsFiles && c.enabled;
        EXPECT_TRUE(source.outcome().aware);
        EXPECT_EQ(source.outcome().accepted, taken);
        EXPECT_TRUE(source.outcome().finished);
        EXPECT_EQ(source.outcome().taken, taken);
        EXPECT_EQ(g_dropped, taken ? paths : std::vector<std::string> {});
        DestroyWindow(window);
        pump(50);
    }
}

} // namespace
