/*
 * Wraps a common-controls tooltip popup: Create makes it topmost and owned by the parent, and each
 * tool call fills a TOOLINFOA through fillTool and sends the matching TTM message to the popup.
 * fillTool decides how a tool is keyed. With id 0 it is keyed by the window's own handle under
 * that window's parent; otherwise it is keyed by the window plus the numeric id. AddTool, DelTool
 * and UpdateTipText therefore reach the same tool only when given the same window and id.
 */
#include "framework/CToolTipCtrl.h"

#include "platform/controls/Controls.h"

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // WS_POPUP is always added to the caller's style, and position and size are left at their
    // defaults because the control places its tip itself when it shows it.
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
}

void CToolTipCtrl::fillTool(TOOLINFOA& info, CWnd* window, UINT_PTR id, LPCRECT rect)
{
    info.cbSize = sizeof info;
    HWND handle = window ? window->m_hWnd : nullptr;
    if (id == 0) {
        // The whole window is the tool; its parent hears about it.
        info.uFlags = TTF_IDISHWND;
        // A window without a parent gives a null owner here.
        info.hwnd = ::GetParent(handle);
        info.uId = reinterpret_cast<UINT_PTR>(handle);
    } else {
        info.uFlags = 0;
        info.hwnd = handle;
        info.uId = id;
    }
    if (rect)
        info.rect = *rect;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCSTR text, LPCRECT rect, UINT_PTR id)
{
    TOOLINFOA info {};
    fillTool(info, window, id, rect);
    info.hinst = nullptr;
    // With null text, LPSTR_TEXTCALLBACKA makes the control ask the owner for the text each time
    // the tip is shown.
    info.lpszText = const_cast<LPSTR>(text ? text : LPSTR_TEXTCALLBACKA);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id)
{
    TOOLINFOA info {};
    fillTool(info, window, id, nullptr);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR id)
{
    TOOLINFOA info {};
    fillTool(info, window, id, nullptr);
    info.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::Activate(BOOL activate)
{
    SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate));
}

int CToolTipCtrl::SetMaxTipWidth(int width)
{
    return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT));
}

void CToolTipCtrl::RelayEvent(MSG* msg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}
