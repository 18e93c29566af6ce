// Xlib side of the X11 display: windows, images and the cursor, and the
// event switch. What the window manager, the keyboard, the selections and
// dropped files need lives in classes of their own.
#include "platform/display/X11Display.h"

#include "platform/display/X11DragDrop.h"
#include "platform/display/X11Keyboard.h"
#include "platform/display/X11Selections.h"
#include "platform/display/X11WindowManager.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/Icon.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/InputRouter.h"
#include "platform/user/Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace lumo::display {

namespace {

// Set by trapAttachError while a shared-memory attach is tried. It is a global because Xlib error
// handlers receive no user data.
bool g_attachFailed = false;

// Returning 0 lets Xlib carry on. This handler is installed only around XShmAttach.
int trapAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

// Requests on windows that just went away are normal here; the default
// handler would end the program.
int reportError(Display* display, XErrorEvent* error)
{
    // XGetErrorText truncates the description to the 128-byte buffer.
    char text[128];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "lumo: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

// A popup counts as frameless unless both caption bits are present. For example,
// WS_POPUP|WS_BORDER is a popup here, while WS_POPUP|WS_CAPTION is not.
bool isPopup(DWORD style)
{
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
}

// _NET_WM_ICON images (width, height, ARGB rows) of the window's icons,
// in the sizes task bars and switchers ask for.
std::vector<unsigned long> iconImages(HICON big, HICON small)
{
    // Each image is appended as width, height, then width*height pixels row by row, which is the
    // CARDINAL array layout that _NET_WM_ICON uses.
    std::vector<unsigned long> images;
    auto add = [&images](const gdi::Surface& pixels) {
        images.push_back(static_cast<unsigned long>(pixels.width()));
        images.push_back(static_cast<unsigned long>(pixels.height()));
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                images.push_back(pixels.row(y)[x]);
    };
    auto& table = gdi::GdiHandleTable::instance();
    auto smallIcon = table.get<gdi::Icon>(small, gdi::ObjectKind::Icon);
    auto bigIcon = table.get<gdi::Icon>(big, gdi::ObjectKind::Icon);
    // The big icon falls back to the small one. With neither icon, the vector stays empty.
    if (!bigIcon)
        bigIcon = smallIcon;
    if (!bigIcon)
        return images;
    // The 16-pixel image is the small icon when it is exactly 16 wide, otherwise a scaled copy of
    // the big one. The 32 and 48 images always come from the big icon. For a lone 32x32 icon, this
    // gives a scaled 16, the icon as is, and a scaled 48.
    add(smallIcon && smallIcon->width() == 16 ? smallIcon->pixels() : bigIcon->pixelsAt(16, 16));
    for (int size : {32, 48})
        add(bigIcon->width() == size ? bigIcon->pixels() : bigIcon->pixelsAt(size, size));
    return images;
}

} // namespace

// Holds the Xlib connection and per-window state. windows maps HWND to its X side, and byXid maps
// back so that events can find their HWND.
struct X11Display::Impl {
    // One top-level X window. Its XImage and surface share one block of pixels, either shared
    // memory or the surface's own buffer.
    struct Top {
        ::Window xid = 0;
        std::shared_ptr<gdi::Surface> surface;
        XImage* image = nullptr;
        XShmSegmentInfo shm {};
        bool usesShm = false;
        RECT rect {};
        bool mapped = false;
        bool popup = false;     // override-redirect: no window manager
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
    X11Atoms atoms;
    std::unique_ptr<X11WindowManager> manager;
    std::unique_ptr<X11Keyboard> keyboard;
    std::unique_ptr<X11Selections> selections;
    std::unique_ptr<X11DragDrop> dragDrop;
    std::map<HWND, Top> windows;
    std::map<::Window, HWND> byXid;
    ::Cursor cursor = 0;
    std::map<unsigned, ::Cursor> fontCursors;
    Time lastTime = CurrentTime; // of the last user input, for requests that want one
    bool haveTime = false;
    // firstTime and tickBase anchor X server timestamps to GetTickCount at the first input event.
    Time firstTime = 0;
    DWORD tickBase = 0;
    bool focusLeft = false; // a FocusOut waits for its FocusIn
    // True only while onFocusIn calls SetActiveWindow, so activate does not send the window
    // manager a request for focus that just arrived from it.
    bool followingFocus = false;

