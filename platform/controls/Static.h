// The static control: text (left, centred, right, single line), icon,
// bitmap, etched lines and frames, filled rectangles, owner-drawn;
// SS_NOTIFY clicks.
#pragma once

#include "platform/controls/Control.h"

namespace lumo::controls {

class Static final : public Control {
public:
    explicit Static(HWND window) : Control(window) {}
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT onCreate(const CREATESTRUCTA* create);
    LRESULT onPaint();
    LRESULT onSetText(WPARAM wParam, LPARAM lParam);
    LRESULT onEnable(WPARAM wParam, LPARAM lParam);
    LRESULT onClick(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT onSetImage(WPARAM type, HANDLE image);
    LRESULT onGetImage(WPARAM type) const;

    void paintText(HDC dc, const RECT& client);
    void paintImage(HDC dc, const RECT& client);
    void paintOwnerDrawn(HDC dc, const RECT& client);
    void paintShape(gdi::DeviceContext& context, HDC dc, RECT client, DWORD type);

    HICON icon_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

} // namespace lumo::controls
