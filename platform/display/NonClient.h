// Window frames, drawn by us through the style painter: the border, the
// caption with icon, title, minimise and close boxes, the client edge; hit
// testing on them; moving a window by its caption and pressing its boxes.
// The default window procedure asks here first.
#pragma once

#include "platform/user/Window.h"

namespace lumo::display {

class NonClient {
public:
    // How far the client area lies inside the window rectangle on each side.
    static RECT insets(DWORD style, DWORD exStyle);
    static bool hasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
    // In window coordinates.
    static RECT captionRect(const Window& window);
    // StylePainter::CaptionButton bits.
    static unsigned captionButtons(const Window& window);
    static HICON captionIcon(Window& window);
    static int hitTest(Window& window, POINT screen);
    // Draws the frame now.
    static void paint(Window& window);

    // The display's part of DefWindowProcA.
    static bool defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    static LRESULT onNcCalcSize(Window& window, LPARAM lParam);
    static LRESULT onNcPaint(Window& window);
    static LRESULT onNcActivate(Window& window, WPARAM active);
    static LRESULT onNcButtonDown(Window& window, WPARAM area, LPARAM lParam);
    static LRESULT onNcButtonDoubleClick(Window& window, WPARAM area, LPARAM lParam);
    static bool onSysCommand(Window& window, WPARAM command, LRESULT* result);
    static LRESULT onPaint(Window& window);
    static LRESULT onEraseBackground(Window& window, HDC dc);
    static LRESULT onSetIcon(Window& window, WPARAM kind, HICON icon);
    static LRESULT onGetIcon(Window& window, WPARAM kind);
    static void trackCaptionButton(Window& window, int area);
    static void moveByCaption(Window& window);
    // `edge` is the WMSZ_ number: 1 left, 2 right, 3 top, 4 top-left,
    // 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right.
    static void sizeByBorder(Window& window, int edge);
    static bool onSetCursor(Window& window, LPARAM lParam, LRESULT* result);
};

} // namespace lumo::display