    // Images and cursors are freed while the connection is still open, before XCloseDisplay.
    ~Impl()
    {
        for (auto& [handle, top] : windows)
            releaseImage(top);
        for (auto& [shape, c] : fontCursors)
            XFreeCursor(display, c);
        keyboard.reset();
        dragDrop.reset();
        selections.reset();
        if (gc)
            XFreeGC(display, gc);
        XCloseDisplay(display);
    }

    // Converts an X timestamp to a tick. For example, if the first event had time 1000 and
    // GetTickCount then returned 50000, an event at 1250 gives 50250. The timestamp is also
    // remembered in lastTime for selection and activation requests.
    DWORD tick(Time time)
    {
        lastTime = time;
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
        // The server is told to detach, and XSync waits for that, before the segment is unmapped
        // locally. The data pointer is nulled so XDestroyImage does not free memory it did not
        // allocate.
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

    // Creates an image without data and sizes the segment as bytes_per_line*height. For example,
    // 400 bytes per line and 50 rows give 20000 bytes. It returns false on any failure so the
    // caller can fall back to a plain image.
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
        // The first XSync flushes earlier errors to reportError, so only the attach's own error
        // can set the flag. The second XSync waits for the attach's reply or error.
        g_attachFailed = false;
        XSync(display, False);
        XSetErrorHandler(trapAttachError);
        XShmAttach(display, &top.shm);
        XSync(display, False);
        XSetErrorHandler(reportError);
        // Marked for removal now, so a crash leaves no segment behind.
        shmctl(top.shm.shmid, IPC_RMID, nullptr);
        // A failed attach turns shared memory off for the whole display, so later surfaces go
        // straight to plain images.
        if (g_attachFailed) {
            top.image->data = nullptr;
            XDestroyImage(top.image);
            shmdt(top.shm.shmaddr);
            top.image = nullptr;
            shm = false;
            return false;
        }
        top.usesShm = true;
        // The surface wraps the shared pixels with a stride of bytes_per_line/4, as each pixel is
        // 32 bits.
        top.surface = std::make_shared<gdi::Surface>(
            gdi::Surface::wrap(reinterpret_cast<std::uint32_t*>(top.image->data), width, height,
                               top.image->bytes_per_line / 4));
        return true;
    }

    // The surface owns the pixels and the image only points at them, with 32-bit padding and
    // stride*4 bytes per line. releaseImage therefore nulls the image's data before destroying it.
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
        // The X window is created once, at 1x1 at the origin; showWindow gives it its real place
        // and size. With a None background, the server does not clear exposed areas before
        // onExpose copies the image in.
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
        // byXid is filled here, so events for the new window reach handle.
        byXid[top.xid] = handle;
        manager->describe(top.xid);
        dragDrop->windowCreated(top.xid);
        // When the keyboard wants extra event bits for this window, input is selected again with
        // the union of both masks.
        if (const long wanted = keyboard->windowCreated(top.xid))
            XSelectInput(display, top.xid, attributes.event_mask | wanted);
        return top.xid;
    }

    ::Window xidOf(HWND handle)
    {
        // Unlike windows[...], this lookup creates no entry, and it gives 0 for an unknown window.
        auto it = windows.find(handle);
        return it == windows.end() ? 0 : it->second.xid;
    }

    ::Cursor fontCursor(unsigned shape)
    {
        // Each cursor shape is created once and cached. The destructor frees the cache.
        auto& c = fontCursors[shape];
        if (!c)
            c = XCreateFontCursor(display, shape);
        return c;
    }

    void handle(XEvent& event);
    void onExpose(Top& top, const XExposeEvent& e);
    void onMotion(const XMotionEvent& e);
    void onLeave(const XCrossingEvent& e);
    void onButton(XButtonEvent& b, bool down);
    void onKey(XEvent& event);
    void onClientMessage(HWND window, XEvent& event);
    void onConfigure(HWND window, Top& top, const XConfigureEvent& c);
    void onMap(HWND window);
    void onUnmap(HWND window, Top& top);
    void onFocusIn(HWND window, Top& top, const XFocusChangeEvent& f);
    void onFocusOut(Top& top, const XFocusChangeEvent& f);
    void settleFocus();
};

// Only a 24-bit TrueColor visual with red, green and blue masks matching the surface layout is
// accepted; otherwise null is returned. Atoms are interned before the helpers that receive them
// are built, and drag and drop is built after the selections it uses.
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
        return nullptr;
    }
    impl->visual = found->visual;
    impl->depth = found->depth;
    XFree(found);
    impl->gc = XCreateGC(display, impl->root, 0, nullptr);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    // When shared memory is available, the completion event type is the extension's event base
    // plus ShmCompletion. handle compares against this at run time.
    impl->shm = XShmQueryVersion(display, &major, &minor, &pixmaps) == True;
    if (impl->shm)
        impl->shmCompletion = XShmGetEventBase(display) + ShmCompletion;
    impl->atoms.intern(display);
    impl->manager = std::make_unique<X11WindowManager>(display, impl->root, impl->atoms);
    impl->keyboard = std::make_unique<X11Keyboard>(display);
    impl->selections = std::make_unique<X11Selections>(display, impl->root, impl->atoms);
    impl->dragDrop = std::make_unique<X11DragDrop>(display, impl->atoms, *impl->selections);
    // The default arrow is set before any window exists, because ensureWindow hands impl->cursor
    // to each new window.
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

