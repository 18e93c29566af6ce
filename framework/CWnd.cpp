/*
 * Binds framework CWnd objects to window handles and routes window messages to them. Per-thread
 * maps hold permanent bindings, made by Attach, creation and subclassing, and temporary wrappers
 * that FromHandle makes for unbound handles until DeleteTempMap drops them. Each message passes
 * through AfxWndProc, which binds a window under creation on its first message. It then reaches
 * AfxCallWndProc, which records the current message for Default and releases the handle on
 * WM_NCDESTROY. Finally WindowProc and OnWndMsg split out commands, notifications and control
 * colors and send the rest to the message map. Notifications from a bound child are first offered
 * to that child's object under ReflectedMessage numbers.
 */
#include "framework/CWnd.h"

#include "framework/CDC.h"
#include "framework/CMenu.h"
#include "framework/CWinApp.h"
#include "platform/controls/Controls.h"
#include "platform/kernel/Kernel.h"

#include <memory>
#include <unordered_map>

namespace {

// Windows belong to the thread that made them, and so do the objects bound
// to them: each thread has its own maps.
struct HandleMaps {
    // These are non-owning pointers; an entry lives from Attach until Detach.
    std::unordered_map<HWND, CWnd*> permanent;
    // These wrappers are owned by the map, made by FromHandle for handles with no bound object,
    // and valid only until clearTemporary.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;

    ~HandleMaps() { clearTemporary(); }
    void clearTemporary()
    {
        // A temporary object never owns its window.
        for (auto& [handle, window] : temporary)
            window->m_hWnd = nullptr;
        temporary.clear();
    }
};

HandleMaps& handleMaps()
{
    // thread_local gives each thread its own maps; they are destroyed at thread exit, which also
    // releases that thread's temporaries.
    thread_local HandleMaps maps;
    return maps;
}

// The message being handled now, for Default().
MSG& currentMessage()
{
    thread_local MSG message {};
    return message;
}

// The object whose CreateEx is running: the first message of its new
// window binds them, so WM_NCCREATE and WM_CREATE reach the object.
CWnd*& windowBeingCreated()
{
    // This is null whenever no CreateEx is waiting for its window's first message.
    thread_local CWnd* window = nullptr;
    return window;
}

HWND parentOf(HWND window)
{
    return ::GetParent(window);
}

// A child of parent bound to a framework object, by control id. Only such
// children can take a reflected message.
// Reflected notifications carry pointers and are only ever made by the
// framework itself (ReflectChildNotify), never sent. The numbers lie in the
// range any process may send to a window, so one that arrives as a message
// is not taken for a reflection.
bool isReflectedNumber(UINT message)
{
    return message >= ReflectedMessage(0) && message <= ReflectedMessage(WM_CTLCOLORSTATIC);
}

CWnd* frameworkChildById(HWND parent, UINT id)
{
    // The scan is linear over this thread's bindings, and the first match is returned.
    for (const auto& [handle, window] : handleMaps().permanent)
        if (parentOf(handle) == parent && static_cast<UINT>(::GetDlgCtrlID(handle)) == id)
            return window;
    return nullptr;
}

} // namespace

CWnd* On::detail::windowFromHandle(HWND window)
{
    return CWnd::FromHandle(window);
}

// ------------------------------------------------------------ message map

const MessageMap* CWnd::messageMap()
{
    // The base map covers control color, owner draw and destruction, so reflection and handle
    // release work in every derived class.
    static constexpr MessageMapEntry entries[] = {
        On::CtlColor<&CWnd::OnCtlColor>(),
        On::DrawItem<&CWnd::OnDrawItem>(),
        On::MeasureItem<&CWnd::OnMeasureItem>(),
        On::NcDestroy<&CWnd::OnNcDestroy>(),
    };
    // Messages not in these entries fall back to CCmdTarget's map.
    static constexpr MessageMap map {&CCmdTarget::messageMap, entries};
    return &map;
}

// ------------------------------------------------------------- handle map

CWnd::~CWnd()
{
    // Only the bound object destroys its window. The resulting WM_NCDESTROY runs finishDestroy,
    // which normally clears m_hWnd before the next check.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    // The window may live on in another thread or have been destroyed
    // behind our back; either way this object is gone.
    if (m_hWnd)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    auto& permanent = handleMaps().permanent;
    auto it = permanent.find(window);
    return it == permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (CWnd* known = FromHandlePermanent(window))
        return known;
    // Null or dead handles give null rather than a wrapper.
    if (!window || !IsWindow(window))
        return nullptr;
    // operator[] inserts an empty slot that is filled once, so repeated calls for one handle
    // return the same wrapper until the map is cleared.
    auto& slot = handleMaps().temporary[window];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = window;
    }
    return slot.get();
}

void CWnd::DeleteTempMap()
{
    handleMaps().clearTemporary();
}

