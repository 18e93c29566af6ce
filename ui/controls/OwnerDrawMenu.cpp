/*
 * Builds menus whose items are drawn by the program. Each item's data is the address of an
 * OwnerMenuItem record that items_ owns in item order, so messages carrying that data lead back to
 * a record through FindRecord and HolderOf. LoadFromResource finds a template resource, and
 * AppendLevel builds its popups recursively as child OwnerDrawMenu objects whose handles go into a
 * process-wide list the buttons consult. The top level is then turned back into plain strings.
 * ResyncItems rebuilds the records when the menu has been changed outside these methods. The look
 * is pinned with SetLook or follows the OS generation and theme, which are read once per process.
 */
#include "ui/controls/OwnerDrawMenu.h"

#include "framework/CWinApp.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Registry.h"
#include "platform/kernel/Resources.h"
#include "ui/controls/MenuImages.h"
#include "ui/controls/OsGeneration.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Every popup any of these menus made; the buttons route WM_MENUCHAR and
// WM_MEASUREITEM here only for them.
std::vector<HMENU>& registeredSubmenus()
{
    // This list is process-wide. Handles leave it only through DestroyMenu.
    static std::vector<HMENU> menus;
    return menus;
}

// Erase-remove drops every copy of the handle, so a handle registered twice is fully removed.
void unregisterSubmenu(HMENU menu)
{
    auto& menus = registeredSubmenus();
    menus.erase(std::remove(menus.begin(), menus.end(), menu), menus.end());
}

// Only ASCII characters are lowered; others stay as they are. For example u"&F" becomes u"&f".
std::u16string lowered(std::u16string text)
{
    for (auto& c : text)
        if (c < 0x80)
            c = static_cast<char16_t>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The program's instance is searched first, then the null module. The first module that has the
// resource decides: a size mismatch there returns null without trying the other module.
const lumo::MenuTemplate* findTemplate(UINT resourceId)
{
    for (HMODULE module : {static_cast<HMODULE>(AfxGetInstanceHandle()), static_cast<HMODULE>(nullptr)}) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceId), RT_MENU);
        if (!found)
            continue;
        // A menu resource here holds the template itself, not its bytes.
        if (SizeofResource(module, found) != sizeof(lumo::MenuTemplate))
            return nullptr;
        // The pointer points into resource memory; nothing is copied.
        return static_cast<const lumo::MenuTemplate*>(LockResource(LoadResource(module, found)));
    }
    return nullptr;
}

} // namespace

OwnerDrawMenu::OwnerDrawMenu() = default;

OwnerDrawMenu::~OwnerDrawMenu()
{
    DestroyMenu();
}

// The old menu is destroyed before building so its records and submenus are gone. loaded_ is set
// only at the end, so the AppendOwnerItem calls made while building do not run
// ReapplyTopLevelTexts.
BOOL OwnerDrawMenu::LoadFromResource(UINT resourceId)
{
    const lumo::MenuTemplate* menuTemplate = findTemplate(resourceId);
    if (!menuTemplate)
        return FALSE;
    DestroyMenu();
    if (!CreateMenu())
        return FALSE;
    // The tree of the template gives each level's end; the end bit that
    // closes a level in the packed form has nothing left to say here.
    if (!AppendLevel(menuTemplate->items)) {
        // Half a menu is worse than none.
        DestroyMenu();
        return FALSE;
    }
    MakeTopLevelPlain();
    loaded_ = true;
    return TRUE;
}

