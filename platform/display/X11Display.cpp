// Xlib side of the X11 display: windows, images and the cursor. Events are
// read here too and handed to the input router as raw device input.
#include "platform/display/X11Display.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/InputRouter.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace lumo::display {

namespace {

bool g_attachFailed = false;

int trapAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

// Requests on windows that just went away are normal here; the default
// handler would end the program.
int reportError(Display* display, XErrorEvent* error)
{
    char text[128];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "lumo: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};

} // namespace

struct X11Display::Impl {
    struct Top {
        ::Window xid = 0;
        std::shared_ptr<gdi::Surface> surface;
        XImage* image = nullptr;
        XShmSegmentInfo shm {};
        bool usesShm = false;
        RECT rect {};
        bool mapped = false;
        int pendingPuts = 0; // shared-memory puts the server has not finished reading
    };

    Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool shm = false;
    int shmCompletion = -1; // event type of a finished shared-memory put
    Atom wmProtocols = 0, wmDelete = 0, motifHints = 0, netWmName = 0, utf8 = 0, netCheck = 0;
    std::map<HWND, Top> windows;
    std::map<::Window, HWND> byXid;
    ::Cursor cursor = 0;
    std::map<unsigned, ::Cursor> fontCursors;
    bool haveTime = false;
    Time firstTime = 0;
    DWORD tickBase = 0;

    ~Impl()
    {
        for (auto& [handle, top] : windows)
            releaseImage(top);
        for (auto& [shape, c] : fontCursors)
            XFreeCursor(display, c);
        if (gc)
            XFreeGC(display, gc);
        XCloseDisplay(display);
    }

    DWORD tick(Time time)
    {
        if (!haveTime) {
            haveTime = true;
            firstTime = time;
            tickBase = GetTickCount();
        }
        return tickBase + static_cast<DWORD>(time - firstTime);
    }

    void releaseImage(Top& top)
    {
        if (!top.image)
            return;
        if (top.usesShm) {
            XShmDetach(display, &top.shm);
            XSync(display, False);
            top.image->data = nullptr;
            XDestroyImage(top.image);
            shmdt(top.shm.shmaddr);
        } else {
            // The pixels belong to the surface.
            top.image->data = nullptr;
            XDestroyImage(top.image);
        }
        top.image = nullptr;
        top.surface.reset();
    }

    bool attachShared(Top& top, int width, int height)
    {
        top.image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &top.shm,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!top.image)
            return false;
        const std::size_t bytes = static_cast<std::size_t>(top.image->bytes_per_line) * static_cast<std::size_t>(height);
        top.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (top.shm.shmid < 0) {
            XDestroyImage(top.image);
            top.image = nullptr;
            return false;
        }
        top.shm.shmaddr = static_cast<char*>(shmat(top.shm.shmid, nullptr, 0));
        top.image->data = top.shm.shmaddr;
        top.shm.readOnly = False;
        g_attachFailed = false;
        XSync(display, False);
        XSetErrorHandler(trapAttachError);
        XShmAttach(display, &top.shm);
        XSync(display, False);
        XSetErrorHandler(reportError);
        // Marked for removal now, so a crash leaves no segment behind.
        shmctl(top.shm.shmid, IPC_RMID, nullptr);
        if (g_attachFailed) {
            top.image->data = nullptr;
            XDestroyImage(top.image);
            shmdt(top.shm.shmaddr);
            top.image = nullptr;
            shm = false;
            return false;
        }
        top.usesShm = true;
        top.surface = std::make_shared<gdi::Surface>(
            gdi::Surface::wrap(reinterpret_cast<std::uint32_t*>(top.image->data), width, height,
                               top.image->bytes_per_line / 4));
        return true;
    }

    void attachPlain(Top& top, int width, int height)
    {
        top.usesShm = false;
        top.surface = std::make_shared<gdi::Surface>(width, height);
        top.image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(top.surface->data()), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, top.surface->stride() * 4);
    }

    ::Window ensureWindow(HWND handle, Top& top)
    {
        if (top.xid)
            return top.xid;
        XSetWindowAttributes attributes {};
        attributes.background_pixmap = None;
        attributes.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask |
                                KeyPressMask | KeyReleaseMask | LeaveWindowMask | FocusChangeMask |
                                StructureNotifyMask;
        attributes.cursor = cursor;
        top.xid = XCreateWindow(display, root, 0, 0, 1, 1, 0, depth, InputOutput, visual,
                                CWBackPixmap | CWEventMask | (cursor ? CWCursor : 0), &attributes);
        byXid[top.xid] = handle;
        XSetWMProtocols(display, top.xid, &wmDelete, 1);
        // Our layer draws the frame, so the window manager draws none.
        MotifHints hints {2, 0, 0, 0, 0};
        XChangeProperty(display, top.xid, motifHints, motifHints, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&hints), 5);
        return top.xid;
    }

    bool windowManagerRuns()
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display, root, netCheck, 0, 1, False, XA_WINDOW, &type, &format,
                                              &count, &after, &data) == Success &&
                           data && count == 1;
        if (data)
            XFree(data);
        return found;
    }

    ::Cursor fontCursor(unsigned shape)
    {
        auto& c = fontCursors[shape];
        if (!c)
            c = XCreateFontCursor(display, shape);
        return c;
    }

    void handle(XEvent& event);
};

