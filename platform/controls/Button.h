// The button control: push and default push buttons, check boxes (plain,
// automatic, three-state), radio buttons, group boxes, and owner-drawn
// buttons that the parent draws on WM_DRAWITEM.
#pragma once

#include "platform/controls/Control.h"

namespace lumo::controls {

class Button final : public Control {
public:
    explicit Button(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT onPaint();
    LRESULT onSetText(WPARAM wParam, LPARAM lParam);
    LRESULT onEnable(WPARAM wParam, LPARAM lParam);
    LRESULT onFocus(bool gained);
    LRESULT onButtonDown(UINT message);
    LRESULT onButtonUp(LPARAM lParam);
    LRESULT onMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT onCaptureChanged();
    LRESULT onKeyDown(WPARAM key, LPARAM lParam);
    LRESULT onKeyUp(WPARAM key, LPARAM lParam);
    LRESULT onGetDlgCode() const;
    LRESULT onSetStyle(WPARAM style, LPARAM redraw);
    LRESULT onSetCheck(WPARAM check);
    LRESULT onGetCheck() const;
    LRESULT onSetState(WPARAM pushed);
    LRESULT onGetState() const;
    LRESULT onClickMessage();
    LRESULT onHitTest(WPARAM wParam, LPARAM lParam);

    DWORD type() const;
    bool isPushType() const;
    void setPushed(bool pushed);
    void setCheck(int check);
    // What a completed click does: automatic boxes change, then BN_CLICKED.
    void clicked();
    void uncheckOtherRadios();

    void paintPush(gdi::DeviceContext& context, HDC dc, const RECT& client);
    void paintCheck(gdi::DeviceContext& context, HDC dc, const RECT& client, bool radio);
    void paintGroup(gdi::DeviceContext& context, HDC dc, const RECT& client);
    void paintOwnerDrawn(HDC dc, const RECT& client);
    void drawCaption(HDC dc, RECT area, UINT format);

    int check_ = BST_UNCHECKED;
    bool pushed_ = false;
    // The mouse holds the button (it has the capture) or Space is down.
    bool tracking_ = false;
    bool spaceDown_ = false;
};

} // namespace lumo::controls
