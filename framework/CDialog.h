// A dialog made from a template. A modal run uses the framework's own
// loop, so every message of the dialog and its controls passes
// PreTranslateMessage before the dialog manager's keyboard handling.
#pragma once

#include "framework/CDataExchange.h"
#include "framework/CWnd.h"
#include "platform/dialogs/Dialogs.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr);

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    // Runs the dialog and returns what EndDialog was given; -1 when the
    // dialog could not be made. The owner (the parent, or the main window)
    // is disabled meanwhile.
    virtual INT_PTR DoModal();
    // A modeless dialog; it shows when its template says WS_VISIBLE.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);

    // Moves data between members and controls; FALSE when an exchange failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Runs UpdateData(FALSE); TRUE lets the dialog manager focus the first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    virtual void DoDataExchange(CDataExchange* dx);

    UINT m_nIDTemplate = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;

private:
    friend INT_PTR AfxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    LPCDLGTEMPLATE resolveTemplate() const;
    HWND createWindow(HWND owner);
    bool m_inDoModal = false;
};

// The dialog procedure of every framework dialog: it binds the object at
// WM_INITDIALOG; afterwards the window procedure routes everything.
INT_PTR AfxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
