// A static text control of a dialog template turned into a web link: it
// fits itself to its text, shows a hand cursor and its target as a tooltip,
// turns red while the mouse rests on it and purple once opened, and opens
// its target when clicked.
#pragma once

#include "framework/CFont.h"
#include "framework/CStatic.h"
#include "framework/CString.h"

// Opens a web address or document: through the desktop first, then through
// the browser registered for ".htm" pages. Above 32 means it was opened;
// anything else is the code ShowOpenError explains.
INT_PTR OpenLink(LPCSTR target, int showCommand);

class HyperlinkLabel : public CStatic {
public:
    HyperlinkLabel();
    ~HyperlinkLabel() override;

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    void SetTarget(LPCSTR text);
    // 1 draws the link underlined; any other mode draws it plain.
    void SetUnderlineMode(int mode);
    void MarkVisited(bool flag);

    const CString& GetTarget() const { return target; }
    bool IsVisited() const { return visited; }
    bool IsMouseOver() const { return mouseOver; }
    HCURSOR GetHandCursor() const { return handCursor; }
    HWND GetToolTip() const { return toolTip; }

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Tells the user why a link could not be opened, by the code OpenLink gave.
    static void ShowOpenError(INT_PTR code);

    static constexpr COLORREF LinkColour = RGB(0, 0, 238);
    static constexpr COLORREF VisitedColour = RGB(85, 26, 139);
    static constexpr COLORREF HoverColour = RGB(255, 0, 0);
    static constexpr UINT HoverPeriod = 100;

protected:
    void PreSubclassWindow() override;

private:
    HBRUSH onCtlColor(CDC* dc, UINT ctlType);
    BOOL onSetCursor(CWnd* window, UINT hitTest, UINT message);
    void onMouseMove(UINT flags, CPoint point);
    void onTimer(UINT_PTR id);
    void onClicked();
    BOOL onEraseBkgnd(CDC* dc);

    void FitToText();
    void LoadHandCursor();
    void createToolTip();
    void selectFont(CFont& font);

    COLORREF linkColour = LinkColour;
    COLORREF visitedColour = VisitedColour;
    COLORREF hoverColour = HoverColour;
    bool mouseOver = false;
    bool visited = false;
    int underlineMode = -1;
    CString target;
    CFont underlinedFont;
    CFont plainFont;
    HCURSOR handCursor = nullptr;
    HWND toolTip = nullptr;
    UINT_PTR hoverTimerId = 100;
};
