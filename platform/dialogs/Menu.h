// A menu: its items and the table that hands out menu handles. Handles are
// checked on every call, so a destroyed menu is never reached again.
#pragma once

#include "platform/dialogs/Menus.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumo {

struct MenuItem {
    UINT flags = 0;      // MF_* type and state bits
    UINT_PTR id = 0;     // command identifier; the submenu's handle for a popup
    HMENU submenu = nullptr;
    std::string text;
    ULONG_PTR itemData = 0; // owner-drawn items: what the caller gave
    // Measured when the menu shows.
    UINT width = 0;
    UINT height = 0;

    bool isSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool isOwnerDrawn() const { return (flags & MF_OWNERDRAW) != 0; }
    bool isDisabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

class Menu {
public:
    HMENU handle = nullptr;
    bool popup = true;
    std::vector<MenuItem> items;

    // Position of an item given by position or by command; -1 when absent.
    // By command, submenus are searched too, and `owner` says which menu
    // holds the item.
    int find(UINT item, UINT flags, Menu*& owner);
};

class MenuTable {
public:
    static MenuTable& instance();
    HMENU create(bool popup);
    std::shared_ptr<Menu> find(HMENU menu) const;
    // Destroys the menu and, recursively, its submenus.
    bool destroy(HMENU menu);

private:
    mutable std::mutex mutex_;
    std::map<ULONG_PTR, std::shared_ptr<Menu>> menus_;
    ULONG_PTR next_ = 0x100;
};

} // namespace lumo