bool OwnerDrawMenu::AppendLevel(const std::vector<lumo::MenuTemplateItem>& level)
{
    for (const auto& entry : level) {
        // MF_END is stripped.
        const UINT flags = entry.flags & ~MF_END;
        const std::u16string caption = OwnerMenuItem::FromUtf8(entry.text);
        // An entry marked as a popup but with no children still gets an empty submenu.
        if ((flags & MF_POPUP) || !entry.items.empty()) {
            auto sub = std::make_unique<OwnerDrawMenu>();
            // The child takes the parent's check images and look.
            sub->selectedCheck_ = selectedCheck_;
            sub->unselectedCheck_ = unselectedCheck_;
            sub->checkImages_ = checkImages_;
            // Marking the images as shared stops the child's DestroyMenu from destroying the
            // parent's list.
            sub->checkImagesShared_ = true;
            sub->look_ = look_;
            if (!sub->CreatePopupMenu() ||
                !AppendOwnerItem(caption, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub->m_hMenu), -1))
                return false;
            // The reference stays valid after the move, because moving a unique_ptr does not move
            // the object. The child is owned before its level is built, so on failure DestroyMenu
            // still frees it.
            OwnerDrawMenu& child = *sub;
            ownedSubmenus_.push_back(std::move(sub));
            if (!child.AppendLevel(entry.items))
                return false;
            continue;
        }
        if (!AppendOwnerItem(caption, flags, entry.id, -1))
            return false;
    }
    // Runs once per level, after all of its items are appended.
    AlignShortcutColumn();
    return true;
}

void OwnerDrawMenu::MakeTopLevelPlain()
{
    // Each top-level item becomes a plain string or a plain popup so the system draws the menu
    // bar. Records stay in items_, matched by position. The min limits the loop when counts
    // differ.
    const int count = std::min(GetMenuItemCount(), RecordCount());
    for (int i = 0; i < count; ++i) {
        const OwnerMenuItem& record = *items_[static_cast<std::size_t>(i)];
        const std::string caption = OwnerMenuItem::ToUtf8(record.text);
        if (HMENU sub = ::GetSubMenu(m_hMenu, i))
            ::ModifyMenuA(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                          caption.c_str());
        else
            ::ModifyMenuA(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, ::GetMenuItemID(m_hMenu, i),
                          caption.c_str());
    }
}

// Finds the offset between record index and menu position from the first non-empty caption that
// equals a record's text. For example, if an item was inserted at position 0 and record 0's text
// is at position 1, the offset is 1. Only popup records are rewritten.
void OwnerDrawMenu::ReapplyTopLevelTexts()
{
    const int count = GetMenuItemCount();
    int offset = 0;
    bool found = false;
    for (int position = 0; position < count && !found; ++position) {
        const std::u16string caption = SystemCaption(position);
        if (caption.empty())
            continue;
        for (int r = 0; r < RecordCount(); ++r)
            if (items_[static_cast<std::size_t>(r)]->text == caption) {
                offset = position - r;
                found = true;
                break;
            }
    }
    for (int r = 0; r < RecordCount(); ++r) {
        const OwnerMenuItem& record = *items_[static_cast<std::size_t>(r)];
        const int position = r + offset;
        if (!record.IsPopup() || position < 0 || position >= count)
            continue;
        const std::string caption = OwnerMenuItem::ToUtf8(record.text);
        ::ModifyMenuA(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, record.commandId,
                      caption.c_str());
    }
}

BOOL OwnerDrawMenu::AppendOwnerItem(const std::u16string& text, UINT flags, UINT_PTR commandId, int iconResource)
{
    if (!m_hMenu)
        return FALSE;
    // A zero command id replaces every flag with a fixed value chosen by MF_BYPOSITION.
    if (commandId)
        flags |= MF_OWNERDRAW;
    else
        flags = (flags & MF_BYPOSITION) ? 0xD00 : 0x900;
    // For a popup, commandId must be a live menu handle.
    if ((flags & MF_POPUP) && !::IsMenu(reinterpret_cast<HMENU>(commandId)))
        return FALSE;
    auto record = std::make_unique<OwnerMenuItem>();
    record->text = text;
    record->flags = flags;
    record->commandId = commandId;
    // With no icon resource, the record reuses any slot already registered for the command, or -1.
    if (iconResource < 0) {
        record->sharedImageIndex = MenuImages::SlotOf(commandId);
    } else {
        // FIXME: there are no toolbar resources yet, so the image is the
        // first of the bitmap of that id rather than the button's own.
        const int imageIndex = 0;
        const bool threeD = IsFlat();
        // A temporary list. Register copies the icons into the shared list, so this one is
        // destroyed whether or not loading worked.
        HIMAGELIST loaded = ImageList_Create(iconX, iconY, ILC_COLOR24 | ILC_MASK, 3, 1);
        const COLORREF mask = useMaskColour_ ? maskColour_ : GetSysColor(COLOR_BTNFACE);
        if (loaded && MenuImages::LoadInto(loaded, AfxGetInstanceHandle(), static_cast<UINT>(iconResource), mask,
                                           threeD))
            record->sharedImageIndex = MenuImages::Register(commandId, loaded, imageIndex, threeD);
        if (loaded)
            ImageList_Destroy(loaded);
    }
    // The record's address becomes the item data. It stays valid because the vector holds
    // unique_ptrs, so growth moves the pointers, not the records. If AppendMenuA fails, the
    // unique_ptr frees the record.
    const BOOL appended = ::AppendMenuA(m_hMenu, flags, commandId, reinterpret_cast<LPCSTR>(record.get()));
    if (!appended)
        return FALSE;
    items_.push_back(std::move(record));
    if (flags & MF_POPUP) {
        registeredSubmenus().push_back(reinterpret_cast<HMENU>(commandId));
        submenus_.push_back(reinterpret_cast<HMENU>(commandId));
    }
    if (loaded_)
        ReapplyTopLevelTexts();
    return appended;
}