std::unique_ptr<X11Display> X11Display::open(const char* name)
{
    Display* display = XOpenDisplay(name);
    if (!display)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    impl->screen = DefaultScreen(display);
    impl->root = RootWindow(display, impl->screen);
    XVisualInfo wanted {};
    wanted.screen = impl->screen;
    wanted.c_class = TrueColor;
    wanted.depth = 24;
    wanted.red_mask = 0xFF0000;
    wanted.green_mask = 0xFF00;
    wanted.blue_mask = 0xFF;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display,
                                        VisualScreenMask | VisualClassMask | VisualDepthMask | VisualRedMaskMask |
                                            VisualGreenMaskMask | VisualBlueMaskMask,
                                        &wanted, &count);
    if (!found || count == 0) {
        // FIXME: only 24-bit true-colour servers with our pixel layout are served.
        if (found)
            XFree(found);
        impl->display = display;
        return nullptr;
    }
    impl->visual = found->visual;
    impl->depth = found->depth;
    XFree(found);
    impl->gc = XCreateGC(display, impl->root, 0, nullptr);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    impl->shm = XShmQueryVersion(display, &major, &minor, &pixmaps) == True;
    if (impl->shm)
        impl->shmCompletion = XShmGetEventBase(display) + ShmCompletion;
    impl->wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    impl->wmDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    impl->motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    impl->netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    impl->utf8 = XInternAtom(display, "UTF8_STRING", False);
    impl->netCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    impl->cursor = impl->fontCursor(XC_left_ptr);
    XSetErrorHandler(reportError);
    return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

X11Display::X11Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Display::~X11Display() = default;

SIZE X11Display::screenSize() const
{
    return SIZE {DisplayWidth(impl_->display, impl_->screen), DisplayHeight(impl_->display, impl_->screen)};
}

bool X11Display::usesSharedMemory() const
{
    return impl_->shm;
}

std::shared_ptr<gdi::Surface> X11Display::createSurface(HWND window, SIZE size)
{
    auto& top = impl_->windows[window];
    impl_->ensureWindow(window, top);
    impl_->releaseImage(top);
    const int width = std::max<int>(1, size.cx), height = std::max<int>(1, size.cy);
    if (!impl_->shm || !impl_->attachShared(top, width, height))
        impl_->attachPlain(top, width, height);
    return top.surface;
}

void X11Display::showWindow(HWND window, const RECT& rect, DWORD style, DWORD)
{
    auto& top = impl_->windows[window];
    const ::Window xid = impl_->ensureWindow(window, top);
    // Frameless popups (menus, drop-downs, tips) are placed by us alone.
    XSetWindowAttributes attributes {};
    attributes.override_redirect = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION ? True : False;
    XChangeWindowAttributes(impl_->display, xid, CWOverrideRedirect, &attributes);
    XSizeHints hints {};
    hints.flags = USPosition | USSize;
    hints.x = rect.left;
    hints.y = rect.top;
    hints.width = rect.right - rect.left;
    hints.height = rect.bottom - rect.top;
    XSetWMNormalHints(impl_->display, xid, &hints);
    XMoveResizeWindow(impl_->display, xid, rect.left, rect.top, static_cast<unsigned>(std::max<LONG>(1, hints.width)),
                      static_cast<unsigned>(std::max<LONG>(1, hints.height)));
    XMapRaised(impl_->display, xid);
    top.rect = rect;
    top.mapped = true;
    XFlush(impl_->display);
}

void X11Display::hideWindow(HWND window, bool minimized)
{
    auto it = impl_->windows.find(window);
    if (it == impl_->windows.end() || !it->second.xid)
        return;
    if (minimized && impl_->windowManagerRuns())
        XIconifyWindow(impl_->display, it->second.xid, impl_->screen);
    else
        XUnmapWindow(impl_->display, it->second.xid);
    it->second.mapped = false;
    XFlush(impl_->display);
}

