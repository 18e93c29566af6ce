/*
 * Keeps one desktop per process over a display driver, chosen from the environment or given to
 * open. As the window table's observer, it keeps per-window state in each window's displayData:
 * the update region, the erase, frame and internal flags, and, for top-level windows, a surface
 * and whether the driver shows it. Invalidation only records areas. Queues later pull WM_PAINT
 * through paintSource, or updateNow sends it at once. Device contexts get a surface, an origin and
 * a clipped visible region from targetFor, and releasing one presents the window's pixels through
 * the driver.
 */
#include "platform/display/Desktop.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/NonClient.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/GdiExtensions.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/InputRouter.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowGeometry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace lumo::display {

namespace {

// Held by instance, ifOpen and open, so that only one Desktop is ever created and stored in the
// slot.
std::mutex& openMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The one desktop of the process; never destroyed, since windows of any
// thread may reach it until exit.
Desktop*& desktopSlot()
{
    static Desktop* desktop = nullptr;
    return desktop;
}

// Builds a rectangle from a corner and a size; origin (10,20) with 30x40 gives {10,20,40,60}.
RECT sized(POINT origin, LONG width, LONG height)
{
    return {origin.x, origin.y, origin.x + width, origin.y + height};
}

POINT minus(POINT a, POINT b)
{
    return {a.x - b.x, a.y - b.y};
}

} // namespace