// Owner-drawn items get the new record's address as data; others get the text. The record takes
// the old one's place, found by position or by command id, or is appended when no match is found.
BOOL OwnerDrawMenu::ReplaceOwnerItem(UINT position, UINT flags, UINT_PTR commandId, LPCSTR text)
{
    if (!m_hMenu)
        return FALSE;
    auto record = std::make_unique<OwnerMenuItem>();
    record->text = OwnerMenuItem::FromUtf8(text ? text : "");
    record->flags = flags;
    record->commandId = commandId;
    record->sharedImageIndex = MenuImages::SlotOf(commandId);
    const LPCSTR data = (flags & MF_OWNERDRAW) ? reinterpret_cast<LPCSTR>(record.get()) : text;
    if (!::ModifyMenuA(m_hMenu, position, flags, commandId, data))
        return FALSE;
    // The replaced item's record goes with it, so nothing is left pointing
    // at a record the menu no longer uses.
    std::size_t index = items_.size();
    if (flags & MF_BYPOSITION) {
        // By position, the position is used directly as the record index.
        index = position;
    } else {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i]->commandId == position) {
                index = i;
                break;
            }
    }
    if (index < items_.size())
        items_[index] = std::move(record);
    else
        items_.push_back(std::move(record));
    return TRUE;
}

// Handles leave the registry before being freed. Clearing ownedSubmenus_ runs each child's
// destructor, and so each child's DestroyMenu. Check images are destroyed only when this menu owns
// them.
BOOL OwnerDrawMenu::DestroyMenu()
{
    unregisterSubmenu(m_hMenu);
    for (HMENU sub : submenus_)
        unregisterSubmenu(sub);
    submenus_.clear();
    ownedSubmenus_.clear();
    items_.clear();
    if (checkImages_ && !checkImagesShared_)
        ImageList_Destroy(checkImages_);
    checkImages_ = nullptr;
    loaded_ = false;
    return CMenu::DestroyMenu();
}

LRESULT OwnerDrawMenu::FindMnemonic(UINT character, UINT flags, CMenu* menu)
{
    // Only popups of an OwnerDrawMenu are answered; anything else gets 0.
    auto* owner = dynamic_cast<OwnerDrawMenu*>(menu);
    if (!owner || !(flags & MF_POPUP))
        return 0;
    // For example 'F' gives u"&f", which matches the lowered "&file". If that record has index 2,
    // the result is (MNC_EXECUTE<<16)|2.
    const std::u16string key = lowered(std::u16string {u'&', static_cast<char16_t>(character)});
    // After a resync, record indices equal menu positions, which the returned index must be.
    if (owner->GetMenuItemCount() != owner->RecordCount())
        owner->ResyncItems();
    for (int i = 0; i < owner->RecordCount(); ++i)
        if (lowered(owner->items_[static_cast<std::size_t>(i)]->text).find(key) != std::u16string::npos)
            return static_cast<LRESULT>((MNC_EXECUTE << 16) | (i & 0xFFFF));
    return 0;
}

bool OwnerDrawMenu::IsRegisteredSubmenu(HMENU menu)
{
    const auto& menus = registeredSubmenus();
    // A null handle is never reported as registered.
    return menu && std::find(menus.begin(), menus.end(), menu) != menus.end();
}

