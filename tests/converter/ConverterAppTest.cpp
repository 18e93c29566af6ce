// The program's start-up and shutdown in-process: the Tip of the Day unless
// the command line asks for none, the main window, and option.ini written
// when the main window is closed with Esc.
#include <gtest/gtest.h>

#include "app/ConverterApp.h"
#include "platform/display/Headless.h"
#include "platform/kernel/Profile.h"
#include "platform/user/User.h"
#include "tests/converter/ConverterTestSupport.h"
#include "tests/encoder/EncoderTestSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

using converter_test::ScriptedUser;
using lumo::display::Headless;

namespace {

// One application object serves both cases: InitInstance and ExitInstance run on it once per case.
ConverterApp theApp;

TEST(ConverterAppTest, StartsWithTheTipUnlessEmbeddedAndSavesTheSettingsWhenClosed)
{
    ASSERT_TRUE(Headless::open());
    const struct {
        const char* extraArgument;
        bool tipShown;
    } cases[] = {{nullptr, true}, {"/Embedding", false}};
    for (const auto& c : cases) {
        lumotest::TempDir folder;
        // Each case points the configuration home into its own temporary folder.
        setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
        std::string program = folder.file("lumo-converter");
        // The argument array is null-terminated like argv, so the count passed is its size minus
        // 1.
        std::vector<char*> arguments {program.data()};
        std::string extra = c.extraArgument ? c.extraArgument : "";
        if (c.extraArgument)
            arguments.push_back(extra.data());
        arguments.push_back(nullptr);
        ASSERT_TRUE(AfxWinInit(static_cast<int>(arguments.size() - 1), arguments.data()));
        setenv("LUMO_PROGRAM_DIR", folder.file("").c_str(), 1);

        ScriptedUser user;
        int mainWindowsClosed = 0;
        // On each tick, the first visible active window that has control 1006 gets the "closing"
        // property and an Esc press. The property keeps the same window from being counted or
        // closed twice.
        user.onTick = [&] {
            HWND active = GetActiveWindow();
            if (active && GetDlgItem(active, 1006) && IsWindowVisible(active) && !GetPropA(active, "closing")) {
                SetPropA(active, "closing", reinterpret_cast<HANDLE>(1));
                ++mainWindowsClosed;
                Headless::pressKey(VK_ESCAPE);
            }
        };
        // InitInstance is expected to return FALSE once the main window has been closed.
        EXPECT_FALSE(theApp.InitInstance());
        theApp.ExitInstance();
        user.onTick = nullptr;
        Headless::runUntilIdle();

        EXPECT_EQ(mainWindowsClosed, 1);
        bool tipSeen = false;
        for (const auto& box : user.boxes)
            tipSeen = tipSeen || box.caption == "Tip of the Day";
        EXPECT_EQ(tipSeen, c.tipShown) << extra;
        // option.ini must exist in the program folder and hold a non-empty temporary folder under
        // "Destinate".
        EXPECT_TRUE(lumotest::fileExists(folder.file("option.ini"))) << extra;
        char folderText[256] = {};
        GetPrivateProfileStringA("Destinate", "Temporary folder", "", folderText, sizeof folderText,
                                 folder.file("option.ini").c_str());
        EXPECT_NE(std::string(folderText), "") << extra;
    }
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
