/*
 * Drives the edit control by sending EM_ messages to its window. Create makes the control with
 * empty text.
 */
#include "framework/CEdit.h"

#include "platform/controls/Controls.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_EDITA, "", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    // start goes in WPARAM and end in LPARAM, so an end of -1 selects to the end of the text.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    // Unless noScroll is set, the caret is scrolled into view after the selection changes.
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD from = 0, to = 0;
    // EM_GETSEL writes both character positions into the two DWORDs.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = static_cast<int>(from);
    end = static_cast<int>(to);
}

void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo)
{
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

void CEdit::LimitText(int maxChars)
{
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
}

BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(SendMessage(EM_GETMODIFY));
}

void CEdit::SetModify(BOOL modified)
{
    SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified));
}
