// A window as the framework sees it: an object bound to a window handle
// through the handle map, whose messages run through the message maps of
// its class chain before they reach the default procedure (or, for a
// subclassed control, the control's own procedure).
#pragma once

#include "framework/CCmdTarget.h"
#include "framework/CFont.h"
#include "framework/CMenu.h"
#include "framework/CRect.h"
#include "framework/CString.h"
#include "platform/user/User.h"
// Dialogs.h maps SetDlgItemText and friends to their A names; the members
// below must see the same mapping in every file.
#include "platform/dialogs/Dialogs.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys the window if this object still owns one.
    ~CWnd() override;

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // ----------------------------------------------------- handle map
    // The object bound to the window, or a temporary one for a window the
    // framework does not know (kept until DeleteTempMap); null for a null
    // or dead handle.
    static CWnd* FromHandle(HWND window);
    // Only the object bound by Attach, SubclassWindow or CreateEx.
    static CWnd* FromHandlePermanent(HWND window);
    static void DeleteTempMap();
    BOOL Attach(HWND window);
    HWND Detach();
    // Binds the object to an existing window and routes its messages
    // through the message maps; what they do not handle goes on to the
    // window's own procedure.
    BOOL SubclassWindow(HWND window);
    HWND UnsubclassWindow();

    // ------------------------------------------------------- creation
    // With a null class name the window gets the framework's own class.
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    // A child window: CreateEx without extended style.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        LPVOID param = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual BOOL DestroyWindow();

    // ------------------------------------------------------- wrappers
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    // The parent of a child window, the owner of a top-level one.
    CWnd* GetParent() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add);
    BOOL ModifyStyleEx(DWORD remove, DWORD add);
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Wrappers over the platform's window functions (CWndServices.cpp).
    BOOL ShowWindow(int command);
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsChild(const CWnd* window) const;
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
    // Centres the window over its owner (or parent, or the given window),
    // or over the screen when it has none.
    void CenterWindow(CWnd* alternate = nullptr);
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, LPSTR buffer, int size) const;
    int GetDlgItemText(int id, CString& text) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetTopLevelParent() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    HICON SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const;
    // The window's system menu as a temporary object; revert restores the default one.
    CMenu* GetSystemMenu(BOOL revert) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // ----------------------------------------------------- modal loop
    // Modal-loop flags: no WM_ENTERIDLE to the parent; show the window once
    // the queue first runs dry.
    static constexpr DWORD MLF_NOIDLEMSG = 0x0001;
    static constexpr DWORD MLF_SHOWONIDLE = 0x0004;
    // Takes and dispatches messages, each offered to PreTranslateMessage
    // first, until EndModalLoop; returns its result. An EndModalLoop that
    // came before the loop (a dialog ended while it was being set up) makes
    // the loop return at once. WM_QUIT, or the window going away, ends the
    // loop with -1; WM_QUIT is posted again for the loop outside.
    int RunModalLoop(DWORD flags = 0);
    void EndModalLoop(int result);
    BOOL ContinueModal() const { return m_modalState == ModalState::Running; }

    // ------------------------------------------------ message routing
    // Called for every message taken from the queue for this window or a
    // descendant before it is dispatched; TRUE means it was consumed.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers the message to the window it is for and then to each parent,
    // up to and including stop; TRUE as soon as one consumes it.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE when the message maps handled the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // What the window would do without the framework.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc for the message being handled now.
    LRESULT Default();

    // A command or notification from a child goes back to the child first
    // (reflection); only when the child does not take it does the parent's
    // own map see it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The child's side of reflection: the parent's message arrives here,
    // and the default runs it through this class's reflected entries.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Offers a parent's message to the framework object of child.
    static BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Runs just before a subclassed window's messages start coming here.
    virtual void PreSubclassWindow();
    // Runs after the window is gone and the object unbound; a class whose
    // objects live on the heap on their own may delete itself here.
    virtual void PostNcDestroy();

    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlType);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    void OnNcDestroy();

    // The procedure a subclassed window had before; null for windows of
    // the framework's own class.
    WNDPROC m_pfnSuper = nullptr;

    // Ended before its loop ran, or idle; a window about to run a modal
    // loop again starts from Idle.
    enum class ModalState { Idle, Running, Ended };
    ModalState m_modalState = ModalState::Idle;
    int m_modalResult = -1;

    friend LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    void finishDestroy();
    BOOL dispatchCommand(WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL dispatchCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// The window procedure of every framework window.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// The class name CreateEx uses when given none.
LPCSTR AfxFrameworkWindowClass();