// Lists RandR monitors with the primary one first. For example, if the second of two monitors is
// primary, the list becomes [second, first]. Without RandR, or with no monitors reported, the base
// DisplayDriver list is used.
std::vector<RECT> X11Display::monitors() const
{
    std::vector<RECT> list;
    int count = 0;
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(impl_->display, &eventBase, &errorBase)) {
        if (XRRMonitorInfo* found = XRRGetMonitors(impl_->display, impl_->root, True, &count)) {
            for (int i = 0; i < count; ++i) {
                const RECT r {found[i].x, found[i].y, found[i].x + found[i].width, found[i].y + found[i].height};
                if (found[i].primary)
                    list.insert(list.begin(), r);
                else
                    list.push_back(r);
            }
            XRRFreeMonitors(found);
        }
    }
    return list.empty() ? DisplayDriver::monitors() : list;
}

bool X11Display::usesSharedMemory() const
{
    return impl_->shm;
}

// Each call replaces the window's image. The size is clamped to at least 1x1, and shared memory is
// tried before a plain image.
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

// Override-redirect is set on every show, because the style can change between shows. For a framed
// window, the owner's X window is created if needed so the manager can be told about it. The third
// argument to setOwner is true when the owner is disabled.
void X11Display::showWindow(HWND window, const RECT& rect, DWORD style, DWORD)
{
    auto& top = impl_->windows[window];
    const ::Window xid = impl_->ensureWindow(window, top);
    // Frameless popups (menus, drop-downs, tips) are placed by us alone.
    top.popup = isPopup(style);
    XSetWindowAttributes attributes {};
    attributes.override_redirect = top.popup ? True : False;
    XChangeWindowAttributes(impl_->display, xid, CWOverrideRedirect, &attributes);
    if (!top.popup) {
        // The window manager reads what the window is when it maps it.
        const HWND owner = GetWindow(window, GW_OWNER);
        ::Window ownerXid = 0;
        if (owner) {
            auto& ownerTop = impl_->windows[owner];
            ownerXid = impl_->ensureWindow(owner, ownerTop);
        }
        impl_->manager->setOwner(xid, ownerXid, owner && !IsWindowEnabled(owner));
    }
    // USPosition and USSize ask the window manager to keep the given place and size. Width and
    // height are clamped to 1, as X windows cannot be zero-sized.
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

// Iconifying needs a running window manager; otherwise the window is simply unmapped. mapped is
// cleared either way, so onUnmap ignores the UnmapNotify that follows.
void X11Display::hideWindow(HWND window, bool minimized)
{
    auto it = impl_->windows.find(window);
    if (it == impl_->windows.end() || !it->second.xid)
        return;
    if (minimized && impl_->manager->running())
        XIconifyWindow(impl_->display, it->second.xid, impl_->screen);
    else
        XUnmapWindow(impl_->display, it->second.xid);
    it->second.mapped = false;
    XFlush(impl_->display);
}

// An unchanged rectangle sends nothing. top.rect is updated first, so the ConfigureNotify that
// follows equals it and onConfigure leaves the window alone.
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

// Only mapped windows take part. The flag tells the manager whether a window is managed, meaning
// it is not a popup.
void X11Display::restack(const std::vector<HWND>& order)
{
    std::vector<X11WindowManager::Stacked> stacked;
    for (HWND handle : order)
        if (auto it = impl_->windows.find(handle); it != impl_->windows.end() && it->second.mapped)
            stacked.push_back({it->second.xid, !it->second.popup});
    impl_->manager->restack(stacked);
}

// Sets both WM_NAME through XStoreName and the UTF-8 _NET_WM_NAME property.
void X11Display::setTitle(HWND window, const std::string& title)
{
    auto& top = impl_->windows[window];
    const ::Window xid = impl_->ensureWindow(window, top);
    XStoreName(impl_->display, xid, title.c_str());
    XChangeProperty(impl_->display, xid, impl_->atoms.netWmName, impl_->atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

void X11Display::setIcons(HWND window, HICON big, HICON small)
{
    auto& top = impl_->windows[window];
    impl_->manager->setIcon(impl_->ensureWindow(window, top), iconImages(big, small));
    XFlush(impl_->display);
}

// xidOf is used, so marking urgency never creates an X window.
void X11Display::setUrgent(HWND window, bool urgent)
{
    if (const ::Window xid = impl_->xidOf(window)) {
        impl_->manager->setUrgent(xid, urgent);
        XFlush(impl_->display);
    }
}

// Nothing is done while following a FocusIn, or for an unknown, unmapped or popup window. With a
// running window manager, a _NET_ACTIVE_WINDOW request carries the last input time; without one,
// focus is set directly.
void X11Display::activate(HWND window)
{
    auto it = impl_->windows.find(window);
    if (impl_->followingFocus || it == impl_->windows.end() || !it->second.mapped || it->second.popup)
        return;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(impl_->display, &focus, &revert);
    if (focus == it->second.xid)
        return;
    // Only while the keyboard is ours: activation inside the program must
    // not take it from another program.
    if (!impl_->byXid.count(focus))
        return;
    if (impl_->manager->running())
        impl_->manager->requestActive(it->second.xid, impl_->lastTime);
    else
        XSetInputFocus(impl_->display, it->second.xid, RevertToParent, CurrentTime);
    XFlush(impl_->display);
}

// The image is released before its window is destroyed. Removing the byXid entry makes handle
// ignore late events for that X window.
void X11Display::destroyWindow(HWND window)
{
    auto it = impl_->windows.find(window);
    if (it == impl_->windows.end())
        return;
    impl_->releaseImage(it->second);
    if (it->second.xid) {
        impl_->keyboard->windowDestroyed(it->second.xid);
        impl_->manager->forget(it->second.xid);
        impl_->byXid.erase(it->second.xid);
        XDestroyWindow(impl_->display, it->second.xid);
    }
    impl_->windows.erase(it);
    XFlush(impl_->display);
}

// The dirty rectangle is clipped to the surface. For example, {-5,10,900,20} on an 800-pixel-wide
// surface copies x 0..800 and y 10..20. A shared-memory put asks for a completion event, counted
// in pendingPuts until handle or beforeDrawing sees it.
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

// Matches a completion event by type and window alone.
Bool isCompletionOf(Display*, XEvent* event, XPointer argument)
{
    const auto* wanted = reinterpret_cast<const CompletionOf*>(argument);
    return event->type == wanted->type && event->xany.window == wanted->window ? True : False;
}

} // namespace

// Blocks until every outstanding shared-memory put for this window has completed. XCheckIfEvent
// removes only matching events. After 250 ms the count is reset to zero and drawing goes ahead.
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
        // Waits up to 5 ms for data on the connection; the next XCheckIfEvent then reads whatever
        // arrived.
        pollfd fd {ConnectionNumber(impl_->display), POLLIN, 0};
        ::poll(&fd, 1, 5);
    }
}

