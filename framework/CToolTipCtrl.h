// The tooltip control: a popup owned by the window whose tools it shows.
#pragma once

#include "framework/CWnd.h"

class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool of window: with an id, the rectangle given (client
    // coordinates); with id 0, the whole window, known by its handle.
    BOOL AddTool(CWnd* window, LPCSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* window, UINT_PTR id = 0);
    void UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR id = 0);
    void Activate(BOOL activate);
    int SetMaxTipWidth(int width);
    int GetToolCount() const;
    // Hands a message over so the tooltip can tell hovering and leaving.
    void RelayEvent(MSG* msg);
    void Pop();

private:
    static void fillTool(TOOLINFOA& info, CWnd* window, UINT_PTR id, LPCRECT rect);
};
