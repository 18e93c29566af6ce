// CWnd's thin wrappers over the platform's window functions.
#include "framework/CWnd.h"

CWnd* CWnd::GetFocus()
{
    // FromHandle gives the bound object or a temporary one kept until DeleteTempMap, and null when
    // no window has the focus.
    return FromHandle(::GetFocus());
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsChild(const CWnd* window) const
{
    // A null window answers FALSE without asking the platform.
    return window && ::IsChild(m_hWnd, window->m_hWnd);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    ::ClientToScreen(m_hWnd, point);
}

// A RECT is laid out as two POINTs (left-top, right-bottom), so both corners are mapped; the null
// handle stands for the screen.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    ::ScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    // Corners become a size: {10, 20, 110, 70} moves to 10, 20 with width 100 and height 50.
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags)
{
    // A null insertAfter passes a null handle.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    // What to centre over, in order: the given window, then the parent, then the owner.
    HWND over = alternate ? alternate->m_hWnd : ::GetParent(m_hWnd);
    if (!over)
        over = ::GetWindow(m_hWnd, GW_OWNER);
    CRect area;
    MONITORINFO monitor {sizeof monitor, {}, {}, 0};
    POINT pointer {0, 0};
    // A target that is not visible is passed over, as if there were none.
    if (over && ::IsWindowVisible(over)) {
        ::GetWindowRect(over, &area);
    } else if (::GetCursorPos(&pointer) &&
               ::GetMonitorInfoA(::MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // Nothing to centre on: the monitor the user works on.
        area = monitor.rcWork;
    } else {
        // Used only when the cursor position or the monitor information cannot be read.
        area = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    CRect window;
    GetWindowRect(&window);
    // An area of 0, 0, 1920, 1080 and a 400 by 300 window give 760, 390.
    CPoint at(area.left + (area.Width() - window.Width()) / 2, area.top + (area.Height() - window.Height()) / 2);
    // A child is placed in its parent's client coordinates.
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &at);
    ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::SetDlgItemText(int id, LPCSTR text)
{
    ::SendMessageA(::GetDlgItem(m_hWnd, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int CWnd::GetDlgItemText(int id, LPSTR buffer, int size) const
{
    // No usable buffer: nothing is sent and 0 comes back.
    if (!buffer || size <= 0)
        return 0;
    // Emptied first so the buffer holds a string even when nothing is copied.
    buffer[0] = '\0';
    return static_cast<int>(::SendMessageA(::GetDlgItem(m_hWnd, id), WM_GETTEXT, static_cast<WPARAM>(size),
                                           reinterpret_cast<LPARAM>(buffer)));
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    // A missing item counts as length 0.
    const int length = item ? static_cast<int>(::SendMessageA(item, WM_GETTEXTLENGTH, 0, 0)) : 0;
    // The buffer holds length characters, and size length + 1 leaves room for the terminator: a
    // five-character text is read with size 6 and copied 5.
    const int copied = GetDlgItemText(id, text.GetBuffer(length), length + 1);
    // The count actually copied, not the expected length, sets the string's length.
    text.ReleaseBuffer(copied);
    return copied;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}

CWnd* CWnd::GetTopLevelParent() const
{
    // GA_ROOT climbs the parent chain to the top-level window.
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase)
{
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, region, flags);
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    // The result is the icon the window had before.
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const
{
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font sends a null handle; redraw travels in lParam.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    // The font handle the window reports, wrapped by CFont::FromHandle.
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}
