/*
 * A thin layer that sends CB_ messages to the combo box window and casts the results. The
 * control's return values, CB_ERR among them, pass through unchanged. GetLBText is the one method
 * that sizes a buffer before asking for the text.
 */
#include "framework/CComboBox.h"

#include "platform/controls/Controls.h"

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_COMBOBOXA, "", style, rect, parent, id);
}

int CComboBox::AddString(LPCSTR text)
{
    // In a sorted combo box the item goes to its sorted place; the return value is the index where
    // it landed.
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::InsertString(int index, LPCSTR text)
{
    // Index -1 appends at the end, and this call does not sort even in a sorted combo box.
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(UINT index)
{
    // Returns the number of items left, or CB_ERR for a bad index.
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetCount() const
{
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

void CComboBox::GetLBText(int index, CString& text) const
{
    const int length = GetLBTextLen(index);
    // A bad index gives CB_ERR as the length; the text is then emptied instead of sizing a buffer
    // from -1.
    if (length < 0) {
        text.Empty();
        return;
    }
    const int copied = static_cast<int>(
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length))));
    // A negative copy count is treated as 0, so a failed read leaves an empty string rather than
    // one with a negative length.
    text.ReleaseBuffer(copied < 0 ? 0 : copied);
}

int CComboBox::FindStringExact(int startAfter, LPCSTR text) const
{
    // The search starts after startAfter, wraps to the top and ignores case; -1 searches the whole
    // list from the first item.
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

void CComboBox::ShowDropDown(BOOL show)
{
    // The message has an effect only for drop-down styles; a simple combo box ignores it.
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show));
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}
