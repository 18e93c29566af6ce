/*
 * Shows message boxes captioned with the application's name and owned by the top-level window of
 * the active window, or of the main window. A box whose type has no icon gets one chosen by its
 * buttons. The string-id overload loads the text from the string table and forwards it.
 */
#include "framework/AfxMessageBox.h"

#include "framework/CString.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

namespace {

UINT withDefaultIcon(UINT type)
{
    // Any icon bit the caller set keeps the caller's choice.
    if (type & MB_ICONMASK)
        return type;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL: return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL: return type | MB_ICONQUESTION;
    default: return type;
    }
}

// The top-level window of this thread the user works in: the active one,
// else the main window.
HWND boxOwner()
{
    HWND owner = GetActiveWindow();
    if (!owner && AfxGetMainWnd())
        owner = AfxGetMainWnd()->m_hWnd;
    // GA_ROOT climbs from a focused child control to its top-level window; with no window at all
    // the box has no owner.
    return owner ? GetAncestor(owner, GA_ROOT) : nullptr;
}

} // namespace

int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    return MessageBoxA(boxOwner(), text, AfxGetAppName(), withDefaultIcon(type));
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(promptId);
    // The help id is passed on, but the text overload ignores it.
    return AfxMessageBox(text, type, helpId);
}
