// A headless desktop for dialog tests: a recording dialog procedure, an
// owner window class, templates built in a line or two, and a pump that
// runs modeless dialogs the way a program's loop does.
#pragma once

#include "platform/display/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/Menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace lumo::test {

// One log entry for each message that reaches recordingDialog or ownerProc.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A function-local static shared by every test, which SetUp and TearDown clear.
inline std::vector<Seen>& seen()
{
    static std::vector<Seen> log;
    return log;
}

// What a test wants done on a message; returning true means handled.
using Reaction = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
// Also shared; when empty, both procedures fall back to their default handling.
inline Reaction& reaction()
{
    static Reaction r;
    return r;
}

// Keeps the log's order.
inline std::vector<Seen> commands(UINT message = WM_COMMAND)
{
    std::vector<Seen> out;
    for (const auto& s : seen())
        if (s.message == message)
            out.push_back(s);
    return out;
}

// Ends on IDOK and IDCANCEL, as the framework's dialogs do.
inline INT_PTR CALLBACK recordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before the reaction runs, so handled messages appear too.
    seen().push_back({dialog, message, wParam, lParam});
    LRESULT result = 0;
    if (reaction() && reaction()(dialog, message, wParam, lParam, result)) {
        // Colour requests take the brush as the answer itself.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return result;
        // Other handled messages answer through DWLP_MSGRESULT, and TRUE tells the dialog manager
        // to use it.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
        return TRUE;
    }
    // TRUE lets the dialog manager focus the control named in wParam.
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL ||
                                  (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)))) {
        // The low word is the result that DialogBoxIndirectParamA returns.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

inline LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen().push_back({window, message, wParam, lParam});
    LRESULT result = 0;
    // Unlike a dialog procedure, a window procedure returns the answer directly.
    if (reaction() && reaction()(window, message, wParam, lParam, result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

inline DialogControl control(const char* cls, const char* text, int id, short x, short y, short cx, short cy,
                             DWORD style)
{
    return lumo::dialogItem(cls, text, id, x, y, cx, cy, style);
}

// WS_VISIBLE is in the default style, so modeless dialogs show without ShowWindow.
inline DialogTemplate dialogTemplate(std::vector<DialogControl> controls, DWORD style = WS_POPUP | WS_CAPTION |
                                                                                      WS_SYSMENU | DS_MODALFRAME |
                                                                                      WS_VISIBLE)
{
    DialogTemplate t;
    t.style = style;
    t.title = "Probe dialog";
    t.fontName = "MS Sans Serif";
    // Dialog units scale from this font, which sets every control's pixel position.
    t.pointSize = 8;
    t.x = 10;
    t.y = 10;
    t.cx = 200;
    t.cy = 100;
    t.controls = std::move(controls);
    return t;
}

class DialogTest : public ::testing::Test {
protected:
    // Runs once per suite: the headless display, the standard control classes and the owner window
    // class.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(display::Headless::open());
        ASSERT_TRUE(RegisterStandardControls());
        WNDCLASSA cls {};
        cls.lpfnWndProc = ownerProc;
        // A system colour index plus one, used as the class background brush.
        cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
        cls.lpszClassName = "DialogOwner";
        RegisterClassA(&cls);
    }

    void SetUp() override
    {
        // Moves the pointer away from the windows the tests create and drains the queue, so
        // nothing left over reaches the fresh log.
        display::Headless::mouseMove(1010, 750);
        display::Headless::advanceTime(5000);
        display::Headless::runUntilIdle();
        seen().clear();
        reaction() = nullptr;
    }

    void TearDown() override
    {
        reaction() = nullptr;
        // Destroyed in reverse order of creation; windows already destroyed, such as ended modal
        // dialogs, are skipped.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsWindow(*it))
                DestroyWindow(*it);
        display::Headless::runUntilIdle();
        seen().clear();
    }

    HWND owner()
    {
        HWND window = CreateWindowExA(0, "DialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400,
                                      nullptr, nullptr, nullptr, nullptr);
        made_.push_back(window);
        display::Headless::runUntilIdle();
        return window;
    }

    HWND modeless(const DialogTemplate& t, HWND ownerWindow = nullptr)
    {
        HWND dialog = CreateDialogIndirectParamA(nullptr, &t, ownerWindow, recordingDialog, 0);
        made_.push_back(dialog);
        // Pumping delivers WM_INITDIALOG's aftermath and painting before the test looks.
        pump(dialog);
        return dialog;
    }

    // A program's loop for a modeless dialog.
    static void pump(HWND dialog)
    {
        MSG msg;
        // Drains the queue and returns once it is empty, or at WM_QUIT.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            // IsWindow guards against a dialog destroyed during the loop, whose messages are then
            // dispatched as usual.
            if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    static POINT centreOf(HWND window)
    {
        RECT r;
        GetWindowRect(window, &r);
        // Integer midpoint in screen coordinates.
        return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Every window a test creates, for TearDown to destroy.
    std::vector<HWND> made_;
};

} // namespace lumo::test
