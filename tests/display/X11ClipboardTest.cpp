// The edit control's copy, cut, paste and selection go through the X
// selections: another client (xclip) reads and supplies the text.
#include "platform/controls/Controls.h"
#include "platform/user/User.h"
#include "X11DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

using namespace lumo::test;

namespace {

// Runs a shell command while our message loop keeps answering the server.
std::string runPumping(const std::string& command)
{
    // xclip reads or serves the selection by talking to our process through the X server, so the
    // command runs on a worker thread while this thread keeps pumping; otherwise xclip would wait
    // on replies only our message loop can send.
    auto output = std::async(std::launch::async, [command] {
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            std::size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                text.append(buffer, n);
            pclose(pipe);
        }
        return text;
    });
    // wait_for with zero time only polls; each round pumps 10 ms so selection requests are
    // answered as they arrive.
    while (output.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        pump(10);
    return output.get();
}

std::string editText(HWND edit)
{
    // Text beyond 255 bytes is cut off; the zeroed buffer keeps the result terminated even when
    // the control writes nothing.
    char buffer[256] = {};
    GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
}

class X11Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        LUMO_REQUIRE_X11_DESKTOP();
        if (std::system("command -v xclip >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xclip is not installed";
        // Every xclip command names the shared test server explicitly.
        xclip = "xclip -display " + X11DesktopEnvironment::instance->server->display();
        ASSERT_TRUE(lumo::RegisterStandardControls());
        top = CreateWindowExA(0, "Static", "Clipboard", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 300, 320, 100,
                              nullptr, nullptr, nullptr, nullptr);
        edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 280, 24, top,
                               nullptr, nullptr, nullptr);
        ASSERT_TRUE(edit);
        // Lets the windows reach the server before a test copies or pastes.
        pump(50);
    }
    void TearDown() override
    {
        if (top)
            DestroyWindow(top);
    }

    std::string xclip;
    HWND top = nullptr;
    HWND edit = nullptr;
};

TEST_F(X11Clipboard, CopiedTextReachesAnotherProgramAndItsTextPastesBack)
{
    const std::string ours = "/home/jürgen/Videos/Grüße";
    SetWindowTextA(edit, ours.c_str());
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_COPY, 0, 0);
    EXPECT_EQ(runPumping(xclip + " -selection clipboard -o -target UTF8_STRING"), ours);
    // Selecting alone makes the primary selection.
    SendMessageA(edit, EM_SETSEL, 6, 13);
    // Offsets count bytes of the UTF-8 text: '/home/' is 6 bytes and 'jürgen' 7 with its two-byte
    // ü, so 6 to 13 selects just the name.
    EXPECT_EQ(runPumping(xclip + " -selection primary -o"), "jürgen");

    // Another program takes the clipboard (xclip stays to serve it once).
    Display* probe = X11DesktopEnvironment::instance->probe;
    const Atom clipboard = XInternAtom(probe, "CLIPBOARD", False);
    // Remembered so the wait below can tell when xclip, not our window, owns CLIPBOARD.
    const ::Window ourOwner = XGetSelectionOwner(probe, clipboard);
    ASSERT_NE(ourOwner, 0u);
    const std::string theirs = "/srv/Ausgabe Köln";
    // The trailing & puts xclip in the background, so system returns at once with the shell's
    // status.
    ASSERT_EQ(std::system(("printf '%s' '" + theirs + "' | " + xclip + " -selection clipboard -i -loops 1 &").c_str()),
              0);
    ASSERT_TRUE(pumpUntil([&] {
        const ::Window owner = XGetSelectionOwner(probe, clipboard);
        return owner != 0 && owner != ourOwner;
    }));
    // Gives our side time to take in the ownership change before pasting.
    pump(50);
    SetWindowTextA(edit, "");
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(editText(edit), theirs);
    // Cut hands the text over too and empties the field.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_CUT, 0, 0);
    EXPECT_EQ(editText(edit), "");
    // The cut made us the owner again, so xclip now reads our copy of the text.
    EXPECT_EQ(runPumping(xclip + " -selection clipboard -o"), theirs);
}

} // namespace
