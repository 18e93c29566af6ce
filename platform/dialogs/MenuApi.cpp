// The menu functions: every handle is checked against the menu table, and
// failures set the last error as the original does.
#include "platform/dialogs/Menu.h"
#include "platform/dialogs/PopupMenu.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>
#include <map>

using lumo::Menu;
using lumo::MenuItem;
using lumo::MenuTable;

namespace {

// The per-item state bits that GetMenuState reports for non-popup items, alongside the type bits
// it adds there.
constexpr UINT StateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// Window property under which GetSystemMenu keeps each window's own system menu handle.
constexpr char SystemMenuProperty[] = "lumo.systemMenu";

// Sets ERROR_INVALID_MENU_HANDLE for an unknown handle, so every caller can simply return on null.
std::shared_ptr<Menu> menuOf(HMENU handle)
{
    auto menu = MenuTable::instance().find(handle);
    if (!menu)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return menu;
}

// Builds an item from what AppendMenu, InsertMenu and ModifyMenu take.
bool makeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR newItem, MenuItem& item)
{
    item = MenuItem {};
    // The old ModifyMenu-style bits share values with item flags, so only
    // the addressing bit is taken out.
    item.flags = flags & ~MF_BYPOSITION;
    // A popup's handle must name a live menu; the item links the submenu by its handle.
    if (flags & MF_POPUP) {
        auto sub = MenuTable::instance().find(reinterpret_cast<HMENU>(idOrPopup));
        if (!sub) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        item.submenu = sub->handle;
    }
    // For a popup, id keeps the submenu handle too, which lets Menu::find address the popup entry
    // by that handle.
    item.id = idOrPopup;
    // Separators carry no command id and no text, whatever the caller passed.
    if (flags & MF_SEPARATOR) {
        item.id = 0;
        // An owner-drawn separator is measured and drawn by its owner, who
        // needs its item data like any other owner-drawn item.
        if (flags & MF_OWNERDRAW)
            item.itemData = reinterpret_cast<ULONG_PTR>(newItem);
        return true;
    }
    // For owner-drawn and bitmap items the string argument is an opaque value kept as item data,
    // never read as text; a null string leaves the text empty.
    if (flags & (MF_OWNERDRAW | MF_BITMAP))
        item.itemData = reinterpret_cast<ULONG_PTR>(newItem);
    else if (newItem)
        item.text = newItem;
    return true;
}

bool locate(HMENU handle, UINT position, UINT flags, Menu*& owner, int& index)
{
    auto menu = menuOf(handle);
    if (!menu)
        return false;
    // owner is cleared first, so after a failed lookup it holds no stale menu from an earlier
    // call.
    owner = nullptr;
    index = menu->find(position, flags, owner);
    if (index < 0) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return false;
    }
    return true;
}

// Templates registered per instance and resource key; the map holds pointers, so each template
// must outlive every LoadMenuA that may reach it.
std::map<std::pair<HINSTANCE, std::string>, const lumo::MenuTemplate*>& templates()
{
    static std::map<std::pair<HINSTANCE, std::string>, const lumo::MenuTemplate*> registered;
    return registered;
}

std::string resourceKey(LPCSTR name)
{
    // Integer identifiers get a "#" form, so resource 7 and the string "#7" share one key.
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name ? std::string(name) : std::string();
}

bool appendTemplateItems(HMENU menu, const std::vector<lumo::MenuTemplateItem>& items)
{
    for (const auto& item : items) {
        // An item with children becomes a popup even without MF_POPUP; MF_END is stripped because
        // its value equals MF_HILITE and would otherwise read as highlighted.
        if ((item.flags & MF_POPUP) || !item.items.empty()) {
            HMENU sub = CreatePopupMenu();
            // The submenu is filled before it is appended; on any failure it is destroyed here,
            // and the caller destroys the partly built parent.
            if (!appendTemplateItems(sub, item.items) ||
                !AppendMenuA(menu, (item.flags | MF_POPUP) & ~MF_END, reinterpret_cast<UINT_PTR>(sub),
                             item.text.c_str())) {
                DestroyMenu(sub);
                return false;
            }
            continue;
        }
        if (!AppendMenuA(menu, item.flags & ~MF_END, item.id, item.text.c_str()))
            return false;
    }
    return true;
}

} // namespace

namespace lumo {

bool RegisterMenuTemplate(HINSTANCE instance, LPCSTR name, const MenuTemplate* menuTemplate)
{
    if (!menuTemplate)
        return false;
    // A second registration under the same instance and name replaces the first.
    templates()[{instance, resourceKey(name)}] = menuTemplate;
    return true;
}

} // namespace lumo

