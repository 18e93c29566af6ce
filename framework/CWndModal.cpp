// CWnd's modal loop: the framework's own, so that every message of a modal
// window passes PreTranslateMessage the same way the application's loop
// hands it over.
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "platform/kernel/Kernel.h"

namespace {

// The menu-or-dialog code WM_ENTERIDLE carries for a dialog box.
constexpr WPARAM IdleInDialog = 0;

} // namespace

int CWnd::RunModalLoop(DWORD flags)
{
    if (m_modalState == ModalState::Ended) {
        m_modalState = ModalState::Idle;
        return m_modalResult;
    }
    m_modalState = ModalState::Running;
    m_modalResult = -1;
    bool shown = !(flags & MLF_SHOWONIDLE) || (GetStyle() & WS_VISIBLE);
    HWND self = m_hWnd;
    while (m_modalState == ModalState::Running) {
        if (!::IsWindow(self)) {
            m_modalResult = -1;
            break;
        }
        MSG waiting;
        if (!PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!shown) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                shown = true;
            }
            if (!(flags & MLF_NOIDLEMSG))
                if (HWND parent = ::GetParent(self))
                    ::SendMessageA(parent, WM_ENTERIDLE, IdleInDialog, reinterpret_cast<LPARAM>(self));
        }
        if (m_modalState != ModalState::Running)
            break;
        if (!AfxPumpMessage()) {
            // The loop outside must end too, with the code it was asked for.
            PostQuitMessage(static_cast<int>(AfxGetCurrentMessage()->wParam));
            m_modalResult = -1;
            break;
        }
    }
    m_modalState = ModalState::Idle;
    return m_modalResult;
}

void CWnd::EndModalLoop(int result)
{
    m_modalResult = result;
    const bool wake = m_modalState == ModalState::Running;
    m_modalState = ModalState::Ended;
    // The loop may be waiting in GetMessage; the window itself may be gone.
    if (wake)
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}