BOOL CWnd::Attach(HWND window)
{
    // A null handle, an object that already has a handle, or a handle already bound elsewhere is
    // refused, keeping one object per handle and one handle per object.
    if (!window || m_hWnd || FromHandlePermanent(window))
        return FALSE;
    handleMaps().permanent[window] = this;
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    auto& permanent = handleMaps().permanent;
    // The entry is erased only if it names this object, so detaching a temporary leaves another
    // object's binding intact.
    if (auto it = permanent.find(window); it != permanent.end() && it->second == this)
        permanent.erase(it);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    // Only a window of this thread has a procedure this object can stand in front of.
    if (!IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId() || !Attach(window))
        return FALSE;
    // The hook runs after binding but before the window procedure is replaced.
    PreSubclassWindow();
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window of the framework's own class needs no procedure behind it.
    m_pfnSuper = previous == &AfxWndProc ? nullptr : previous;
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    // The saved procedure is restored only when one was kept at subclassing.
    if (m_pfnSuper)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// --------------------------------------------------------------- creation

LPCSTR AfxFrameworkWindowClass()
{
    // The lambda runs once per process on the first call, so the class is registered only once.
    static const char* name = [] {
        WNDCLASSEXA info {};
        info.cbSize = sizeof info;
        info.style = CS_DBLCLKS;
        info.lpfnWndProc = &AfxWndProc;
        info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        info.lpszClassName = "LumoWnd";
        RegisterClassExA(&info);
        return "LumoWnd";
    }();
    return name;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&)
{
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    // The field order follows CREATESTRUCTA: parameters, instance, menu, parent, cy, cx, y, x,
    // style, name, class and extended style, so height and width precede y and x.
    CREATESTRUCTA cs {param, AfxGetInstanceHandle(), idOrMenu, parent, height, width, y, x, static_cast<LONG>(style),
                      windowName, className ? className : AfxFrameworkWindowClass(), exStyle};
    // PreCreateWindow may edit cs, and the edited values are the ones created.
    if (!PreCreateWindow(cs))
        return FALSE;
    // The outer object is saved so that a window created inside another creation's handlers
    // restores it afterwards.
    CWnd* outer = windowBeingCreated();
    windowBeingCreated() = this;
    HWND window = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                  cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // AfxWndProc clears the slot when it binds this object; if the slot still holds this object,
    // no message reached AfxWndProc, so the class has its own procedure.
    const bool bound = windowBeingCreated() != this;
    windowBeingCreated() = outer;
    if (!window)
        return FALSE;
    // FIXME: a window of another class is only subclassed once it exists,
    // so this object misses its WM_NCCREATE and WM_CREATE.
    if (!bound)
        return SubclassWindow(window);
    // The result is TRUE only if the handle bound by the first message is the one CreateWindowExA
    // returned.
    return m_hWnd == window;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // For example, rect {10,20,110,70} gives x 10, y 20, width 100 and height 50.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

void CWnd::PreSubclassWindow()
{
}

void CWnd::PostNcDestroy()
{
}

// --------------------------------------------------------------- wrappers

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int id)
{
    // SetWindowLongPtrA returns the previous id.
    return static_cast<int>(SetWindowLongPtrA(m_hWnd, GWLP_ID, id));
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(parentOf(m_hWnd));
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    const DWORD style = GetStyle();
    // For example, style 0x3 with remove 0x1 and add 0x4 gives 0x6; an unchanged result writes
    // nothing and returns FALSE.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add)
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    return TRUE;
}

void CWnd::SetWindowText(LPCSTR text)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int CWnd::GetWindowText(LPSTR buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    return static_cast<int>(SendMessage(WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::GetWindowText(CString& text) const
{
    const int length = GetWindowTextLength();
    GetWindowText(text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(SendMessage(WM_GETTEXTLENGTH));
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

// -------------------------------------------------------- message routing

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    // Each bound object from the target window upward is offered the message. stop is inclusive,
    // because it is checked after its own offer, and a null stop walks to the top.
    for (HWND window = msg->hwnd; window; window = parentOf(window)) {
        if (CWnd* target = FromHandlePermanent(window); target && target->PreTranslateMessage(msg))
            return TRUE;
        if (window == stop)
            break;
    }
    return FALSE;
}

LRESULT AfxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* window = CWnd::FromHandlePermanent(handle);
    // An unbound handle during a creation is taken by the waiting object on its first message.
    // Clearing the slot binds only one window to that object and tells CreateEx that binding
    // happened.
    if (!window && windowBeingCreated() && windowBeingCreated()->Attach(handle)) {
        window = windowBeingCreated();
        windowBeingCreated() = nullptr;
    }
    if (!window)
        return DefWindowProcA(handle, message, wParam, lParam);
    return AfxCallWndProc(window, handle, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The current message is saved and restored so that, after a nested sent message returns,
    // Default in the outer handler still sees its own message.
    const MSG outer = currentMessage();
    currentMessage() = MSG {handle, message, wParam, lParam, 0, {0, 0}};
    const LRESULT result = window->WindowProc(message, wParam, lParam);
    // A class that handled WM_NCDESTROY itself still has to let go of the
    // dead handle.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(handle) == window)
        window->finishDestroy();
    currentMessage() = outer;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND: return dispatchCommand(wParam, lParam, result);
    case WM_NOTIFY: return OnNotify(wParam, lParam, result);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return dispatchCtlColor(message, wParam, lParam, result);
    // Numbers in the reflected range go straight to the default procedure.
    default: return !isReflectedNumber(message) && DispatchToMap(message, 0, 0, wParam, lParam, *result);
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window forwards to its previous procedure so its original class keeps its
    // behaviour.
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // This uses the message AfxCallWndProc recorded, so it is only meaningful inside a handler.
    const MSG& message = currentMessage();
    return DefWindowProc(message.message, message.wParam, message.lParam);
}

BOOL CWnd::dispatchCommand(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!OnCommand(wParam, lParam))
        return FALSE;
    *result = 1;
    return TRUE;
}

BOOL CWnd::dispatchCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // ctlType is the offset from WM_CTLCOLORMSGBOX; for example, WM_CTLCOLORBTN gives 3, which is
    // CTLCOLOR_BTN.
    CtlColorArgs args {reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message - WM_CTLCOLORMSGBOX};
    return DispatchToMap(WM_CTLCOLOR_FAMILY, 0, 0, wParam, reinterpret_cast<LPARAM>(&args), *result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (!control) {
        // An accelerator (code 1) is the same command as its menu item.
        code = 0;
    } else if (ReflectToChild(control, WM_COMMAND, wParam, lParam, nullptr)) {
        return TRUE;
    }
    // A command the child did not take goes to command routing with its id, code and control.
    return OnCmdMsg(id, code, control);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // The child's own object sees the notification first; if it handles it, the parent's map never
    // does.
    if (header->hwndFrom && ReflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, result))
        return TRUE;
    return DispatchToMap(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), wParam, lParam, *result);
}

BOOL CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* window = FromHandlePermanent(child);
    if (!window)
        return FALSE;
    LRESULT ignored = 0;
    // Callers that do not want a result still get a slot, so OnChildNotify can always write one.
    return window->OnChildNotify(message, wParam, lParam, result ? result : &ignored);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Derived classes can override this hook; the base only reflects.
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND:
        // The reflected command is keyed by notification code and control id.
        return DispatchToMap(ReflectedMessage(WM_COMMAND), HIWORD(wParam), LOWORD(wParam), wParam, lParam, *result);
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // This relies on lParam being a header, which OnNotify checks before reflecting.
        return DispatchToMap(ReflectedMessage(WM_NOTIFY), header->code, static_cast<UINT>(header->idFrom), wParam,
                             lParam, *result);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The child's own handle replaces the control handle from lParam.
        CtlColorArgs args {reinterpret_cast<HDC>(wParam), m_hWnd, message - WM_CTLCOLORMSGBOX};
        return DispatchToMap(ReflectedMessage(WM_CTLCOLOR_FAMILY), 0, 0, wParam, reinterpret_cast<LPARAM>(&args),
                             *result);
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return DispatchToMap(ReflectedMessage(message), 0, 0, wParam, lParam, *result);
    default: return FALSE;
    }
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* window, UINT ctlType)
{
    LRESULT result = 0;
    // The original message number is rebuilt from ctlType before the child is asked.
    if (window && ReflectToChild(window->m_hWnd, WM_CTLCOLORMSGBOX + ctlType,
                                 reinterpret_cast<WPARAM>(dc ? dc->m_hDC : nullptr),
                                 reinterpret_cast<LPARAM>(window->m_hWnd), &result))
        return reinterpret_cast<HBRUSH>(result);
    // When no child answers, the brush comes from the default procedure.
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    LRESULT result = 0;
    if (item && item->CtlType == ODT_MENU) {
        // A menu item's record names its menu where a control's names the window.
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem))) {
            menu->DrawItem(item);
            return;
        }
    } else if (item && ReflectToChild(item->hwndItem, WM_DRAWITEM, static_cast<WPARAM>(id),
                                      reinterpret_cast<LPARAM>(item), &result)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    LRESULT result = 0;
    if (item && item->CtlType == ODT_MENU) {
        // The record names only the item, so the menu that holds it answers.
        if (CMenu* menu = CMenu::FindHolder(item->itemID)) {
            menu->MeasureItem(item);
            return;
        }
    } else if (item) {
        // The record names its control only by id.
        if (CWnd* child = frameworkChildById(m_hWnd, item->CtlID);
            child && child->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(item),
                                          &result))
            return;
    }
    // Any item that no menu or child object handles falls through to the default procedure.
    Default();
}

void CWnd::OnNcDestroy()
{
    // The window's own procedure finishes first; only then does the object let go of the handle
    // and run PostNcDestroy.
    Default();
    finishDestroy();
}

void CWnd::finishDestroy()
{
    m_pfnSuper = nullptr;
    // Once the binding is removed, AfxCallWndProc's check no longer matches, so finishDestroy runs
    // once per window.
    Detach();
    PostNcDestroy();
}
