/*
 * Serves SHBrowseForFolderA, SHGetMalloc and SHGetPathFromIDListA from the file system. run checks
 * the owner and the root, then shows a modal dialog built by makeTemplate. The dialog handlers
 * keep folder_, entries_ and the list view in step, with navigate refilling them, until onOk
 * stores chosen_. Items handed out are not shell ID lists but ItemRecord blocks from one
 * process-wide ShellAllocator, each with a magic tag and a NUL-terminated path. pathOf accepts
 * only blocks that allocator still tracks, and SHGetMalloc returns that same allocator.
 */
#include "platform/dialogs/FolderBrowser.h"

#include "platform/dialogs/Dialog.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <unordered_map>
#include <sys/stat.h>

namespace lumo {

namespace {

// Written at the head of every item makeItem builds; pathOf turns away any tracked block lacking
// it, such as one a caller got from the allocator for its own use.
constexpr std::uint32_t ItemMagic = 0x4c554d49; // 'LUMI'

// The allocator knows its live blocks, so a pointer from anywhere else is
// told apart without reading memory around it.
class ShellAllocator final : public IMalloc {
public:
    HRESULT QueryInterface(const void*, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        *object = this;
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override { return references_ > 1 ? --references_ : 1; } // lives as long as the process
    void* Alloc(SIZE_T size) override
    {
        // A zero-size request still gets a distinct one-byte block, yet its recorded size stays 0,
        // which pathOf then rejects as too small.
        void* block = std::malloc(size ? size : 1);
        if (block) {
            std::lock_guard lock(mutex_);
            blocks_[block] = size;
        }
        return block;
    }
    void* Realloc(void* block, SIZE_T size) override
    {
        if (!block)
            return Alloc(size);
        // The lock is held across realloc so the map never lags the move; a failed realloc leaves
        // the old block registered, and an untracked pointer is refused untouched.
        std::lock_guard lock(mutex_);
        const auto it = blocks_.find(block);
        if (it == blocks_.end())
            return nullptr;
        void* grown = std::realloc(block, size ? size : 1);
        if (!grown)
            return nullptr;
        blocks_.erase(it);
        blocks_[grown] = size;
        return grown;
    }
    void Free(void* block) override
    {
        std::lock_guard lock(mutex_);
        // Only tracked blocks are freed, so a second Free of the same pointer, or a foreign one,
        // does nothing.
        if (blocks_.erase(block))
            std::free(block);
    }
    SIZE_T GetSize(void* block) override
    {
        std::lock_guard lock(mutex_);
        const auto it = blocks_.find(block);
        return it == blocks_.end() ? static_cast<SIZE_T>(-1) : it->second;
    }
    int DidAlloc(void* block) override
    {
        std::lock_guard lock(mutex_);
        return blocks_.count(block) ? 1 : 0;
    }
    void HeapMinimize() override {}

private:
    std::atomic<ULONG> references_ {1};
    std::mutex mutex_;
    std::unordered_map<void*, SIZE_T> blocks_;
};

// Laid over an allocator block: path runs past its declared array, and sizeof already counts one
// path byte, which makeItem spends on the terminator.
struct ItemRecord {
    std::uint32_t magic;
    char path[1];
};

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withoutSlash(std::string path)
{
    // The size check keeps a lone "/" intact: "/usr//" becomes "/usr", while "/" and "" come back
    // unchanged.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string parentOf(const std::string& folder)
{
    const std::string f = withoutSlash(folder);
    const auto slash = f.rfind('/');
    // Examples: "/usr/share/" gives "/usr", "/usr" gives "/" because its only slash is at 0, and a
    // name without slashes also gives "/".
    return slash == std::string::npos || slash == 0 ? "/" : f.substr(0, slash);
}

std::string childOf(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

} // namespace

IMalloc& FolderBrowser::allocator()
{
    static ShellAllocator shared;
    return shared;
}

LPITEMIDLIST FolderBrowser::makeItem(const std::string& path)
{
    // sizeof(ItemRecord) already includes one path byte, so adding path.size() leaves exactly room
    // for the text and its terminator.
    auto* record = static_cast<ItemRecord*>(allocator().Alloc(sizeof(ItemRecord) + path.size()));
    if (!record)
        return nullptr;
    record->magic = ItemMagic;
    std::memcpy(record->path, path.c_str(), path.size() + 1);
    return reinterpret_cast<LPITEMIDLIST>(record);
}

std::string FolderBrowser::pathOf(LPCITEMIDLIST item)
{
    auto* block = const_cast<ITEMIDLIST*>(item);
    const SIZE_T size = item ? allocator().GetSize(block) : static_cast<SIZE_T>(-1);
    // Null, untracked and too-small blocks all yield an empty path before the record is read.
    if (size == static_cast<SIZE_T>(-1) || size < sizeof(ItemRecord))
        return {};
    const auto* record = reinterpret_cast<const ItemRecord*>(item);
    const SIZE_T room = size - offsetof(ItemRecord, path);
    // room counts the bytes from path to the block's end; a terminator must lie inside them, or
    // std::string would read past the block.
    if (record->magic != ItemMagic || !std::memchr(record->path, '\0', room))
        return {};
    return std::string(record->path);
}

FolderBrowser::FolderBrowser(BROWSEINFOA& info) : info_(info)
{
}

LPITEMIDLIST FolderBrowser::run(BROWSEINFOA& info)
{
    // A stale owner fails the call before anything is shown; a null owner is allowed.
    if (info.hwndOwner && !IsWindow(info.hwndOwner))
        return nullptr;
    RegisterStandardControls();
    FolderBrowser browser(info);
    // A caller's root that is not one of our items gives an empty path, and the call fails without
    // showing the dialog.
    browser.root_ = info.pidlRoot ? pathOf(info.pidlRoot) : std::string("/");
    if (browser.root_.empty())
        return nullptr;
    const DialogTemplate t = makeTemplate(info);
    const INT_PTR result =
        DialogBoxIndirectParamA(nullptr, &t, info.hwndOwner, procedure, reinterpret_cast<LPARAM>(&browser));
    if (result != IDOK || browser.chosen_.empty())
        return nullptr;
    if (info.pszDisplayName) {
        const auto slash = browser.chosen_.rfind('/');
        // The display name is the last component, "/usr/share" giving "share", or "/" itself; it
        // is cut to MAX_PATH - 1 characters so the copy with its terminator fits.
        std::string name = browser.chosen_ == "/" ? "/" : browser.chosen_.substr(slash + 1);
        name.resize(std::min<std::size_t>(name.size(), MAX_PATH - 1));
        std::memcpy(info.pszDisplayName, name.c_str(), name.size() + 1);
    }
    return makeItem(browser.chosen_);
}

DialogTemplate FolderBrowser::makeTemplate(const BROWSEINFOA& info)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.title = "Browse for Folder";
    t.cx = 212;
    t.cy = 190;
    t.controls = {
        dialogItem(WC_STATICA, info.lpszTitle ? info.lpszTitle : "", LUMO_BFF_TITLE, 7, 5, 198, 16, SS_LEFT | SS_NOPREFIX),
        dialogItem(WC_EDITA, "", LUMO_BFF_PATH, 7, 24, 198, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP),
        dialogItem(WC_LISTVIEWA, "", LUMO_BFF_LIST, 7, 40, 198, 122,
             LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP),
        dialogItem(WC_BUTTONA, "OK", IDOK, 101, 169, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        dialogItem(WC_BUTTONA, "Cancel", IDCANCEL, 155, 169, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

INT_PTR FolderBrowser::onInitDialog()
{
    LVCOLUMNA column {};
    column.mask = LVCF_WIDTH;
    column.cx = 400;
    SendDlgItemMessageA(dialog_, LUMO_BFF_LIST, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    SendDlgItemMessageA(dialog_, LUMO_BFF_LIST, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                        LVS_EX_FULLROWSELECT);
    // Without a root the browser opens at the user's home folder.
    std::string start = root_;
    if (!info_.pidlRoot)
        if (const char* home = std::getenv("HOME"); home && isFolder(home))
            start = home;
    navigate(start);
    // Focus is moved to the path field here through WM_NEXTDLGCTL, so FALSE is returned to keep
    // the dialog from placing focus itself.
    SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, LUMO_BFF_PATH)), TRUE);
    return FALSE;
}

void FolderBrowser::navigate(const std::string& folder)
{
    folder_ = withoutSlash(folder);
    SetDlgItemTextA(dialog_, LUMO_BFF_PATH, folder_.c_str());
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder_.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            // Names starting with a dot, "." and ".." among them, are skipped; stat follows links,
            // so a link to a folder is listed too.
            if (!name.empty() && name[0] != '.' && isFolder(childOf(folder_, name)))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    entries_.clear();
    // Never above the root the caller gave.
    if (folder_ != withoutSlash(root_))
        entries_.push_back("..");
    entries_.insert(entries_.end(), names.begin(), names.end());
    HWND list = GetDlgItem(dialog_, LUMO_BFF_LIST);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // Rows are inserted in entries_ order, so a list index is also an index into entries_.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        LVITEMA item {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<LPSTR>(entries_[i].c_str());
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

int FolderBrowser::selectedEntry() const
{
    return static_cast<int>(
        SendDlgItemMessageA(dialog_, LUMO_BFF_LIST, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

INT_PTR FolderBrowser::onCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    // IDOK also arrives when Enter hits the default OK button, which is why onOk checks focus
    // first.
    case IDOK: onOk(); return TRUE;
    case IDCANCEL: EndDialog(dialog_, IDCANCEL); return TRUE;
    default: return FALSE;
    }
}

INT_PTR FolderBrowser::onNotify(const NMHDR& header)
{
    if (header.idFrom != LUMO_BFF_LIST)
        return FALSE;
    if (header.code == LVN_ITEMCHANGED)
        onSelectionChanged();
    else if (header.code == NM_DBLCLK)
        openSelected();
    // LVN_ITEMCHANGED also comes when a row loses selection; onSelectionChanged then finds no
    // selected row and leaves the field as it is.
    return FALSE;
}

void FolderBrowser::onSelectionChanged()
{
    const int index = selectedEntry();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return;
    const std::string& name = entries_[static_cast<std::size_t>(index)];
    // The field shows the path the highlighted row stands for, so OK then takes it; ".." maps to
    // the parent of folder_.
    const std::string path = name == ".." ? parentOf(folder_) : childOf(folder_, name);
    SetDlgItemTextA(dialog_, LUMO_BFF_PATH, path.c_str());
}

void FolderBrowser::openSelected()
{
    const int index = selectedEntry();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return;
    const std::string& name = entries_[static_cast<std::size_t>(index)];
    navigate(name == ".." ? parentOf(folder_) : childOf(folder_, name));
}

void FolderBrowser::onOk()
{
    // Enter in the list opens the folder there rather than ending.
    if (GetFocus() == GetDlgItem(dialog_, LUMO_BFF_LIST) && selectedEntry() >= 0) {
        openSelected();
        return;
    }
    char typed[4096] = {};
    GetDlgItemTextA(dialog_, LUMO_BFF_PATH, typed, sizeof typed);
    // Relative text is joined to folder_, so "docs" typed in "/usr/share" becomes
    // "/usr/share/docs".
    std::string path = typed;
    if (!path.empty() && path[0] != '/')
        path = childOf(folder_, path);
    // Only file-system folders can be chosen, and none above the root.
    const std::string root = withoutSlash(root_);
    path = withoutSlash(path);
    // A prefix test with a trailing slash: for root "/usr", "/usr/share" is inside but "/usrlocal"
    // is not; a root of "/" admits every path.
    const bool inside = root == "/" || path == root || path.rfind(root + "/", 0) == 0;
    if (path.empty() || !isFolder(path) || !inside) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    chosen_ = path;
    EndDialog(dialog_, IDOK);
}

} // namespace lumo

HRESULT SHGetMalloc(LPMALLOC* allocator)
{
    if (!allocator)
        return E_INVALIDARG;
    *allocator = &lumo::FolderBrowser::allocator();
    (*allocator)->AddRef();
    return S_OK;
}

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info)
{
    return info ? lumo::FolderBrowser::run(*info) : nullptr;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST item, LPSTR path)
{
    if (!path)
        return FALSE;
    const std::string found = lumo::FolderBrowser::pathOf(item);
    // Paths of MAX_PATH or more characters would not fit with their terminator, so they fail like
    // unknown items, leaving an empty string.
    if (found.empty() || found.size() >= MAX_PATH) {
        path[0] = '\0';
        return FALSE;
    }
    std::memcpy(path, found.c_str(), found.size() + 1);
    return TRUE;
}
