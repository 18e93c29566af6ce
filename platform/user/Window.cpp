/*
 * Keeps this process's registry of windows and window classes behind one mutex, along with the
 * hooks that the display and menu layers plug in. WindowTable::insert builds each handle number
 * from the tag bit, the process id shifted left by SlotBits, and a slot taken round a ring. It
 * also records each top-level window in zOrder_, keeping topmost windows ahead of the rest; erase
 * undoes both. Classes are found by lower-cased name or by atom. The hook setters store pointers
 * in function-local statics that the matching getters read back, and ensureDisplay calls the
 * opener only while no observer is set.
 */
#include "platform/user/Window.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace lumo {

namespace {

// Bytes go to tolower as unsigned char, so bytes above 0x7F are never passed in as negative
// values. A null name gives an empty key. Class names are stored and looked up under this key,
// which makes them case-insensitive.
std::string lowerCase(const char* s)
{
    std::string out = s ? s : "";
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

DefaultProcedureExtension& extensionSlot()
{
    static DefaultProcedureExtension extension = nullptr;
    return extension;
}

WindowObserver*& observerSlot()
{
    static WindowObserver* observer = nullptr;
    return observer;
}

DisplayOpener& openerSlot()
{
    static DisplayOpener opener = nullptr;
    return opener;
}

} // namespace

LRESULT Window::call(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The procedure may destroy the window; whoever calls holds it alive.
    return proc ? proc(handle, message, wParam, lParam) : DefWindowProcA(handle, message, wParam, lParam);
}

WindowTable& WindowTable::instance()
{
    // Never destroyed: other threads may still look windows up at exit.
    static WindowTable* table = new WindowTable;
    return *table;
}

bool WindowTable::isOwnNumber(std::uint32_t number)
{
    return isWindowNumber(number) && processOfNumber(number) == static_cast<DWORD>(::getpid());
}

// Strips the tag bit, then shifts the slot off. For process 1234 and slot 5 the number is
// 0x80000000 | (1234 << 9) | 5 = 0x8009A405, and (0x0009A405 >> 9) gives 1234 back.
DWORD WindowTable::processOfNumber(std::uint32_t number)
{
    return (number & ~HandleTag) >> SlotBits;
}

std::shared_ptr<Window> WindowTable::find(HWND window) const
{
    const std::uint32_t number = HandleToWindowNumber(window);
    // A handle wider than 32 bits cannot have come from insert, so it is refused before the lock
    // is taken.
    if (reinterpret_cast<std::uintptr_t>(window) > 0xFFFFFFFFu)
        return nullptr;
    std::lock_guard lock(mutex_);
    auto it = windows_.find(number);
    return it == windows_.end() ? nullptr : it->second;
}

HWND WindowTable::insert(const std::shared_ptr<Window>& window)
{
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    std::lock_guard lock(mutex_);
    // Slots are handed out round the ring, so a handle is not reused soon
    // after its window is gone.
    for (std::uint32_t tries = 0; tries < SlotCount; ++tries) {
        const std::uint32_t slot = nextSlot_;
        // SlotCount is 511, so slot 510 is followed by 510 % 510 + 1 = 1. Slots therefore cycle
        // through 1..510; 0 and 511 are never handed out, and the 511 tries visit every usable
        // slot at least once.
        nextSlot_ = nextSlot_ % (SlotCount - 1) + 1;
        // A process id below 2^22 shifted by 9 fills bits 9 to 30, so it cannot collide with the
        // tag or the slot.
        const std::uint32_t number = HandleTag | (pid << SlotBits) | slot;
        if (windows_.count(number))
            continue;
        window->handle = WindowNumberToHandle(number);
        windows_[number] = window;
        // Only top-level windows that are not message-only enter zOrder_. Children are ordered in
        // their parent's children list instead.
        if (!window->parent && !window->messageOnly) {
            // New windows start at the top of their band.
            auto it = zOrder_.begin();
            // A topmost window goes to the very front. Any other window skips past the leading run
            // of topmost windows, landing at the top of the lower band.
            if (!(window->exStyle & WS_EX_TOPMOST))
                while (it != zOrder_.end() && isTopmost(*it))
                    ++it;
            zOrder_.insert(it, window->handle);
        }
        return window->handle;
    }
    return nullptr;
}

void WindowTable::erase(HWND window)
{
    std::lock_guard lock(mutex_);
    windows_.erase(HandleToWindowNumber(window));
    // Removes the handle from both the map and the z-order; a handle in neither is simply ignored.
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
}

bool WindowTable::isTopmost(HWND handle) const
{
    // Called with mutex_ held, so it uses windows_ directly rather than find. A handle missing
    // from the table counts as not topmost.
    auto it = windows_.find(HandleToWindowNumber(handle));
    return it != windows_.end() && (it->second->exStyle & WS_EX_TOPMOST);
}

std::vector<HWND> WindowTable::zOrder() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy, so callers can walk it without holding the lock.
    return zOrder_;
}

