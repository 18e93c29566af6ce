// Dropped files: the HDROP a window gets with WM_DROPFILES.
#include "platform/user/DropFiles.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

struct Drop {
    POINT point;
    std::vector<std::string> paths;
};

struct DropTable {
    std::mutex mutex;
    std::map<HDROP, Drop> drops;
    // Handles count up from here in steps of 4, so the first is 0x4D04; they are map keys only and
    // point at nothing.
    std::uintptr_t next = 0x4D00;
};

DropTable& table()
{
    static DropTable t;
    return t;
}

} // namespace

namespace lumo {

HDROP createDrop(POINT clientPoint, std::vector<std::string> paths)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    const auto handle = reinterpret_cast<HDROP>(t.next += 4);
    t.drops[handle] = Drop {clientPoint, std::move(paths)};
    return handle;
}

} // namespace lumo

void DragAcceptFiles(HWND window, BOOL accept)
{
    // Only WS_EX_ACCEPTFILES is toggled; the other extended style bits are kept.
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    SetWindowLongPtrA(window, GWL_EXSTYLE, accept ? style | WS_EX_ACCEPTFILES : style & ~WS_EX_ACCEPTFILES);
}

// Index 0xFFFFFFFF gives the number of paths, and a null buffer gives one path's length without
// its terminator. Otherwise the path is copied and cut to size - 1 characters, and the copied
// length is returned. Example: a 10-character path into a 6-byte buffer copies 5 characters and
// returns 5.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.drops.find(drop);
    if (it == t.drops.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const auto& paths = it->second.paths;
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(paths.size());
    if (index >= paths.size())
        return 0;
    const std::string& path = paths[index];
    if (!buffer)
        return static_cast<UINT>(path.size());
    if (size == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.drops.find(drop);
    if (it == t.drops.end() || !point)
        return FALSE;
    *point = it->second.point;
    return TRUE;
}

// Forgets the drop, after which the handle is unknown to the queries; unknown handles are ignored
// here.
void DragFinish(HDROP drop)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.drops.erase(drop);
}