// XSync waits for the server to process every request sent so far.
void X11Display::flush()
{
    XSync(impl_->display, False);
}

// Recognises the system cursors by comparing the handle against LoadCursorA(nullptr, name) for
// each shape. Null or unmatched cursors become the left pointer. The choice is applied to every
// existing X window and kept for windows created later.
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

// The time of the last user input is the timestamp for taking ownership.
void X11Display::setSelectionText(Selection which, const std::string& text)
{
    impl_->selections->own(which, text, impl_->lastTime);
}

std::string X11Display::selectionText(Selection which)
{
    return impl_->selections->text(which, impl_->lastTime);
}

// With a None source window, the pointer moves to absolute root coordinates.
void X11Display::warpPointer(POINT screen)
{
    XWarpPointer(impl_->display, None, impl_->root, 0, 0, 0, 0, screen.x, screen.y);
    XFlush(impl_->display);
}

bool X11Display::pointerPosition(POINT& screen) const
{
    ::Window rootReturn = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(impl_->display, impl_->root, &rootReturn, &child, &x, &y, &wx, &wy, &mask))
        return false;
    screen = POINT {x, y};
    return true;
}

void X11Display::beep()
{
    XBell(impl_->display, 0);
    XFlush(impl_->display);
}

// The caller can poll this descriptor and then call processEvents to drain the queue.
int X11Display::eventDescriptor() const
{
    return ConnectionNumber(impl_->display);
}

