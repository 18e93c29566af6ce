// The main window's flat tool button: an owner-drawn push button that shows
// only its icon and caption at rest, a raised edge while the mouse is over
// it and a sunken edge, with icon and caption shifted, while pressed. It
// carries a tooltip and can draw over a copy of its parent's pixels.
#pragma once

#include "framework/CButton.h"
#include "framework/CDC.h"
#include "framework/CToolTipCtrl.h"
#include "ui/controls/OwnerDrawMenu.h"

class HoverButton : public CButton {
public:
    HoverButton();
    ~HoverButton() override;

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    // Icon placements against the caption.
    enum Placement : BYTE { IconLeft = 0, IconAbove = 1, IconRight = 2, IconOverlap = 3 };

    // Loads icon resource `resourceId` of the program at width x height
    // (0 x 0: its natural size). 1 when the icon's size cannot be read.
    DWORD AssignIcon(int resourceId, int width, int height);
    // 4 for a placement beyond 3; nothing changes then.
    DWORD SetIconPlacement(int placement, BOOL repaint);
    // 0 shifts by (1, 1) while pressed, 1 by (0, 2); 6 for any other style.
    DWORD SetPushOffsetStyle(int style, BOOL repaint);
    DWORD ResetColors(BOOL repaint);
    // A null text is ignored.
    void SetHintText(LPCSTR text, BOOL activate);
    // The drop-down menu a click opens: the first popup of menu template
    // `menuId`, whose chosen command goes to `parent`. 1 when the template
    // cannot be loaded; the button then has no menu.
    DWORD AssignMenu(UINT menuId, CWnd* parent);
    // Told (message, wParam the popup, lParam) just before the menu opens.
    void SetMenuCallback(HWND window, UINT message, LPARAM lParam);
    // Draw over the parent's pixels instead of a face from now on.
    void UseParentBackground(BOOL repaint);
    void EndHover();

    void DrawItem(DRAWITEMSTRUCT* item) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    bool IsHot() const { return hot; }
    bool IsDefault() const { return isDefault; }
    HICON GetIcon() const { return icon.handle; }
    HWND GetToolTip() const { return tip.m_hWnd; }
    const OwnerDrawMenu& GetMenu() const { return menu; }

    // The three looks of one draw, from the draw-item state.
    struct Look {
        bool pressed = false;
        bool focused = false;
        bool disabled = false;
    };

protected:
    void PreSubclassWindow() override;

    virtual void PaintFace(CDC* dc, const CRect& itemRect, const Look& look);
    virtual void PaintFrame(CDC* dc, const CRect& itemRect, const Look& look);
    virtual void PaintIcon(CDC* dc, bool hasCaption, const CRect& itemRect, CRect& captionRect, const Look& look);
    virtual void PaintCaption(CDC* dc, const CString& caption, const CRect& itemRect, CRect& captionRect,
                              const Look& look);

    // Where the image goes; moves the caption's edges out of its way.
    CRect PlaceImage(bool hasCaption, const CRect& itemRect, CRect& captionRect, bool pressed, int imageWidth,
                     int imageHeight) const;

private:
    void onMouseMove(UINT flags, CPoint point);
    LRESULT onMouseLeave(WPARAM wParam, LPARAM lParam);
    void onKillFocus(CWnd* next);
    void onActivate(UINT state, CWnd* other, BOOL minimised);
    void onEnable(BOOL enable);
    void onCancelMode();
    void onSysColorChange();
    BOOL onEraseBkgnd(CDC* dc);
    HBRUSH onCtlColor(CDC* dc, UINT ctlType);
    UINT onGetDlgCode();
    LRESULT onSetStyle(WPARAM style, LPARAM redraw);
    LRESULT onSetCheck(WPARAM check, LPARAM unused);
    LRESULT onGetCheck(WPARAM unused, LPARAM unused2);
    BOOL onClicked();
    LRESULT onMenuChar(WPARAM wParam, LPARAM lParam);
    void onMeasureItem(int id, MEASUREITEMSTRUCT* item);
    void showMenu();

    void EnsureTip();
    void CopyParentBackground(CDC* dc);
    void releaseBackground();
    void releaseIcon();
    COLORREF backgroundFor(const Look& look) const;
    COLORREF foregroundFor(const Look& look) const;

    bool hot = false;
    bool seeThrough = false;
    // Fixed in this program: every button is flat.
    static constexpr bool flat = true;
    bool isDefault = false;
    // No button of the program is a check box; the state stays clear.
    static constexpr int checkState = 0;
    BYTE placement = IconLeft;
    static constexpr bool drawBorder = true;
    static constexpr bool drawFlatFocus = false;

    COLORREF hotBackground = 0;
    COLORREF hotForeground = 0;
    COLORREF restBackground = 0;
    COLORREF restForeground = 0;
    COLORREF focusBackground = 0;
    COLORREF focusForeground = 0;

    // The drop-down: the window its command goes to, whether it is open,
    // and who hears about it first. The main window assigns no menu.
    HWND menuParent = nullptr;
    bool menuShowing = false;
    OwnerDrawMenu menu;
    struct MenuCallback {
        HWND window = nullptr;
        UINT message = 0;
        LPARAM lParam = 0;
    } menuCallback;

    CToolTipCtrl tip;
    static constexpr DWORD tipStyle = 0;

    // The parent's pixels under the button, captured once.
    CDC backgroundDc;
    CBitmap backgroundBitmap;
    HGDIOBJ replacedBitmap = nullptr;

    struct IconRecord {
        HICON handle = nullptr;
        int width = 0;
        int height = 0;
    } icon;

    CPoint imageOrigin {3, 3};
    CPoint pushOffset {1, 1};
};
