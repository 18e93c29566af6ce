/*
 * Moves values between a dialog and its controls. Each routine finds the control by id in the
 * dialog that dx names and marks the exchange failed when the control is missing. Otherwise it
 * copies in the direction m_bSaveAndValidate gives.
 */
#include "framework/CDataExchange.h"

#include "framework/CWnd.h"
#include "platform/dialogs/Dialogs.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // An object already bound to a window returns at once, so repeated UpdateData calls subclass
    // the control only the first time.
    if (control.m_hWnd)
        return;
    HWND item = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (!item || !control.SubclassWindow(item))
        dx->Fail();
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND dialog = dx->m_pDlgWnd->m_hWnd;
    if (!::GetDlgItem(dialog, id)) {
        dx->Fail();
        return;
    }
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(IsDlgButtonChecked(dialog, id));
    else
        CheckDlgButton(dialog, id, static_cast<UINT>(value));
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND item = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (!item) {
        dx->Fail();
        return;
    }
    if (!dx->m_bSaveAndValidate) {
        ::SendMessageA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
        return;
    }
    // length + 1 gives room for the terminator. ReleaseBuffer then uses the count actually copied,
    // so an empty control leaves an empty string.
    const int length = static_cast<int>(::SendMessageA(item, WM_GETTEXTLENGTH, 0, 0));
    const int copied = static_cast<int>(::SendMessageA(item, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                                       reinterpret_cast<LPARAM>(value.GetBuffer(length))));
    value.ReleaseBuffer(copied);
}