void WindowTable::raise(HWND window)
{
    std::lock_guard lock(mutex_);
    auto found = std::find(zOrder_.begin(), zOrder_.end(), window);
    if (found == zOrder_.end())
        return;
    zOrder_.erase(found);
    auto it = zOrder_.begin();
    if (!isTopmost(window))
        while (it != zOrder_.end() && isTopmost(*it))
            ++it;
    zOrder_.insert(it, window);
}

void WindowTable::lower(HWND window)
{
    std::lock_guard lock(mutex_);
    auto found = std::find(zOrder_.begin(), zOrder_.end(), window);
    if (found == zOrder_.end())
        return;
    zOrder_.erase(found);
    auto it = zOrder_.end();
    // A topmost window walks back from the end past the non-topmost ones, landing at the bottom of
    // the topmost run. Any other window stays at the very end.
    if (isTopmost(window))
        while (it != zOrder_.begin() && !isTopmost(*(it - 1)))
            --it;
    zOrder_.insert(it, window);
}

void WindowTable::placeBelow(HWND window, HWND above)
{
    std::lock_guard lock(mutex_);
    auto found = std::find(zOrder_.begin(), zOrder_.end(), window);
    if (found == zOrder_.end() || window == above)
        return;
    zOrder_.erase(found);
    auto it = std::find(zOrder_.begin(), zOrder_.end(), above);
    // If `above` is not in the list, the window goes to the bottom of the whole order.
    zOrder_.insert(it == zOrder_.end() ? it : it + 1, window);
}

std::vector<std::shared_ptr<Window>> WindowTable::all() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Window>> out;
    for (const auto& [number, window] : windows_)
        out.push_back(window);
    return out;
}

ATOM WindowTable::registerClass(const WNDCLASSEXA& info, bool systemControl)
{
    // Every class needs a non-empty name and a procedure.
    if (!info.lpszClassName || !*info.lpszClassName || !info.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(mutex_);
    const std::string key = lowerCase(info.lpszClassName);
    // Duplicates are caught by the lower-cased key, so "Edit" and "EDIT" count as the same class.
    if (classes_.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = info.lpszClassName;
    // Atoms count up from 0xC000, one per registration. Unregistering a class does not give its
    // atom back.
    cls->atom = nextAtom_++;
    cls->info = info;
    cls->info.lpszClassName = nullptr; // the name lives in cls->name
    cls->systemControl = systemControl;
    classes_[key] = cls;
    return cls->atom;
}

bool WindowTable::unregisterClass(LPCSTR name)
{
    std::lock_guard lock(mutex_);
    // A MAKEINTATOM value is matched by a linear scan over the registered atoms, because classes_
    // is keyed by name.
    if (IS_INTRESOURCE(name)) {
        for (auto it = classes_.begin(); it != classes_.end(); ++it)
            if (it->second->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))) {
                classes_.erase(it);
                return true;
            }
        return false;
    }
    return classes_.erase(lowerCase(name)) != 0;
}

std::shared_ptr<WindowClass> WindowTable::findClass(LPCSTR name) const
{
    if (!name)
        return nullptr;
    std::lock_guard lock(mutex_);
    if (IS_INTRESOURCE(name)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (const auto& [key, cls] : classes_)
            if (cls->atom == atom)
                return cls;
        return nullptr;
    }
    auto it = classes_.find(lowerCase(name));
    return it == classes_.end() ? nullptr : it->second;
}

bool isDescendant(HWND ancestor, HWND descendant)
{
    auto& table = WindowTable::instance();
    auto window = table.find(descendant);
    // Walks up parent links until it reaches a top-level window or a handle no longer in the
    // table. A window is never its own descendant.
    while (window && window->parent) {
        if (window->parent == ancestor)
            return true;
        window = table.find(window->parent);
    }
    return false;
}

void setDefaultProcedureExtension(DefaultProcedureExtension extension)
{
    extensionSlot() = extension;
}

DefaultProcedureExtension defaultProcedureExtension()
{
    return extensionSlot();
}

void setWindowObserver(WindowObserver* observer)
{
    observerSlot() = observer;
}

WindowObserver* windowObserver()
{
    return observerSlot();
}

namespace {

SystemMenuTracker& trackerSlot()
{
    static SystemMenuTracker tracker = nullptr;
    return tracker;
}

} // namespace

void setSystemMenuTracker(SystemMenuTracker tracker)
{
    trackerSlot() = tracker;
}

SystemMenuTracker systemMenuTracker()
{
    return trackerSlot();
}

void setDisplayOpener(DisplayOpener opener)
{
    openerSlot() = opener;
}

void ensureDisplay()
{
    // While no observer is set, every call invokes the opener again.
    if (!observerSlot() && openerSlot())
        openerSlot()();
}

ATOM RegisterSystemControlClass(const WNDCLASSEXA& info)
{
    // Same path as RegisterClassExA, but the class is marked as a platform control.
    return WindowTable::instance().registerClass(info, true);
}

} // namespace lumo
