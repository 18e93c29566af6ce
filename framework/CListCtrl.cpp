/*
 * Drives the list view control with LVM_ messages, filling LVCOLUMNA and LVITEMA structures on the
 * stack for each call. Only the mask bits for the fields a call sets are turned on. Text goes in
 * and out as ANSI strings, and the text-returning overload grows its buffer until the whole string
 * fits.
 */
#include "framework/CListCtrl.h"

#include "platform/controls/Controls.h"

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTVIEWA, "", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int subItem)
{
    LVCOLUMNA info {};
    info.mask = LVCF_TEXT | LVCF_FMT;
    info.fmt = format;
    info.pszText = const_cast<LPSTR>(heading);
    // Width and subitem are added to the mask only when given, so -1 leaves the control's own
    // defaults.
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem != -1) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::DeleteColumn(int column)
{
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)));
}

int CListCtrl::GetColumnWidth(int column) const
{
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)));
}

int CListCtrl::InsertItem(int item, LPCSTR text)
{
    LVITEMA info {};
    // Only text is set, so subitem 0 gets the text and the item data stays zero.
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.pszText = const_cast<LPSTR>(text);
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::DeleteItem(int item)
{
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item)));
}

BOOL CListCtrl::DeleteAllItems()
{
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}

int CListCtrl::GetItemCount() const
{
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCSTR text)
{
    // LVM_SETITEMTEXTA takes the item from WPARAM and reads only iSubItem and pszText, so no mask
    // is needed.
    LVITEMA info {};
    info.iSubItem = subItem;
    info.pszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::GetItemText(int item, int subItem, LPSTR buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    LVITEMA info {};
    info.iSubItem = subItem;
    info.pszText = buffer;
    info.cchTextMax = size;
    // Emptying the buffer first means a failed lookup reads as an empty string. The result is the
    // count of characters copied.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    // Grows the buffer until the text fits with room to spare.
    CString text;
    for (int size = 256;; size *= 2) {
        // The control is told size + 1 characters of room, so a result of size characters means
        // the text may have been cut off. For a 300-character text, the first pass returns 256 and
        // the second, with size 512, returns 300 and stops.
        const int copied = GetItemText(item, subItem, text.GetBuffer(size), size + 1);
        text.ReleaseBuffer(copied);
        if (copied < size)
            return text;
    }
}

int CListCtrl::GetNextItem(int start, int flags) const
{
    // flags takes LVNI_ values in the low word.
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMA info {};
    info.state = state;
    info.stateMask = mask;
    // Only the state bits in mask change; an item of -1 applies the change to every item.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}

UINT CListCtrl::GetSelectedCount() const
{
    return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT));
}

BOOL CListCtrl::EnsureVisible(int item, BOOL partialOK)
{
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOK));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEMA info {};
    info.mask = LVIF_PARAM;
    info.iItem = item;
    // LVIF_PARAM limits the change to the item's lParam, leaving its text alone.
    info.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&info)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    LVITEMA info {};
    info.mask = LVIF_PARAM;
    info.iItem = item;
    // If the item does not exist the call fails and the zeroed lParam, 0, is returned.
    SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
    return static_cast<DWORD_PTR>(info.lParam);
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const
{
    if (!rect)
        return FALSE;
    // LVM_GETITEMRECT reads the LVIR_ code from rect->left before filling the rectangle.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info {};
    info.pt = point;
    const int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    // The flags are copied even when no item was hit, in which case the result is -1.
    if (flags)
        *flags = info.flags;
    return item;
}