std::u16string OwnerDrawMenu::SystemCaption(int position) const
{
    // The zeroed buffer gives an empty string when the call fails. Captions longer than the buffer
    // are cut short.
    char buffer[1024] = {};
    ::GetMenuStringA(m_hMenu, static_cast<UINT>(position), buffer, sizeof buffer, MF_BYPOSITION);
    return OwnerMenuItem::FromUtf8(buffer);
}

// Walks the live menu by position, so afterwards items_ matches the menu item by item.
void OwnerDrawMenu::ResyncItems()
{
    // Records are moved into the rebuilt list as their items are found;
    // what is left of the old list goes with it.
    std::vector<std::unique_ptr<OwnerMenuItem>> updated;
    // Moving a record out leaves a null entry, which later calls skip. With duplicate ids, each
    // call takes the next record still left.
    auto take = [this](UINT_PTR id) -> std::unique_ptr<OwnerMenuItem> {
        for (auto& record : items_)
            if (record && record->commandId == id)
                return std::move(record);
        return nullptr;
    };
    // New records are made here rather than through ReplaceOwnerItem, which
    // would file them at their position in the list being rebuilt.
    auto replace = [this](int position, UINT flags, UINT_PTR id,
                          const std::u16string& text) -> std::unique_ptr<OwnerMenuItem> {
        auto record = std::make_unique<OwnerMenuItem>();
        record->text = text;
        record->flags = flags;
        record->commandId = id;
        record->sharedImageIndex = MenuImages::SlotOf(id);
        // If the item cannot be modified, the new record is freed and that position gets no
        // record.
        if (!::ModifyMenuA(m_hMenu, static_cast<UINT>(position), flags, id, reinterpret_cast<LPCSTR>(record.get())))
            return nullptr;
        return record;
    };
    const int count = GetMenuItemCount();
    for (int position = 0; position < count; ++position) {
        // For a popup the high byte of the state holds its item count, so only the low byte is
        // kept below.
        const UINT state = ::GetMenuState(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION);
        const std::u16string caption = SystemCaption(position);
        const auto at = static_cast<UINT>(position);
        std::unique_ptr<OwnerMenuItem> record;
        if (HMENU sub = ::GetSubMenu(m_hMenu, position)) {
            const auto id = reinterpret_cast<UINT_PTR>(sub);
            record = take(id);
            if (record && !caption.empty())
                record->text = caption;
            if (!record)
                record = replace(position, ((state & 0xFF) & ~MF_POPUP) | 0x510, id, caption);
        } else if (state & MF_SEPARATOR) {
            // Separators carry command id 0.
            record = take(0);
            if (record)
                ::ModifyMenuA(m_hMenu, at, record->flags | MF_BYPOSITION, 0, reinterpret_cast<LPCSTR>(record.get()));
            else
                record = replace(position, (state & 0xFFFF) | 0x0D00, 0, std::u16string());
        } else {
            const UINT id = ::GetMenuItemID(m_hMenu, position);
            record = take(id);
            if (record) {
                record->flags = state | 0x0500;
                if (!caption.empty())
                    record->text = caption;
                ::ModifyMenuA(m_hMenu, at, record->flags, id, reinterpret_cast<LPCSTR>(record.get()));
            } else {
                record = replace(position, state | 0x0500, id, caption);
            }
        }
        if (record)
            updated.push_back(std::move(record));
    }
    // Old records that no item took are destroyed here.
    items_ = std::move(updated);
}

bool OwnerDrawMenu::GetItemText(UINT position, std::u16string& text) const
{
    // position is a record index; out of range gives false.
    if (position >= items_.size())
        return false;
    text = items_[position]->text;
    return true;
}

// Searches depth-first. A submenu counts only when it has a permanent OwnerDrawMenu object.
bool OwnerDrawMenu::GetCommandText(UINT_PTR commandId, std::u16string& text) const
{
    const int count = GetMenuItemCount();
    for (int position = 0; position < count; ++position) {
        if (HMENU sub = ::GetSubMenu(m_hMenu, position)) {
            auto* menu = dynamic_cast<OwnerDrawMenu*>(CMenu::FromHandlePermanent(sub));
            if (menu && menu->GetCommandText(commandId, text))
                return true;
            continue;
        }
        if (::GetMenuItemID(m_hMenu, position) == commandId)
            return GetItemText(static_cast<UINT>(position), text);
    }
    return false;
}