HMENU CreateMenu()
{
    return MenuTable::instance().create(false);
}

HMENU CreatePopupMenu()
{
    return MenuTable::instance().create(true);
}

BOOL DestroyMenu(HMENU menu)
{
    // Also destroys every submenu reachable through popup items.
    if (!MenuTable::instance().destroy(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return MenuTable::instance().find(menu) ? TRUE : FALSE;
}

BOOL AppendMenuA(HMENU handle, UINT flags, UINT_PTR idOrPopup, LPCSTR newItem)
{
    auto menu = menuOf(handle);
    MenuItem item;
    // menuOf is checked first, so no item is built, and no popup handle checked, for an invalid
    // menu.
    if (!menu || !makeItem(flags, idOrPopup, newItem, item))
        return FALSE;
    menu->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR newItem)
{
    auto menu = menuOf(handle);
    MenuItem item;
    if (!menu || !makeItem(flags, idOrPopup, newItem, item))
        return FALSE;
    Menu* owner = menu.get();
    int index = static_cast<int>(menu->items.size());
    if (flags & MF_BYPOSITION) {
        // -1 and positions past the end append.
        if (position < menu->items.size())
            index = static_cast<int>(position);
    } else {
        // By command the new item goes before the found one in whichever menu holds it, which may
        // be a submenu of handle.
        index = menu->find(position, flags, owner);
        if (index < 0) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
    }
    owner->items.insert(owner->items.begin() + index, std::move(item));
    return TRUE;
}

BOOL ModifyMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR newItem)
{
    Menu* owner = nullptr;
    int index = -1;
    MenuItem item;
    if (!locate(handle, position, flags, owner, index) || !makeItem(flags, idOrPopup, newItem, item))
        return FALSE;
    // A popup replaced by something else takes its submenu with it.
    MenuItem& old = owner->items[static_cast<std::size_t>(index)];
    // The old submenu is kept when the new item points at the same one, so relabelling a popup
    // does not destroy its contents.
    if ((old.flags & MF_POPUP) && old.submenu != item.submenu)
        MenuTable::instance().destroy(old.submenu);
    old = std::move(item);
    return TRUE;
}

BOOL RemoveMenu(HMENU handle, UINT position, UINT flags)
{
    Menu* owner = nullptr;
    int index = -1;
    if (!locate(handle, position, flags, owner, index))
        return FALSE;
    // Unlike DeleteMenu, a removed popup's submenu stays alive for the caller to reuse or destroy.
    owner->items.erase(owner->items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags)
{
    Menu* owner = nullptr;
    int index = -1;
    if (!locate(handle, position, flags, owner, index))
        return FALSE;
    // Copied before erasing, since erase invalidates a reference into items.
    const MenuItem item = owner->items[static_cast<std::size_t>(index)];
    owner->items.erase(owner->items.begin() + index);
    if (item.flags & MF_POPUP)
        MenuTable::instance().destroy(item.submenu);
    return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position)
{
    auto menu = menuOf(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return nullptr;
    const auto& item = menu->items[static_cast<std::size_t>(position)];
    // A popup whose submenu was destroyed elsewhere answers null rather than a dead handle.
    return (item.flags & MF_POPUP) && IsMenu(item.submenu) ? item.submenu : nullptr;
}

int GetMenuItemCount(HMENU handle)
{
    auto menu = menuOf(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position)
{
    auto menu = menuOf(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const auto& item = menu->items[static_cast<std::size_t>(position)];
    // Popups answer -1, as do missing menus and out-of-range positions.
    return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

int GetMenuStringA(HMENU handle, UINT position, LPSTR buffer, int size, UINT flags)
{
    Menu* owner = nullptr;
    int index = -1;
    if (!locate(handle, position, flags, owner, index))
        return 0;
    const std::string& text = owner->items[static_cast<std::size_t>(index)].text;
    // Without a buffer the full text length is returned, not counting the terminator.
    if (!buffer || size <= 0)
        return static_cast<int>(text.size());
    // Truncates to fit with the terminator: "Open" into a size of 3 copies "Op" and returns 2.
    const auto copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

UINT GetMenuState(HMENU handle, UINT position, UINT flags)
{
    Menu* owner = nullptr;
    int index = -1;
    if (!locate(handle, position, flags, owner, index))
        return static_cast<UINT>(-1);
    const MenuItem& item = owner->items[static_cast<std::size_t>(index)];
    if (item.flags & MF_POPUP) {
        // A popup answers its item count in the high byte.
        const int count = GetMenuItemCount(item.submenu);
        // A submenu of 5 items under flags 0x10 gives (5 << 8) | 0x10 = 0x510; a failing count of
        // -1 is clamped to 0.
        return (static_cast<UINT>(std::max(0, count)) << 8) | (item.flags & 0xFF);
    }
    return item.flags & (StateBits | MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBARBREAK | MF_MENUBREAK);
}

DWORD CheckMenuItem(HMENU handle, UINT position, UINT check)
{
    Menu* owner = nullptr;
    int index = -1;
    // check doubles as the addressing flags, so MF_BYPOSITION in it selects by position.
    if (!locate(handle, position, check, owner, index))
        return static_cast<DWORD>(-1);
    UINT& flags = owner->items[static_cast<std::size_t>(index)].flags;
    const DWORD previous = flags & MF_CHECKED;
    // Only MF_CHECKED is replaced; the return is the old check bit, 0 or MF_CHECKED.
    flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU handle, UINT position, UINT enable)
{
    Menu* owner = nullptr;
    int index = -1;
    // A missing menu or item answers -1 here, not FALSE.
    if (!locate(handle, position, enable, owner, index))
        return -1;
    UINT& flags = owner->items[static_cast<std::size_t>(index)].flags;
    const BOOL previous = static_cast<BOOL>(flags & (MF_GRAYED | MF_DISABLED));
    // Both disabling bits are replaced together, so MF_ENABLED, which is 0, clears MF_GRAYED and
    // MF_DISABLED alike.
    flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

HMENU LoadMenuIndirectA(LPCMENUTEMPLATEA menuTemplate)
{
    if (!menuTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The top level becomes a menu bar, not a popup.
    HMENU menu = CreateMenu();
    if (!appendTemplateItems(menu, menuTemplate->items)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name)
{
    auto& registered = templates();
    // A template registered with a null instance serves any instance that has none of its own
    // under the name.
    auto it = registered.find({instance, resourceKey(name)});
    if (it == registered.end())
        it = registered.find({nullptr, resourceKey(name)});
    if (it == registered.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return LoadMenuIndirectA(it->second);
}

// The reserved argument and rectangle are ignored.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // rcExclude is used only when cbSize covers the whole TPMPARAMS.
    const RECT* exclude = params && params->cbSize >= sizeof(TPMPARAMS) ? &params->rcExclude : nullptr;
    return static_cast<BOOL>(lumo::PopupMenu::track(menu, flags, POINT {x, y}, owner, exclude, false));
}

BOOL EndMenu()
{
    return lumo::PopupMenu::cancelActive() ? TRUE : FALSE;
}

BOOL GetMenuItemRect(HWND, HMENU menu, UINT item, LPRECT rect)
{
    if (!rect)
        return FALSE;
    return lumo::PopupMenu::itemScreenRect(menu, static_cast<int>(item), *rect) ? TRUE : FALSE;
}

HMENU GetSystemMenu(HWND window, BOOL revert)
{
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A handle stored on the window but since destroyed is treated as absent, so a new menu gets
    // built.
    auto existing = static_cast<HMENU>(GetPropA(window, SystemMenuProperty));
    if (existing && !IsMenu(existing))
        existing = nullptr;
    if (revert) {
        // Back to the standard menu: the next request makes a fresh copy.
        if (existing)
            DestroyMenu(existing);
        RemovePropA(window, SystemMenuProperty);
        return nullptr;
    }
    if (existing)
        return existing;
    // Windows without WS_SYSMENU get no menu, and none is stored for them.
    if (!(GetWindowLongPtrA(window, GWL_STYLE) & WS_SYSMENU))
        return nullptr;
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    // Stored so later calls return this same menu, with any changes the caller made, until revert.
    SetPropA(window, SystemMenuProperty, menu);
    return menu;
}

namespace lumo {

void TrackSystemMenu(HWND window, POINT at)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    // The standard entries follow what the window can do right now.
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    // changed is true when the window is minimized or maximized; then Restore is enabled and Size
    // grayed.
    const bool changed = (style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    EnableMenuItem(menu, SC_RESTORE, changed ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, SC_MOVE, (style & WS_MAXIMIZE) ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(menu, SC_SIZE, (style & WS_THICKFRAME) && !changed ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !(style & WS_MINIMIZE) ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !(style & WS_MAXIMIZE) ? MF_ENABLED : MF_GRAYED);
    // WM_INITMENU goes out after the standard states are set, so the window's handler can still
    // change them.
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    const UINT_PTR command = PopupMenu::track(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at, window, nullptr, true);
    // The window may be gone once tracking returns, and 0 means no command was chosen; the point
    // is packed x low, y high.
    if (command && IsWindow(window))
        PostMessageA(window, WM_SYSCOMMAND, command, MAKELPARAM(at.x, at.y));
}

} // namespace lumo
