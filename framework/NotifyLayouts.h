// The layouts of the notification records the framework reads while
// routing: the header every WM_NOTIFY carries, and the owner-draw records.
// FIXME: the platform's controls will declare NMHDR, DRAWITEMSTRUCT and
// MEASUREITEMSTRUCT themselves; switch to those once they exist.
#pragma once

#include "platform/base/Types.h"

namespace lumo::framework {

struct NotifyHeader {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

struct DrawItemRecord {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem; // the menu handle for menu items
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};

struct MeasureItemRecord {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};

// Owner-draw control types.
constexpr UINT OwnerDrawMenu = 1;

} // namespace lumo::framework
