/*
 * Keeps, per thread, two maps from menu handles to CMenu objects: permanent entries for objects
 * that hold a handle through Attach, and temporary wrappers that FromHandle makes for handles no
 * object has bound. Creating, loading and Attach add a permanent entry, while Detach and
 * DestroyMenu remove it, so a destroyed object's handle is no longer found. Temporary wrappers
 * live until DeleteTempMap or thread exit, and their handle is cleared first so their destructors
 * destroy nothing. FindHolder searches only the permanent menus, one level deep, to find the
 * object that answers for an item.
 */
#include "framework/CMenu.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"

#include <memory>
#include <unordered_map>

namespace {

// Both maps are thread_local through menuMaps, so a handle bound on one thread is not found from
// another.
struct MenuMaps {
    std::unordered_map<HMENU, CMenu*> permanent;
    std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporary;

    // Clearing here resets each temporary's handle before it is deleted, so the DestroyMenu call
    // in ~CMenu finds no handle to destroy.
    ~MenuMaps() { clearTemporary(); }
    void clearTemporary()
    {
        // A temporary never owns its menu.
        for (auto& [handle, menu] : temporary)
            menu->m_hMenu = nullptr;
        temporary.clear();
    }
};

MenuMaps& menuMaps()
{
    thread_local MenuMaps maps;
    return maps;
}

// True when an item at the top level of menu matches id. A submenu item is compared by its handle
// value and any other item by its command ID, and nested submenus are not searched.
bool holdsDirectly(HMENU menu, UINT_PTR id)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = ::GetSubMenu(menu, i);
        if (sub ? reinterpret_cast<UINT_PTR>(sub) == id : ::GetMenuItemID(menu, i) == id)
            return true;
    }
    return false;
}

} // namespace

// Destroys the handle only while this object still holds it, so a menu detached beforehand stays
// alive.
CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU menu)
{
    auto& permanent = menuMaps().permanent;
    auto it = permanent.find(menu);
    return it == permanent.end() ? nullptr : it->second;
}

// A bound object wins; otherwise a valid handle gets one temporary wrapper, which later calls
// reuse until DeleteTempMap. A null or invalid handle yields null, and the pointer must not be
// kept past DeleteTempMap.
CMenu* CMenu::FromHandle(HMENU menu)
{
    if (CMenu* known = FromHandlePermanent(menu))
        return known;
    if (!menu || !::IsMenu(menu))
        return nullptr;
    auto& slot = menuMaps().temporary[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

void CMenu::DeleteTempMap()
{
    menuMaps().clearTemporary();
}

BOOL CMenu::Attach(HMENU menu)
{
    // Refuses a null handle (as when ::CreateMenu fails), an object that already holds a handle,
    // and a handle another object already owns, so each handle has at most one permanent owner.
    if (!menu || m_hMenu || FromHandlePermanent(menu))
        return FALSE;
    menuMaps().permanent[menu] = this;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    auto& permanent = menuMaps().permanent;
    // Erases the entry only when it points at this object; a temporary wrapper's handle maps to
    // another object or to none, and that entry is left alone.
    if (auto it = permanent.find(menu); it != permanent.end() && it->second == this)
        permanent.erase(it);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT id)
{
    return Attach(::LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CMenu::DestroyMenu()
{
    // Detach runs first, so the handle leaves the map before the system menu is destroyed.
    return m_hMenu ? ::DestroyMenu(Detach()) : FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return ::AppendMenuA(m_hMenu, flags, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return ::InsertMenuA(m_hMenu, position, flags, idOrPopup, text);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return ::ModifyMenuA(m_hMenu, position, flags, idOrPopup, text);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    return ::DeleteMenu(m_hMenu, position, flags);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    return ::RemoveMenu(m_hMenu, position, flags);
}

CMenu* CMenu::GetSubMenu(int position) const
{
    // The submenu comes back as its bound object if there is one, else as a temporary wrapper, and
    // as null when the item has no submenu.
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

int CMenu::GetMenuItemCount() const
{
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int position) const
{
    return ::GetMenuItemID(m_hMenu, position);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    char buffer[1024];
    // copied counts the characters without the terminator, and a failed call returns 0, which
    // gives an empty text.
    const int copied = ::GetMenuStringA(m_hMenu, item, buffer, sizeof buffer, flags);
    text = CString(buffer, copied);
    return copied;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    return ::GetMenuState(m_hMenu, item, flags);
}

UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check));
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT reserved)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, reserved);
}

void CMenu::MeasureItem(MEASUREITEMSTRUCT*)
{
}

void CMenu::DrawItem(DRAWITEMSTRUCT*)
{
}

// Iteration order of the unordered map decides which object is returned when more than one
// permanent menu holds the id.
CMenu* CMenu::FindHolder(UINT_PTR id)
{
    for (const auto& [handle, menu] : menuMaps().permanent)
        if (holdsDirectly(handle, id))
            return menu;
    return nullptr;
}
