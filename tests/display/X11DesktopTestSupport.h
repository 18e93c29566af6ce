// One X server with openbox for a whole test program: the display of a
// process opens once, so every test of the program shares it. Helpers read
// back what the window manager and other clients see.
#pragma once

#include "platform/user/User.h"
#include "WindowManagerProcess.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace lumo::test {

class X11DesktopEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    static X11DesktopEnvironment* instance;
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<WindowManagerProcess> manager;
    Display* probe = nullptr; // a second client, as other programs are
    std::string skipReason;
};

// Runs our message loop for a while (the display's events included).
void pump(int milliseconds);
// Pumps until the condition holds or about two seconds pass.
template <class F>
bool pumpUntil(F condition)
{
    for (int i = 0; i < 100; ++i) {
        if (condition())
            return true;
        pump(20);
    }
    return condition();
}

// The managed client window whose WM_NAME is `title` (0 when none).
::Window clientNamed(Display* display, const std::string& title);
// A window property as 32-bit items (atoms, windows, cardinals).
std::vector<unsigned long> longProperty(Display* display, ::Window window, const char* name);
std::string stringProperty(Display* display, ::Window window, const char* name);
// Presses and releases a key through XTEST, with shift when asked.
void typeKey(Display* display, KeySym symbol, bool shift);
void clickAt(Display* display, int x, int y);

} // namespace lumo::test

#define LUMO_REQUIRE_X11_DESKTOP()                                                                  \
    do {                                                                                            \
        auto* env = ::lumo::test::X11DesktopEnvironment::instance;                                  \
        if (!env->skipReason.empty())                                                               \
            GTEST_SKIP() << env->skipReason;                                                        \
        ASSERT_TRUE(env->probe) << "no X server with a window manager";                             \
    } while (0)