std::unique_ptr<DisplayDriver> Desktop::driverFromEnvironment()
{
    // The headless driver is used when LUMO_DISPLAY is "headless" or DISPLAY is unset or empty; if
    // the X display fails to open, the headless driver is used as well.
    const char* choice = std::getenv("LUMO_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const bool headless = (choice && std::strcmp(choice, "headless") == 0) || !x11 || !*x11;
    if (!headless) {
        if (auto driver = X11Display::open(x11))
            return driver;
        std::fprintf(stderr, "lumo: cannot open X display \"%s\"; drawing headless\n", x11);
    }
    return std::make_unique<HeadlessDisplay>();
}

Desktop& Desktop::instance()
{
    // The desktop is built under the lock, so the first caller of any thread constructs it and
    // becomes its display thread.
    std::lock_guard lock(openMutex());
    if (!desktopSlot())
        desktopSlot() = new Desktop(driverFromEnvironment());
    return *desktopSlot();
}

Desktop* Desktop::ifOpen()
{
    std::lock_guard lock(openMutex());
    return desktopSlot();
}

bool Desktop::open(std::unique_ptr<DisplayDriver> driver)
{
    std::lock_guard lock(openMutex());
    // Fails when a desktop already exists or the driver is null; in both cases the given driver is
    // dropped.
    if (desktopSlot() || !driver)
        return false;
    desktopSlot() = new Desktop(std::move(driver));
    return true;
}

// Runs in a fixed order: the screen size is published, the constructing thread's queue becomes the
// input queue, the driver's descriptor is added to that queue's waits, the hooks are installed,
// and existing windows are adopted last.
Desktop::Desktop(std::unique_ptr<DisplayDriver> driver) : driver_(std::move(driver))
{
    const SIZE screen = driver_->screenSize();
    LumoSetScreenSize(screen.cx, screen.cy);
    auto queue = MessageQueue::current();
    displayThread_ = GetCurrentThreadId();
    InputRouter::instance().setInputQueue(queue);
    InputRouter::instance().setArrowCursor(LoadCursorA(nullptr, IDC_ARROW));
    // A negative descriptor means the driver has nothing to wait on, so no wait source is added.
    if (driver_->eventDescriptor() >= 0)
        queue->addWaitSource(driver_->eventDescriptor(), [this] { driver_->processEvents(); });
    setDefaultProcedureExtension(&NonClient::defaultProcedure);
    gdi::SetWindowSurfaceProvider(this);
    setWindowObserver(this);
    // Windows made before the display opened join it now.
    for (const auto& window : WindowTable::instance().all())
        adopt(*window);
}

// Created on first use and kept alive by the window's shared displayData; the cast relies on
// displayData holding only a WindowState.
WindowState& Desktop::state(Window& window)
{
    if (!window.displayData)
        window.displayData = std::make_shared<WindowState>();
    return *static_cast<WindowState*>(window.displayData.get());
}

void Desktop::adopt(Window& window)
{
    // Message-only windows and windows being destroyed never join the display.
    if (window.messageOnly || window.destroying)
        return;
    windowCreated(window);
    // The client rectangle is recomputed first so that the invalidation below covers the real
    // client bounds.
    WindowGeometry::recalcClient(window);
    if (!window.parent)
        syncTopLevel(window);
    invalidateAll(window);
}

void Desktop::windowCreated(Window& window)
{
    state(window);
    // The queue asks paintSource for WM_PAINT when it has nothing else to deliver.
    if (window.queue)
        window.queue->setPaintSource([this](HWND filter, MSG& msg) { return paintSource(filter, msg); });
}

void Desktop::windowDestroyed(Window& window)
{
    // Only top-level, non-message-only windows own a driver window and a surface.
    if (!window.parent && !window.messageOnly) {
        driver_->destroyWindow(window.handle);
        state(window).surface.reset();
    }
}

void Desktop::syncTopLevel(Window& window)
{
    if (window.messageOnly)
        return;
    auto& s = state(window);
    const bool showing = WindowGeometry::isShowing(window);
    const LONG width = window.rect.right - window.rect.left, height = window.rect.bottom - window.rect.top;
    if (showing) {
        bool repaint = false;
        // A new surface is made whenever the size differs; sizes are clamped to at least 1, so a
        // 0x50 window gets a 1x50 surface.
        if (!s.surface || s.surface->width() != width || s.surface->height() != height) {
            s.surface = driver_->createSurface(window.handle, SIZE {std::max<LONG>(width, 1), std::max<LONG>(height, 1)});
            repaint = true;
        }
        // The first time a window shows, the driver gets its title and style; after that a sync
        // only moves it.
        if (!s.mapped) {
            // The title came with creation, before any WM_SETTEXT.
            driver_->setTitle(window.handle, window.text);
            driver_->showWindow(window.handle, window.rect, window.style, window.exStyle);
            s.mapped = true;
            repaint = true;
        } else {
            driver_->moveWindow(window.handle, window.rect);
        }
        // A fresh surface or a newly mapped window has no valid pixels, so the whole window is
        // marked for painting.
        if (repaint)
            invalidateAll(window);
    } else if (s.mapped) {
        driver_->hideWindow(window.handle, (window.style & WS_MINIMIZE) != 0);
        s.mapped = false;
    }
    // The driver receives the whole z-order on every sync, not just this window's place in it.
    driver_->restack(WindowTable::instance().zOrder());
}

void Desktop::windowChanged(Window& window, const RECT& oldRect, bool wasVisible)
{
    // A top-level window only needs its driver window synced; a child instead repaints the part of
    // its parent it used to cover.
    if (!window.parent) {
        syncTopLevel(window);
        return;
    }
    auto parent = WindowTable::instance().find(window.parent);
    if (!parent)
        return;
    // What the child covered before shows the parent (and its other children) again.
    if (wasVisible) {
        // oldRect, like a child's rect, is in the parent's client coordinates, which is the space
        // invalidate clips against.
        gdi::Region uncovered(oldRect);
        invalidate(*parent, &uncovered, true, true, false);
    }
    if (window.style & WS_VISIBLE)
        invalidateAll(window);
}

void Desktop::windowTextChanged(Window& window)
{
    // Both WS_CAPTION bits must be set; the frame is marked for repainting and the owning queue is
    // woken so that it is picked up.
    if ((window.style & WS_CAPTION) == WS_CAPTION) {
        state(window).frame = true;
        if (window.queue)
            window.queue->wake();
    }
    if (!window.parent && !window.messageOnly)
        driver_->setTitle(window.handle, window.text);
}

void Desktop::cursorChanged(HCURSOR cursor)
{
    driver_->setCursor(cursor);
}

void Desktop::cursorMoved(POINT screen)
{
    driver_->warpPointer(screen);
}

void Desktop::beep(UINT)
{
    driver_->beep();
}

// The area is clipped to the client bounds, starting at 0,0. For a client {4,24,204,124}, any area
// is cut to {0,0,200,100}. Erase is only requested when something remains.
void Desktop::invalidate(Window& window, const gdi::Region* area, bool erase, bool children, bool frame)
{
    auto& s = state(window);
    const RECT bounds {0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
    gdi::Region part = area ? *area : gdi::Region(bounds);
    part.intersect(bounds);
    if (!part.isEmpty()) {
        s.update.unite(part);
        s.erase = s.erase || erase;
    }
    // The frame flag is set only when there is a nonclient part, that is, when the client does not
    // fill the whole window rectangle.
    if (frame && (window.client.left || window.client.top || window.client.right != window.rect.right - window.rect.left ||
                  window.client.bottom != window.rect.bottom - window.rect.top))
        s.frame = true;
    if (children) {
        // Iterates a copy of the child list.
        const auto handles = window.children;
        for (HWND handle : handles) {
            auto child = WindowTable::instance().find(handle);
            if (!child || !(child->style & WS_VISIBLE))
                continue;
            gdi::Region inChild = part;
            inChild.intersect(child->rect);
            if (inChild.isEmpty())
                continue;
            // Moves the part from parent client coordinates into the child's client coordinates.
            // With a child rect left of 50 and client.left of 2, parent x 60 becomes x 8.
            inChild.offset(-child->rect.left - child->client.left, -child->rect.top - child->client.top);
            invalidate(*child, &inChild, erase, true, true);
        }
    }
    // Only a window's own thread pulls its paint, so a queue on another thread is woken to notice
    // the new area.
    if (window.queue && window.threadId != GetCurrentThreadId())
        window.queue->wake();
}

void Desktop::invalidateAll(Window& window)
{
    invalidate(window, nullptr, true, true, true);
}

void Desktop::validate(Window& window, const gdi::Region* area)
{
    auto& s = state(window);
    // Subtracting an area keeps the internal-paint flag; validating everything clears it too.
    // Erase stays pending while any update area remains.
    if (area) {
        s.update.subtract(*area);
    } else {
        s.update = gdi::Region();
        s.internal = false;
    }
    if (s.update.isEmpty())
        s.erase = false;
}

bool Desktop::paintSource(HWND filter, MSG& msg)
{
    const DWORD me = GetCurrentThreadId();
    // Events the display library already read off the connection would not
    // wake a wait on its descriptor; they are taken in whenever the queue
    // runs dry.
    if (me == displayThread_)
        driver_->processEvents();
    // A filter of -1 takes no paint messages from here, although driver events were still
    // processed.
    if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
        return false;
    // Only windows of the calling thread are searched, top-level windows in zOrder's order, which
    // composeScreen treats as top first.
    for (HWND handle : WindowTable::instance().zOrder()) {
        auto window = WindowTable::instance().find(handle);
        if (window && window->threadId == me && findPaint(*window, filter, msg))
            return true;
    }
    return false;
}

bool Desktop::findPaint(Window& window, HWND filter, MSG& msg)
{
    // Hidden, minimized or dying windows and their whole subtree yield nothing.
    if (window.destroying || !(window.style & WS_VISIBLE) || (window.style & WS_MINIMIZE))
        return false;
    const bool eligible = !filter || window.handle == filter || isDescendant(filter, window.handle);
    auto& s = state(window);
    // The frame is painted synchronously, before any WM_PAINT is returned for the same window.
    if (eligible && s.frame) {
        s.frame = false;
        window.call(WM_NCPAINT, 1, 0);
    }
    // Parents paint before their children, so children end up on top.
    if (eligible && (!s.update.isEmpty() || s.internal)) {
        // The message is returned with the current tick count and cursor position; the update area
        // stays set until validated.
        msg = MSG {window.handle, WM_PAINT, 0, 0, GetTickCount(), InputRouter::instance().cursorPos()};
        return true;
    }
    // Children are tried in reverse list order, and they are searched even when this window itself
    // was not eligible.
    const auto children = window.children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto child = WindowTable::instance().find(*it); child && findPaint(*child, filter, msg))
            return true;
    return false;
}

void Desktop::updateNow(Window& window, bool children)
{
    // Uses the same order as findPaint: frame first, then the client, then the children from the
    // end of the list. A window that is not showing skips its whole subtree.
    if (!WindowGeometry::isShowing(window))
        return;
    auto& s = state(window);
    if (s.frame) {
        s.frame = false;
        window.call(WM_NCPAINT, 1, 0);
    }
    if (!s.update.isEmpty() || s.internal)
        SendMessageA(window.handle, WM_PAINT, 0, 0);
    if (!children)
        return;
    const auto handles = window.children;
    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        if (auto child = WindowTable::instance().find(*it))
            updateNow(*child, true);
}

std::shared_ptr<gdi::Surface> Desktop::surfaceOf(Window& window, POINT& offset)
{
    auto self = WindowTable::instance().find(window.handle);
    auto root = WindowGeometry::root(self);
    if (!root)
        return nullptr;
    // The offset is this window's origin relative to the root's origin, which is where the window
    // lies on the root's surface.
    offset = minus(WindowGeometry::windowOrigin(window), WindowGeometry::windowOrigin(*root));
    return state(*root).surface;
}

gdi::Region Desktop::visibleRegion(Window& window, bool wholeWindow, POINT offset)
{
    if (!WindowGeometry::isShowing(window))
        return gdi::Region();
    const LONG width = window.rect.right - window.rect.left, height = window.rect.bottom - window.rect.top;
    // rootOrigin is the root's origin in windowOrigin's coordinates. A window at (110,60) with an
    // offset of (10,30) gives (100,30), and onSurface maps any window into surface coordinates
    // with it.
    const POINT rootOrigin {WindowGeometry::windowOrigin(window).x - offset.x, WindowGeometry::windowOrigin(window).y - offset.y};
    gdi::Region visible(wholeWindow ? sized(offset, width, height)
                                    : sized({offset.x + window.client.left, offset.y + window.client.top},
                                            window.client.right - window.client.left,
                                            window.client.bottom - window.client.top));
    auto onSurface = [&](const Window& w) {
        return sized(minus(WindowGeometry::windowOrigin(w), rootOrigin), w.rect.right - w.rect.left,
                     w.rect.bottom - w.rect.top);
    };
    // Nothing draws outside its ancestors' client areas.
    for (auto a = window.parent ? WindowTable::instance().find(window.parent) : nullptr; a;
         a = a->parent ? WindowTable::instance().find(a->parent) : nullptr)
        visible.intersect(sized(minus(WindowGeometry::clientOrigin(*a), rootOrigin), a->client.right - a->client.left,
                                a->client.bottom - a->client.top));
    if ((window.style & WS_CLIPSIBLINGS) && window.parent) {
        if (auto parent = WindowTable::instance().find(window.parent)) {
            // Only siblings listed before this window in the parent's list are cut out; the walk
            // stops at the window itself.
            for (HWND sibling : parent->children) {
                if (sibling == window.handle)
                    break;
                if (auto s = WindowTable::instance().find(sibling); s && (s->style & WS_VISIBLE))
                    visible.subtract(onSurface(*s));
            }
        }
    }
    if (window.style & WS_CLIPCHILDREN)
        for (HWND handle : window.children)
            if (auto c = WindowTable::instance().find(handle); c && (c->style & WS_VISIBLE))
                visible.subtract(onSurface(*c));
    return visible;
}

bool Desktop::targetFor(HWND handle, bool wholeWindow, gdi::DeviceContextTarget& target)
{
    if (!handle) {
        // A null handle draws on a fresh composite of the whole screen; screen_ keeps that copy
        // alive after this call, and each call rebuilds it.
        screen_ = std::make_shared<gdi::Surface>(composeScreen());
        target.surface = screen_;
        target.origin = POINT {0, 0};
        target.visible = gdi::Region(screen_->bounds());
        target.window = nullptr;
        return true;
    }
    auto window = WindowTable::instance().find(handle);
    if (!window || window->destroying || window->messageOnly)
        return false;
    POINT offset {0, 0};
    auto surface = surfaceOf(*window, offset);
    target.window = handle;
    if (!surface) {
        // Never shown yet: drawing goes nowhere, as on a hidden window.
        target.surface = std::make_shared<gdi::Surface>(1, 1);
        target.origin = POINT {0, 0};
        target.visible = gdi::Region();
        return true;
    }
    if (auto root = WindowGeometry::root(window))
        driver_->beforeDrawing(root->handle);
    target.surface = surface;
    // For the client area, the origin moves by the client offset; the whole window starts at the
    // window's own offset on the root surface.
    target.origin = wholeWindow ? offset : POINT {offset.x + window->client.left, offset.y + window->client.top};
    target.visible = visibleRegion(*window, wholeWindow, offset);
    return true;
}

void Desktop::released(HWND handle)
{
    // Releasing a device context pushes that window's rectangle of the root surface to the screen.
    if (auto window = WindowTable::instance().find(handle))
        presentWindow(*window);
}

void Desktop::presentWindow(Window& window)
{
    POINT offset {0, 0};
    auto self = WindowTable::instance().find(window.handle);
    auto root = WindowGeometry::root(self);
    // Nothing is presented until the root has been mapped and has a surface.
    if (!root || !state(*root).mapped || !surfaceOf(window, offset))
        return;
    driver_->present(root->handle,
                     sized(offset, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top));
}

gdi::Surface Desktop::composeScreen()
{
    const SIZE size = driver_->screenSize();
    gdi::Surface screen(size.cx, size.cy, gdi::pixelFromColor(gdi::SystemMetrics::color(COLOR_BACKGROUND)));
    const auto order = WindowTable::instance().zOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto window = WindowTable::instance().find(*it);
        if (!window || !WindowGeometry::isShowing(*window))
            continue;
        const auto& surface = state(*window).surface;
        if (!surface)
            continue;
        // Rows outside the screen are skipped and each row is clipped horizontally. For a window
        // at left -5 that is 20 pixels wide on a 100-pixel screen, x0 is 5 and x1 is 20, so 15
        // pixels land at screen columns 0 to 14.
        for (int y = 0; y < surface->height(); ++y) {
            const int sy = window->rect.top + y;
            if (sy < 0 || sy >= screen.height())
                continue;
            const int x0 = std::max<int>(0, -window->rect.left);
            const int x1 = std::min<int>(surface->width(), screen.width() - window->rect.left);
            if (x1 > x0)
                std::memcpy(screen.row(sy) + window->rect.left + x0, surface->row(y) + x0,
                            static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
        }
    }
    return screen;
}

} // namespace lumo::display

BOOL FlashWindow(HWND handle, BOOL invert)
{
    using namespace lumo;
    auto window = WindowTable::instance().find(handle);
    if (!window || window->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Attention always goes to the top-level window that holds the given one.
    while (window->parent)
        window = WindowTable::instance().find(window->parent);
    auto& s = display::Desktop::state(*window);
    const BOOL wasActive = GetActiveWindow() == window->handle;
    // The active window already has the user's eye.
    const bool urgent = invert && !wasActive;
    // The driver is only told when the urgent state actually changes; the return value tells
    // whether that window was active.
    if (s.urgent != urgent) {
        s.urgent = urgent;
        display::Desktop::instance().driver().setUrgent(window->handle, urgent);
    }
    return wasActive;
}
