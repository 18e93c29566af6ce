#include "framework/CCmdTarget.h"

// Each map reaches its base class's map through a function pointer; this root map has no base and
// no entries, so it ends every chain.
const MessageMap* CCmdTarget::messageMap()
{
    static constexpr MessageMap map {nullptr, {}};
    return &map;
}

bool CCmdTarget::DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const MessageMapEntry& entry : map->entries)
            if (entry.message == message && entry.code == code && id >= entry.firstId && id <= entry.lastId &&
                entry.thunk(*this, wParam, lParam, result))
                return true;
    return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, HWND control)
{
    LRESULT result = 0;
    // wParam is rebuilt as WM_COMMAND carries it: the id in the low word and the code in the high
    // word.
    return DispatchToMap(WM_COMMAND, static_cast<UINT>(code), id, MAKEWPARAM(id, code),
                         reinterpret_cast<LPARAM>(control), result);
}