void X11Display::moveWindow(HWND window, const RECT& rect)
{
    auto it = impl_->windows.find(window);
    if (it == impl_->windows.end() || !it->second.xid)
        return;
    auto& r = it->second.rect;
    if (r.left == rect.left && r.top == rect.top && r.right == rect.right && r.bottom == rect.bottom)
        return;
    r = rect;
    XMoveResizeWindow(impl_->display, it->second.xid, rect.left, rect.top,
                      static_cast<unsigned>(std::max<LONG>(1, rect.right - rect.left)),
                      static_cast<unsigned>(std::max<LONG>(1, rect.bottom - rect.top)));
    XFlush(impl_->display);
}

void X11Display::restack(const std::vector<HWND>& order)
{
    std::vector<::Window> xids;
    for (HWND handle : order)
        if (auto it = impl_->windows.find(handle); it != impl_->windows.end() && it->second.mapped)
            xids.push_back(it->second.xid);
    if (xids.size() > 1)
        XRestackWindows(impl_->display, xids.data(), static_cast<int>(xids.size()));
}

void X11Display::setTitle(HWND window, const std::string& title)
{
    auto& top = impl_->windows[window];
    const ::Window xid = impl_->ensureWindow(window, top);
    XStoreName(impl_->display, xid, title.c_str());
    XChangeProperty(impl_->display, xid, impl_->netWmName, impl_->utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

void X11Display::destroyWindow(HWND window)
{
    auto it = impl_->windows.find(window);
    if (it == impl_->windows.end())
        return;
    impl_->releaseImage(it->second);
    if (it->second.xid) {
        impl_->byXid.erase(it->second.xid);
        XDestroyWindow(impl_->display, it->second.xid);
    }
    impl_->windows.erase(it);
    XFlush(impl_->display);
}

void X11Display::present(HWND window, const RECT& dirty)
{
    auto it = impl_->windows.find(window);
    if (it == impl_->windows.end() || !it->second.image || !it->second.mapped)
        return;
    auto& top = it->second;
    const int x = std::max<int>(0, dirty.left), y = std::max<int>(0, dirty.top);
    const int right = std::min<int>(top.surface->width(), dirty.right);
    const int bottom = std::min<int>(top.surface->height(), dirty.bottom);
    if (right <= x || bottom <= y)
        return;
    const auto w = static_cast<unsigned>(right - x), h = static_cast<unsigned>(bottom - y);
    if (top.usesShm) {
        XShmPutImage(impl_->display, top.xid, impl_->gc, top.image, x, y, x, y, w, h, True);
        ++top.pendingPuts;
    } else {
        XPutImage(impl_->display, top.xid, impl_->gc, top.image, x, y, x, y, w, h);
    }
    XFlush(impl_->display);
}

namespace {

struct CompletionOf {
    int type;
    ::Window window;
};

Bool isCompletionOf(Display*, XEvent* event, XPointer argument)
{
    const auto* wanted = reinterpret_cast<const CompletionOf*>(argument);
    return event->type == wanted->type && event->xany.window == wanted->window ? True : False;
}

} // namespace

void X11Display::beforeDrawing(HWND window)
{
    auto it = impl_->windows.find(window);
    if (it == impl_->windows.end() || it->second.pendingPuts == 0)
        return;
    // The server still reads the shared pixels: drawing now would tear.
    // Other events stay queued for their turn.
    auto& top = it->second;
    CompletionOf wanted {impl_->shmCompletion, top.xid};
    const DWORD start = GetTickCount();
    while (top.pendingPuts > 0) {
        XEvent event;
        if (XCheckIfEvent(impl_->display, &event, isCompletionOf, reinterpret_cast<XPointer>(&wanted))) {
            --top.pendingPuts;
            continue;
        }
        if (GetTickCount() - start > 250) {
            // FIXME: a server that never answers only costs us the wait.
            top.pendingPuts = 0;
            break;
        }
        pollfd fd {ConnectionNumber(impl_->display), POLLIN, 0};
        ::poll(&fd, 1, 5);
    }
}

void X11Display::flush()
{
    XSync(impl_->display, False);
}

void X11Display::setCursor(HCURSOR cursor)
{
    struct Shape {
        LPCSTR name;
        unsigned font;
    };
    static const Shape Shapes[] = {{IDC_HAND, XC_hand2},     {IDC_IBEAM, XC_xterm},
                                   {IDC_WAIT, XC_watch},     {IDC_CROSS, XC_crosshair},
                                   {IDC_SIZEWE, XC_sb_h_double_arrow}, {IDC_SIZENS, XC_sb_v_double_arrow},
                                   {IDC_SIZEALL, XC_fleur},  {IDC_NO, XC_X_cursor}};
    // FIXME: cursors of the program's own artwork show as the arrow.
    unsigned font = XC_left_ptr;
    for (const auto& s : Shapes)
        if (cursor && cursor == LoadCursorA(nullptr, s.name))
            font = s.font;
    impl_->cursor = impl_->fontCursor(font);
    for (auto& [handle, top] : impl_->windows)
        if (top.xid)
            XDefineCursor(impl_->display, top.xid, impl_->cursor);
    XFlush(impl_->display);
}

void X11Display::warpPointer(POINT screen)
{
    XWarpPointer(impl_->display, None, impl_->root, 0, 0, 0, 0, screen.x, screen.y);
    XFlush(impl_->display);
}

void X11Display::beep()
{
    XBell(impl_->display, 0);
    XFlush(impl_->display);
}

int X11Display::eventDescriptor() const
{
    return ConnectionNumber(impl_->display);
}

void X11Display::processEvents()
{
    while (XPending(impl_->display)) {
        XEvent event;
        XNextEvent(impl_->display, &event);
        impl_->handle(event);
    }
}

void X11Display::Impl::handle(XEvent& event)
{
    auto found = byXid.find(event.xany.window);
    if (found == byXid.end())
        return;
    const HWND window = found->second;
    if (event.type == shmCompletion) {
        auto& top = windows[window];
        top.pendingPuts = std::max(0, top.pendingPuts - 1);
        return;
    }
    auto& router = InputRouter::instance();
    switch (event.type) {
    case Expose: {
        auto& top = windows[window];
        if (top.image && top.mapped) {
            const auto& e = event.xexpose;
            if (top.usesShm)
                XShmPutImage(display, top.xid, gc, top.image, e.x, e.y, e.x, e.y, static_cast<unsigned>(e.width),
                             static_cast<unsigned>(e.height), False);
            else
                XPutImage(display, top.xid, gc, top.image, e.x, e.y, e.x, e.y, static_cast<unsigned>(e.width),
                          static_cast<unsigned>(e.height));
        }
        break;
    }
    case MotionNotify:
        router.injectMouseMove(POINT {event.xmotion.x_root, event.xmotion.y_root}, tick(event.xmotion.time));
        break;
    case LeaveNotify:
        router.injectMouseMove(POINT {event.xcrossing.x_root, event.xcrossing.y_root}, tick(event.xcrossing.time));
        break;
    case ButtonPress:
    case ButtonRelease: {
        const auto& b = event.xbutton;
        const DWORD time = tick(b.time);
        const bool down = event.type == ButtonPress;
        router.injectMouseMove(POINT {b.x_root, b.y_root}, time);
        if (b.button == Button4 || b.button == Button5) {
            if (down)
                router.injectWheel(b.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, time);
            break;
        }
        const auto button = b.button == Button1   ? InputRouter::Button::Left
                            : b.button == Button3 ? InputRouter::Button::Right
                                                  : InputRouter::Button::Middle;
        router.injectButton(button, down, time);
        break;
    }
    case KeyPress:
    case KeyRelease:
        if (const UINT key = virtualKeyFromKeysym(XLookupKeysym(&event.xkey, 0)))
            router.injectKey(key, event.type == KeyPress, tick(event.xkey.time));
        break;
    case ClientMessage:
        if (event.xclient.message_type == wmProtocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == wmDelete)
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case ConfigureNotify: {
        // Someone else (a window manager) placed or sized the window: our
        // rectangle follows, or input would land in the wrong places.
        auto& top = windows[window];
        const auto& c = event.xconfigure;
        int x = c.x, y = c.y;
        if (!c.send_event) {
            ::Window child = 0;
            XTranslateCoordinates(display, top.xid, root, 0, 0, &x, &y, &child);
        }
        const RECT now {x, y, x + c.width, y + c.height};
        const RECT& was = top.rect;
        if (now.left != was.left || now.top != was.top || now.right != was.right || now.bottom != was.bottom) {
            top.rect = now;
            SetWindowPos(window, nullptr, now.left, now.top, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    }
    case MapNotify:
        // The window manager brought a minimised window back.
        if (IsIconic(window))
            PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    case UnmapNotify:
        // Unmapped by someone else while we show it: the window manager minimised it.
        if (windows[window].mapped && !IsIconic(window)) {
            windows[window].mapped = false;
            PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
        break;
    case FocusIn:
        // The window manager gave the window the keyboard: it becomes active.
        if (event.xfocus.mode == NotifyNormal && GetActiveWindow() != window && IsWindowEnabled(window))
            SetActiveWindow(window);
        break;
    default:
        break;
    }
}

} // namespace lumo::display
