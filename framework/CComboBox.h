// The combo box control. Item positions are indexes; CB_ERR (-1) reports
// failure, as the control does.
#pragma once

#include "framework/CWnd.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // An index outside the list leaves no selection.
    int SetCurSel(int index);
    int GetLBTextLen(int index) const;
    void GetLBText(int index, CString& text) const;
    int FindStringExact(int startAfter, LPCSTR text) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
};
