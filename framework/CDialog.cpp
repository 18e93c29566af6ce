/*
 * Makes dialogs from a template id or an in-memory template. DoModal and Create both go through
 * createWindow, which passes this object as the creation parameter. AfxDlgProc uses it to bind the
 * object at WM_INITDIALOG and call OnInitDialog. OnInitDialog fills the controls with
 * UpdateData(FALSE), and OnOK reads them back with UpdateData(TRUE) before ending the dialog.
 * DoModal disables the owner's top-level window while the framework's modal loop runs, then
 * re-enables it before the dialog is destroyed.
 */
#include "framework/CDialog.h"

#include "framework/CWinApp.h"
#include "framework/DialogTable.h"

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId)
    , m_pParentWnd(parent)
{
}

CDialog::CDialog(LPCDLGTEMPLATE dialogTemplate, CWnd* parent)
    : m_lpDialogTemplate(dialogTemplate)
    , m_pParentWnd(parent)
{
}

const MessageMap* CDialog::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::Command<&CDialog::OnOK>(IDOK),
        On::Command<&CDialog::OnCancel>(IDCANCEL),
    };
    // Chains to CWnd's map, so commands other than IDOK and IDCANCEL are looked up in the base
    // map.
    static constexpr MessageMap map {&CWnd::messageMap, entries};
    return &map;
}

INT_PTR AfxDlgProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // Only CDialog hands this procedure out, with itself as the parameter.
    auto* object = reinterpret_cast<CDialog*>(lParam);
    // A window already bound is not subclassed again. When there is no object or binding fails,
    // TRUE is returned without calling OnInitDialog.
    if (!object || (!CWnd::FromHandlePermanent(dialog) && !object->SubclassWindow(dialog)))
        return TRUE;
    return object->OnInitDialog();
}

LPCDLGTEMPLATE CDialog::resolveTemplate() const
{
    // An explicit template wins; otherwise the template is looked up by id, and the result is null
    // when none is found.
    return m_lpDialogTemplate ? m_lpDialogTemplate : AfxFindDialog(m_nIDTemplate);
}

HWND CDialog::createWindow(HWND owner)
{
    LPCDLGTEMPLATE dialogTemplate = resolveTemplate();
    // Returns null when there is no template or the object already has a window, so Create on a
    // live dialog fails.
    if (!dialogTemplate || m_hWnd)
        return nullptr;
    return CreateDialogIndirectParamA(AfxGetInstanceHandle(), dialogTemplate, owner, &AfxDlgProc,
                                      reinterpret_cast<LPARAM>(this));
}

INT_PTR CDialog::DoModal()
{
    // Without a parent the dialog belongs to the main window, as on the original.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
    // The top-level ancestor is used, so a child window given as parent still disables its frame.
    if (owner)
        owner = GetAncestor(owner, GA_ROOT);
    // Holds true only when the owner was enabled beforehand, so an owner that was already disabled
    // stays disabled afterwards.
    const bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner)
        ::EnableWindow(owner, FALSE);

    m_modalState = ModalState::Idle;
    m_nModalResult = -1;
    m_inDoModal = true;
    HWND dialog = createWindow(owner);
    // With no window and no Ended state, the loop is skipped and m_nModalResult stays -1.
    if (dialog || m_modalState == ModalState::Ended)
        RunModalLoop(MLF_SHOWONIDLE);
    m_inDoModal = false;

    // The owner comes back before the dialog goes, so activation returns to it.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (disabledOwner)
        ::EnableWindow(owner, TRUE);
    if (owner && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_lpDialogTemplate = nullptr;
    m_pParentWnd = parent;
    return createWindow(parent ? parent->m_hWnd : nullptr) != nullptr;
}

BOOL CDialog::Create(LPCDLGTEMPLATE dialogTemplate, CWnd* parent)
{
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return createWindow(parent ? parent->m_hWnd : nullptr) != nullptr;
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    // Only a run inside DoModal ends the framework loop; a modeless dialog just gets ::EndDialog.
    if (m_inDoModal)
        EndModalLoop(result);
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    // FALSE if any DDX routine called Fail during this exchange.
    return !dx.failed();
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // The dialog manager's keys (Tab, arrows, Enter, Esc, mnemonics) and the
    // mouse; other messages go their ordinary way.
    const bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                       (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    // Only keyboard and mouse messages aimed at the dialog or one of its descendants reach
    // IsDialogMessageA; with no window the result is FALSE.
    if (!input || !m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return FALSE;
    return IsDialogMessageA(m_hWnd, msg);
}
