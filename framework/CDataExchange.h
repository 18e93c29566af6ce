// Dialog data exchange: moves values between a dialog's members and its
// controls, in the direction UpdateData asks for, and binds control
// objects to the template's controls.
#pragma once

#include "framework/CString.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate)
        , m_pDlgWnd(dialog)
    {
    }

    // TRUE: controls to members; FALSE: members to controls.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // Marks the exchange as failed; UpdateData then returns FALSE.
    void Fail() { m_failed = true; }
    bool failed() const { return m_failed; }

private:
    bool m_failed = false;
};

// Subclasses the control with that id by the object, once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// A check box's state: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
