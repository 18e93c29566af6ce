// Which generation the platform is taken for, when the flat look applies,
// and the colour arithmetic of the flat look.
#include "MenuTestSupport.h"

#include "platform/kernel/Registry.h"
#include "ui/controls/OsGeneration.h"
#include "ui/controls/OwnerDrawMenu.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// NT 4.0, 5.0 and 5.1 map to their own generations, while NT 5.2, 6.1 and 3.51 all land on WinNT3;
// the 9x platform splits on its minor version.
TEST(OwnerMenuLook, GenerationsFollowTheReportedVersion)
{
    struct Case {
        DWORD platform, major, minor;
        int generation;
    };
    const Case cases[] = {
        {VER_PLATFORM_WIN32_NT, 4, 0, OsGeneration::WinNT4},
        {VER_PLATFORM_WIN32_NT, 5, 0, OsGeneration::Win2000},
        {VER_PLATFORM_WIN32_NT, 5, 1, OsGeneration::WinXP},
        {VER_PLATFORM_WIN32_NT, 5, 2, OsGeneration::WinNT3},
        {VER_PLATFORM_WIN32_NT, 6, 1, OsGeneration::WinNT3},
        {VER_PLATFORM_WIN32_NT, 3, 51, OsGeneration::WinNT3},
        {VER_PLATFORM_WIN32_WINDOWS, 3, 10, OsGeneration::Win32s},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, OsGeneration::Win95},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, OsGeneration::Win98},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, OsGeneration::WinME},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OsGeneration::FromVersion(c.platform, c.major, c.minor), c.generation)
            << c.platform << " " << c.major << "." << c.minor;
}

// Detect returns the same generation as Current and also writes "OS:" plus the name to stderr, so
// the capture has to start before the call and be read after it.
TEST(OwnerMenuLook, ThisPlatformIsXpAndSaysSoOnStderr)
{
    EXPECT_EQ(OsGeneration::Current(), OsGeneration::WinXP);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(OsGeneration::Detect(), OsGeneration::WinXP);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "OS:WinXP\n");
    EXPECT_STREQ(OsGeneration::Name(OsGeneration::WinNT3), "WinNT3");
    EXPECT_STREQ(OsGeneration::Name(OsGeneration::Win2000), "Win2000");
}

// Generations are walked as a contiguous integer range from Win32s to WinXP; only WinXP without
// the classic theme gives the flat style.
TEST(OwnerMenuLook, FlatOnlyOnXpWithoutTheClassicTheme)
{
    for (int generation = OsGeneration::Win32s; generation <= OsGeneration::WinXP; ++generation)
        for (bool classic : {false, true})
            EXPECT_EQ(OwnerDrawMenu::UseFlatStyleFor(generation, classic),
                      generation == OsGeneration::WinXP && !classic)
                << generation << " " << classic;
}

TEST(OwnerMenuLook, ClassicThemeIsRecognisedByItsFileName)
{
    struct Case {
        const char* file;
        bool classic;
    };
    // Matching ignores case and any folder part, but the whole name must be the classic theme
    // file. A shorter name, an extra extension, an empty string or null all give false.
    const Case cases[] = {
        {"C:\\WINDOWS\\Resources\\Themes\\Windows Classic.theme", true},
        {"windows classic.THEME", true},
        {"Windows Classic.theme", true},
        {"Classic.theme", false},
        {"C:\\WINDOWS\\Resources\\Themes\\Luna.theme", false},
        {"Windows Classic.theme.bak", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnerDrawMenu::IsClassicThemeName(c.file), c.classic) << (c.file ? c.file : "(null)");
}

// The registry store lives in the XDG config folder; each case gets one.
class ThemeRegistry : public ::testing::Test {
protected:
    // Each test points XDG_CONFIG_HOME at its own temporary folder, so the registry store starts
    // empty there; TearDown restores the old value, or unsets the variable if there was none.
    void SetUp() override
    {
        folder_ = temp_.path();
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved_ = old;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    void TearDown() override
    {
        if (saved_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    }
    static void setTheme(const std::string& file)
    {
        HKEY key = nullptr;
        // The theme file name is written as the key's default (unnamed) value. The size counts the
        // terminating null, and a failed ASSERT here returns only from setTheme.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Plus!\\Themes\\Current", 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                                 static_cast<DWORD>(file.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    lumo::test::TempFolder temp_;
    std::string folder_;
    std::string saved_;
};

TEST_F(ThemeRegistry, TheCurrentThemeKeyDecides)
{
    // With no theme key at all, the result is false.
    EXPECT_FALSE(OwnerDrawMenu::ReadClassicTheme());
    setTheme("C:\\WINDOWS\\Resources\\Themes\\Windows Classic.theme");
    EXPECT_TRUE(OwnerDrawMenu::ReadClassicTheme());
    setTheme("C:\\WINDOWS\\Resources\\Themes\\Luna.theme");
    EXPECT_FALSE(OwnerDrawMenu::ReadClassicTheme());
    // Longer than the value buffer: read as a failure, never overrun.
    setTheme(std::string(400, 'x') + "Windows Classic.theme");
    EXPECT_FALSE(OwnerDrawMenu::ReadClassicTheme());
}

// Each channel moves to c + (255 - c) * factor and is truncated: 10 + 245 * 0.7 = 181.5 gives 181.
// A factor of 1 gives white, and factors outside 0 to 1 leave the colour unchanged.
TEST(OwnerMenuLook, LightenMovesEachChannelTowardWhite)
{
    struct Case {
        COLORREF colour;
        double factor;
        COLORREF result;
    };
    const Case cases[] = {
        {RGB(0, 0, 0), 0.7, RGB(178, 178, 178)},
        {RGB(10, 36, 106), 0.7, RGB(181, 189, 210)},
        {RGB(10, 36, 106), 0.85, RGB(218, 222, 232)},
        {RGB(10, 36, 106), 1.0, RGB(255, 255, 255)},
        {RGB(10, 36, 106), 0.0, RGB(10, 36, 106)},
        {RGB(10, 36, 106), 1.5, RGB(10, 36, 106)},
        {RGB(10, 36, 106), -0.3, RGB(10, 36, 106)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnerDrawMenu::Lighten(c.colour, c.factor), c.result) << c.factor;
}

TEST(OwnerMenuLook, AMenuLeftToTheSystemFollowsTheDesktop)
{
    // A new menu starts in the System look, which decides flatness through UseFlatStyle(); setting
    // the Classic look explicitly turns flatness off.
    OwnerDrawMenu menu;
    EXPECT_EQ(menu.GetLook(), OwnerDrawMenu::Look::System);
    EXPECT_EQ(menu.IsFlat(), OwnerDrawMenu::UseFlatStyle());
    menu.SetLook(OwnerDrawMenu::Look::Classic);
    EXPECT_FALSE(menu.IsFlat());
}

} // namespace
