/*
 * Keeps each menu as a shared Menu object in a process-wide table keyed by handle number. find
 * resolves an item by position or by command, reaching submenus through the table, and destroy
 * removes a menu, then each popup's submenu.
 */
#include "platform/dialogs/Menu.h"

namespace lumo {

int Menu::find(UINT item, UINT flags, Menu*& owner)
{
    if (flags & MF_BYPOSITION) {
        owner = this;
        return item < items.size() ? static_cast<int>(item) : -1;
    }
    // Plain command items at this level win over any match deeper down, so a duplicate id in a
    // submenu is found only when this menu has none.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        if (!(it.flags & MF_POPUP) && it.id == item) {
            owner = this;
            return static_cast<int>(i);
        }
    }
    for (auto& it : items) {
        if (!(it.flags & MF_POPUP))
            continue;
        if (auto sub = MenuTable::instance().find(it.submenu)) {
            const int found = sub->find(item, flags, owner);
            if (found >= 0)
                return found;
        }
    }
    // A popup entry can be named by its submenu's handle, as on the original.
    for (std::size_t i = 0; i < items.size(); ++i)
        if ((items[i].flags & MF_POPUP) && items[i].id == item) {
            owner = this;
            return static_cast<int>(i);
        }
    return -1;
}

MenuTable& MenuTable::instance()
{
    static MenuTable table;
    return table;
}

HMENU MenuTable::create(bool popup)
{
    std::lock_guard lock(mutex_);
    auto menu = std::make_shared<Menu>();
    const ULONG_PTR number = next_;
    // Handles run 0x100, 0x104, 0x108 and on, never null, and since next_ only grows a destroyed
    // handle is not handed out again.
    next_ += 4;
    menu->handle = reinterpret_cast<HMENU>(number);
    menu->popup = popup;
    menus_[number] = menu;
    return menu->handle;
}

std::shared_ptr<Menu> MenuTable::find(HMENU menu) const
{
    std::lock_guard lock(mutex_);
    const auto it = menus_.find(reinterpret_cast<ULONG_PTR>(menu));
    return it == menus_.end() ? nullptr : it->second;
}

bool MenuTable::destroy(HMENU handle)
{
    std::shared_ptr<Menu> menu;
    {
        std::lock_guard lock(mutex_);
        const auto it = menus_.find(reinterpret_cast<ULONG_PTR>(handle));
        if (it == menus_.end())
            return false;
        menu = it->second;
        menus_.erase(it);
    }
    // The lock is already released here, since each nested destroy takes mutex_ again.
    for (const auto& item : menu->items)
        if (item.flags & MF_POPUP)
            destroy(item.submenu);
    return true;
}

} // namespace lumo