// The keyboard sees each event first and may consume it. settleFocus runs only after the whole
// batch, so a FocusOut followed by its FocusIn within the batch does not deactivate anything.
void X11Display::processEvents()
{
    while (XPending(impl_->display)) {
        XEvent event;
        XNextEvent(impl_->display, &event);
        if (impl_->keyboard->filter(event))
            continue;
        impl_->handle(event);
    }
    impl_->settleFocus();
}

void X11Display::Impl::handle(XEvent& event)
{
    // Events for the selection window go to the selections before the window lookup, as that
    // window is not in byXid.
    if (event.xany.window == selections->window()) {
        selections->handle(event);
        return;
    }
    auto found = byXid.find(event.xany.window);
    if (found == byXid.end())
        return;
    const HWND window = found->second;
    auto& top = windows[window];
    // shmCompletion is only known at run time, so it is tested before the switch. The count stops
    // at zero because beforeDrawing may already have reset it.
    if (event.type == shmCompletion) {
        top.pendingPuts = std::max(0, top.pendingPuts - 1);
        return;
    }
    switch (event.type) {
    case Expose: onExpose(top, event.xexpose); break;
    case MotionNotify: onMotion(event.xmotion); break;
    case LeaveNotify: onLeave(event.xcrossing); break;
    case ButtonPress: onButton(event.xbutton, true); break;
    case ButtonRelease: onButton(event.xbutton, false); break;
    case KeyPress:
    case KeyRelease: onKey(event); break;
    case ClientMessage: onClientMessage(window, event); break;
    case ConfigureNotify: onConfigure(window, top, event.xconfigure); break;
    case MapNotify: onMap(window); break;
    case UnmapNotify: onUnmap(window, top); break;
    case FocusIn: onFocusIn(window, top, event.xfocus); break;
    case FocusOut: onFocusOut(top, event.xfocus); break;
    default: break;
    }
}

void X11Display::Impl::onExpose(Top& top, const XExposeEvent& e)
{
    if (!top.image || !top.mapped)
        return;
    // Exposed areas are refilled from the image. The shared-memory put asks for no completion
    // event here, so pendingPuts is left alone.
    if (top.usesShm)
        XShmPutImage(display, top.xid, gc, top.image, e.x, e.y, e.x, e.y, static_cast<unsigned>(e.width),
                     static_cast<unsigned>(e.height), False);
    else
        XPutImage(display, top.xid, gc, top.image, e.x, e.y, e.x, e.y, static_cast<unsigned>(e.width),
                  static_cast<unsigned>(e.height));
}

void X11Display::Impl::onMotion(const XMotionEvent& e)
{
    InputRouter::instance().injectMouseMove(POINT {e.x_root, e.y_root}, tick(e.time));
}

void X11Display::Impl::onLeave(const XCrossingEvent& e)
{
    // Leaving is reported as a move to the leave position, so the router sees where the pointer
    // left.
    InputRouter::instance().injectMouseMove(POINT {e.x_root, e.y_root}, tick(e.time));
}

void X11Display::Impl::onButton(XButtonEvent& b, bool down)
{
    auto& router = InputRouter::instance();
    const DWORD time = tick(b.time);
    router.injectMouseMove(POINT {b.x_root, b.y_root}, time);
    // Buttons 4 and 5 are the wheel. Only the press gives a notch of WHEEL_DELTA, positive for
    // button 4, and the release is ignored.
    if (b.button == Button4 || b.button == Button5) {
        if (down)
            router.injectWheel(b.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, time);
        return;
    }
    // Every button other than 1 and 3, including 2 and side buttons such as 8, is reported as
    // Middle.
    const auto button = b.button == Button1   ? InputRouter::Button::Left
                        : b.button == Button3 ? InputRouter::Button::Right
                                              : InputRouter::Button::Middle;
    router.injectButton(button, down, time);
}

