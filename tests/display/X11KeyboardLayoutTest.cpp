// Typing under the keyboard's real layout: a German layout on the test's X
// server, keys pressed through XTEST, text read back from an edit control.
#include "platform/controls/Controls.h"
#include "platform/user/User.h"
#include "X11DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace lumo::test;

namespace {

std::string editText(HWND edit)
{
    char buffer[256] = {};
    GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
}

std::vector<UINT> g_keys;

LRESULT CALLBACK keyLogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
        g_keys.push_back(static_cast<UINT>(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

void focusByClick(Display* probe, HWND window, const char* title)
{
    ::Window xid = 0;
    ASSERT_TRUE(pumpUntil([&] { return (xid = clientNamed(probe, title)) != 0; }));
    RECT r {};
    GetWindowRect(window, &r);
    clickAt(probe, r.left + 60, r.top + 8);
    ASSERT_TRUE(pumpUntil([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(probe, &focus, &revert);
        return focus == xid && GetActiveWindow() == window;
    }));
}

TEST(X11Keyboard, GermanLayoutTypesSlashAndUmlautsWithTheirKeys)
{
    LUMO_REQUIRE_X11_DESKTOP();
    auto* env = X11DesktopEnvironment::instance;
    if (std::system("command -v setxkbmap >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "setxkbmap is not installed";
    ASSERT_EQ(std::system(("setxkbmap -display " + env->server->display() + " de").c_str()), 0);
    Display* probe = env->probe;
    // The layout switch reaches every client as a mapping change.
    XSync(probe, False);

    ASSERT_TRUE(lumo::RegisterStandardControls());
    HWND top = CreateWindowExA(0, "Static", "Layout", WS_POPUP | WS_CAPTION | WS_VISIBLE, 120, 120, 300, 100,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top);
    HWND edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 260, 24, top,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(edit);
    // A click gives the window the keyboard, as a user would.
    focusByClick(probe, top, "Layout");
    SetFocus(edit);

    // Shift+7 is '/' on a German keyboard; ü and ß have keys of their own.
    struct Stroke {
        KeySym symbol;
        bool shift;
    };
    const Stroke strokes[] = {{XK_slash, true}, {XK_g, true}, {XK_r, false}, {XK_udiaeresis, false},
                              {XK_ssharp, false}, {XK_e, false}};
    for (const auto& s : strokes) {
        // The German slash lives on the 7 key.
        const KeySym key = s.symbol == XK_slash ? XK_7 : s.symbol;
        ASSERT_NE(XKeysymToKeycode(probe, key), 0) << "no key for " << XKeysymToString(key);
        typeKey(probe, key, s.shift);
    }
    EXPECT_TRUE(pumpUntil([&] { return editText(edit) == "/Grüße"; })) << editText(edit);

    // Key-down messages keep their virtual keys; keys no table knows still type.
    WNDCLASSA cls {};
    cls.lpfnWndProc = keyLogProc;
    cls.lpszClassName = "KeyLog";
    RegisterClassA(&cls);
    HWND logger = CreateWindowExA(0, "KeyLog", "Keys", WS_POPUP | WS_CAPTION | WS_VISIBLE, 450, 120, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    focusByClick(probe, logger, "Keys");
    SetFocus(logger);
    g_keys.clear();
    typeKey(probe, XK_a, false);
    typeKey(probe, XK_7, true);
    typeKey(probe, XK_Return, false);
    EXPECT_TRUE(pumpUntil([&] { return g_keys.size() >= 4; }));
    EXPECT_EQ(g_keys, (std::vector<UINT> {'A', VK_SHIFT, '7', VK_RETURN}));

    DestroyWindow(logger);
    DestroyWindow(top);
    std::system(("setxkbmap -display " + env->server->display() + " us").c_str());
}

} // namespace