const OwnerMenuItem* OwnerDrawMenu::Record(int index) const
{
    return index >= 0 && index < RecordCount() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

OwnerMenuItem* OwnerDrawMenu::FindRecord(ULONG_PTR data) const
{
    // Item data from the message is only trusted when it is one of ours.
    for (const auto& record : items_)
        if (reinterpret_cast<ULONG_PTR>(record.get()) == data)
            return record.get();
    return nullptr;
}

// Searches depth-first through submenus that have OwnerDrawMenu objects.
OwnerDrawMenu* OwnerDrawMenu::HolderOf(ULONG_PTR data)
{
    if (FindRecord(data))
        return this;
    for (HMENU sub : submenus_)
        if (auto* menu = dynamic_cast<OwnerDrawMenu*>(CMenu::FromHandlePermanent(sub)))
            if (OwnerDrawMenu* holder = menu->HolderOf(data))
                return holder;
    return nullptr;
}

void OwnerDrawMenu::SetLook(Look look)
{
    // An equal look returns at once without visiting the submenus.
    if (look_ == look)
        return;
    look_ = look;
    for (HMENU sub : submenus_)
        if (auto* menu = dynamic_cast<OwnerDrawMenu*>(CMenu::FromHandlePermanent(sub)))
            menu->SetLook(look);
}

bool OwnerDrawMenu::IsFlat() const
{
    return look_ == Look::System ? UseFlatStyle() : look_ == Look::Flat;
}

bool OwnerDrawMenu::UseFlatStyleFor(int generation, bool classicTheme)
{
    // Only the XP generation without the classic theme is flat. Unknown later NT versions map to
    // WinNT3 in OsGeneration, so they draw classic.
    return generation == OsGeneration::WinXP && !classicTheme;
}

bool OwnerDrawMenu::UseFlatStyle()
{
    return UseFlatStyleFor(OsGeneration::Current(), IsClassicThemeActive());
}

bool OwnerDrawMenu::IsClassicThemeActive()
{
    // Read once per process; a theme change made later is not seen.
    static const bool classic = ReadClassicTheme();
    return classic;
}

// Reads the default value of the current-theme key. A missing key, a failed read or a value that
// is not a string counts as not classic.
bool OwnerDrawMenu::ReadClassicTheme()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Plus!\\Themes\\Current", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    char value[261] = {};
    // The buffer has room for 261 characters but 260 are asked for, so the terminator always fits.
    // For example, when size comes back as 20, value[20] is set to zero.
    DWORD size = 260;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    value[std::min<DWORD>(size, 260)] = '\0';
    return IsClassicThemeName(value);
}

// A case-insensitive suffix match, so a full path ending in "windows classic.theme" matches. A
// name shorter than the suffix is false.
bool OwnerDrawMenu::IsClassicThemeName(const char* themeFile)
{
    static constexpr char classic[] = "Windows Classic.theme";
    if (!themeFile)
        return false;
    const std::size_t length = std::strlen(themeFile), tail = sizeof classic - 1;
    if (length < tail)
        return false;
    const char* end = themeFile + length - tail;
    for (std::size_t i = 0; i < tail; ++i)
        if (std::tolower(static_cast<unsigned char>(end[i])) != std::tolower(static_cast<unsigned char>(classic[i])))
            return false;
    return true;
}

COLORREF OwnerDrawMenu::Lighten(COLORREF colour, double factor)
{
    // A factor outside (0,1], or NaN, returns the colour unchanged.
    if (!(factor > 0.0 && factor <= 1.0))
        return colour;
    // The result truncates. With factor 0.3, a channel of 0 becomes 76.5, which gives 76. Factor 1
    // gives white.
    auto up = [factor](int v) { return static_cast<int>(v + factor * (255 - v)); };
    return RGB(up(GetRValue(colour)), up(GetGValue(colour)), up(GetBValue(colour)));
}