void X11Display::Impl::onKey(XEvent& event)
{
    // Keys that translate to virtual key 0 are dropped.
    auto key = keyboard->translate(event);
    if (key.virtualKey)
        InputRouter::instance().injectKey(key.virtualKey, event.type == KeyPress, tick(event.xkey.time),
                                          std::move(key.text));
}

void X11Display::Impl::onClientMessage(HWND window, XEvent& event)
{
    // Pings and drag-and-drop messages are taken first. Of the rest, only WM_DELETE_WINDOW through
    // WM_PROTOCOLS is acted on.
    if (manager->answerPing(event) || dragDrop->handle(window, event.xclient.window, event))
        return;
    if (event.xclient.message_type != atoms.wmProtocols || static_cast<Atom>(event.xclient.data.l[0]) != atoms.wmDelete)
        return;
    // A window disabled by its modal dialog (or a running batch) does not
    // close: the user is shown what holds it instead, as a click would.
    if (!IsWindowEnabled(window)) {
        MessageBeep(MB_OK);
        if (const HWND popup = GetWindow(window, GW_ENABLEDPOPUP))
            SetActiveWindow(popup);
        return;
    }
    // The close goes through WM_SYSCOMMAND, so the program's own handling of SC_CLOSE decides.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void X11Display::Impl::onConfigure(HWND window, Top& top, const XConfigureEvent& c)
{
    // Someone else (a window manager) placed or sized the window: our
    // rectangle follows, or input would land in the wrong places.
    int x = c.x, y = c.y;
    // A real ConfigureNotify gives coordinates relative to the parent, which may be a manager's
    // frame, so the origin is translated to root coordinates. A synthetic one from the manager
    // already carries root coordinates.
    if (!c.send_event) {
        ::Window child = 0;
        XTranslateCoordinates(display, top.xid, root, 0, 0, &x, &y, &child);
    }
    const RECT now {x, y, x + c.width, y + c.height};
    const RECT& was = top.rect;
    if (now.left != was.left || now.top != was.top || now.right != was.right || now.bottom != was.bottom) {
        top.rect = now;
        // Only a changed rectangle is passed on. top.rect is updated first, so if SetWindowPos
        // leads back to moveWindow, the equal rectangle makes it send nothing.
        SetWindowPos(window, nullptr, now.left, now.top, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void X11Display::Impl::onMap(HWND window)
{
    // The window manager brought a minimised window back.
    if (IsIconic(window))
        PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void X11Display::Impl::onUnmap(HWND window, Top& top)
{
    // Unmapped by someone else while we show it: the window manager minimised it.
    if (top.mapped && !IsIconic(window)) {
        top.mapped = false;
        PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
}

void X11Display::Impl::onFocusIn(HWND window, Top& top, const XFocusChangeEvent& f)
{
    // Focus changes caused by grabs and ungrabs are ignored.
    if (f.mode != NotifyNormal && f.mode != NotifyWhileGrabbed)
        return;
    focusLeft = false;
    keyboard->focusIn(top.xid);
    // The window manager gave the window the keyboard: it becomes active,
    // or, while a modal dialog holds it, the dialog does.
    HWND target = window;
    // A disabled window hands activation to its enabled popup. If there is none, target is null
    // and nothing is activated.
    if (!IsWindowEnabled(window))
        target = GetWindow(window, GW_ENABLEDPOPUP);
    if (target && GetActiveWindow() != target) {
        // Following the window manager, not asking it: a request for a
        // window whose FocusIn is already stale would start a tug of war.
        followingFocus = true;
        SetActiveWindow(target);
        followingFocus = false;
    }
}

void X11Display::Impl::onFocusOut(Top& top, const XFocusChangeEvent& f)
{
    // NotifyInferior means focus moved into a child of this window, which is not a loss of focus.
    if ((f.mode != NotifyNormal && f.mode != NotifyWhileGrabbed) || f.detail == NotifyInferior)
        return;
    keyboard->focusOut(top.xid);
    // Whether the keyboard went to another program shows only once its
    // FocusIn has (or has not) come.
    focusLeft = true;
}

// Runs after each batch of events. If the keyboard is now outside all of our X windows, the active
// window is cleared. If one of ours has it, nothing changes.
void X11Display::Impl::settleFocus()
{
    if (!focusLeft)
        return;
    focusLeft = false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (byXid.count(focus))
        return;
    // Another program has the keyboard: our caption turns inactive.
    if (GetActiveWindow())
        SetActiveWindow(nullptr);
}

} // namespace lumo::display
