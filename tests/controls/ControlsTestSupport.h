// A headless desktop with a parent window that records what its controls
// tell it (commands, notifications, owner-draw requests, scrolls), and a
// fixture that makes controls in it and cleans up after each test.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumo::test {

struct Heard {
    UINT message = 0;
    int id = 0;
    int code = 0;       // notification code (WM_COMMAND high word, WM_NOTIFY code, WM_HSCROLL request)
    HWND from = nullptr;
    int item = -1;      // list view item of WM_NOTIFY
    UINT newState = 0;  // LVN_ITEMCHANGED
    UINT oldState = 0;
    WPARAM wParam = 0;
    DRAWITEMSTRUCT draw {};
    int scrollPosition = 0; // high word of WM_HSCROLL
};

inline std::vector<Heard>& heard()
{
    static std::vector<Heard> log;
    return log;
}

inline LRESULT CALLBACK recordingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Heard h;
    h.message = message;
    h.wParam = wParam;
    switch (message) {
    case WM_COMMAND:
        h.id = LOWORD(wParam);
        h.code = HIWORD(wParam);
        h.from = reinterpret_cast<HWND>(lParam);
        heard().push_back(h);
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        h.id = static_cast<int>(header->idFrom);
        h.code = static_cast<int>(header->code);
        h.from = header->hwndFrom;
        if (header->code == LVN_ITEMCHANGED || header->code == NM_CLICK || header->code == NM_RCLICK) {
            const auto* list = reinterpret_cast<const NMLISTVIEW*>(lParam);
            h.item = list->iItem;
            h.newState = list->uNewState;
            h.oldState = list->uOldState;
        }
        heard().push_back(h);
        return 0;
    }
    case WM_DRAWITEM: {
        h.draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        h.id = static_cast<int>(wParam);
        heard().push_back(h);
        // Paint the face in a colour of our own, so tests can see the owner drew it.
        HBRUSH brush = CreateSolidBrush(RGB(200, 0, 200));
        FillRect(h.draw.hDC, &h.draw.rcItem, brush);
        DeleteObject(brush);
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        h.code = LOWORD(wParam);
        h.scrollPosition = static_cast<short>(HIWORD(wParam));
        h.from = reinterpret_cast<HWND>(lParam);
        heard().push_back(h);
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(display::Headless::open());
        ASSERT_TRUE(RegisterStandardControls());
        WNDCLASSA cls {};
        cls.lpfnWndProc = recordingParentProc;
        cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
        cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        cls.lpszClassName = "ControlsParent";
        RegisterClassA(&cls);
    }

    void SetUp() override
    {
        display::Headless::mouseMove(1010, 750);
        display::Headless::advanceTime(5000);
        parent_ = CreateWindowExA(0, "ControlsParent", "Controls", WS_OVERLAPPEDWINDOW, 50, 50, 500, 400, nullptr,
                                  nullptr, nullptr, nullptr);
        ShowWindow(parent_, SW_SHOW);
        display::Headless::runUntilIdle();
        heard().clear();
    }

    void TearDown() override
    {
        ReleaseCapture();
        if (IsWindow(parent_))
            DestroyWindow(parent_);
        display::Headless::runUntilIdle();
        heard().clear();
    }

    HWND make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id = 100,
              DWORD exStyle = 0)
    {
        HWND control = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                                       reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
        display::Headless::runUntilIdle();
        return control;
    }

    static POINT screenOf(HWND window, int x, int y)
    {
        POINT p {x, y};
        ClientToScreen(window, &p);
        return p;
    }

    static void clickAt(HWND window, int x, int y, display::Headless::Button button = display::Headless::Button::Left)
    {
        const POINT p = screenOf(window, x, y);
        display::Headless::click(p.x, p.y, button);
        display::Headless::advanceTime(1000); // never a double click by accident
        display::Headless::runUntilIdle();
    }

    static void press(UINT key)
    {
        display::Headless::pressKey(key);
        display::Headless::runUntilIdle();
    }

    // The colour of a pixel of a window's client area, as the screen shows it.
    static COLORREF pixelOf(HWND window, int x, int y)
    {
        display::Headless::runUntilIdle();
        const POINT p = screenOf(window, x, y);
        return display::Headless::screenPixel(p.x, p.y);
    }

    static std::vector<Heard> heardOf(UINT message, int code)
    {
        std::vector<Heard> out;
        for (const auto& h : heard())
            if (h.message == message && h.code == code)
                out.push_back(h);
        return out;
    }

    static std::string textOf(HWND window)
    {
        char buffer[512] {};
        GetWindowTextA(window, buffer, sizeof(buffer));
        return buffer;
    }

    HWND parent_ = nullptr;
};

} // namespace lumo::test

namespace lumo::test {

// The box around the pixels of a window (frame included) that are much
// darker than the button face: where text and dark lines were drawn.
inline RECT inkBox(HWND window)
{
    display::Headless::runUntilIdle();
    const auto pixels = display::Headless::window(window);
    RECT box {pixels.width(), pixels.height(), -1, -1};
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const COLORREF c = gdi::colorFromPixel(pixels.pixel(x, y));
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    return box;
}

// How many pixels of a window (frame included) have exactly this colour.
inline int pixelsOf(HWND window, COLORREF color)
{
    display::Headless::runUntilIdle();
    const auto pixels = display::Headless::window(window);
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            count += gdi::colorFromPixel(pixels.pixel(x, y)) == color ? 1 : 0;
    return count;
}

inline int darkPixels(HWND window)
{
    display::Headless::runUntilIdle();
    const auto pixels = display::Headless::window(window);
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const COLORREF c = gdi::colorFromPixel(pixels.pixel(x, y));
            count += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100 ? 1 : 0;
        }
    return count;
}

} // namespace lumo::test
