// OpenLink without the desktop's opener: the browser registered for ".htm"
// pages gets the target in place of its placeholder.
#include "LinkTestSupport.h"

#include "platform/shell/Shell.h"
#include "ui/controls/HyperlinkLabel.h"

namespace {

using lumo::test::RecordingProgram;

class OpenLinkTest : public lumo::test::LinkTest {};

// Each case registers a newly made recording program as the open command for "htmlfile" pages. The
// expected lists show the rule under test: arguments up to the "%1" placeholder are kept with the
// target in its place, anything after it is dropped, and a command without a placeholder gets the
// target appended. For example, "--new-window \"%1\" --trailing" yields {"--new-window", target}.
TEST_F(OpenLinkTest, RegisteredBrowserCommandIsCutBeforeItsPlaceholder)
{
    const std::string target = "https://example.org/page?x=1";
    const struct {
        const char* command; // %b stands for the browser's path
        std::vector<std::string> arguments;
    } cases[] = {
        {"\"%b\" \"%1\"", {target}},
        {"\"%b\" --new-window \"%1\" --trailing", {"--new-window", target}},
        {"\"%b\" -url %1 -later", {"-url", target}},
        {"\"%b\" --no-placeholder", {"--no-placeholder", target}},
    };
    int run = 0;
    for (const auto& c : cases) {
        // A new name per case gives each run its own record file, so waitForArguments sees only
        // this case's run and never a previous one.
        RecordingProgram browser(bin, "browser" + std::to_string(++run));
        std::string command = c.command;
        // Every command has exactly one "%b", which becomes the program's absolute path inside the
        // bin folder.
        command.replace(command.find("%b"), 2, browser.path());
        // The same registry value is overwritten for each case, so only the current program is
        // registered.
        registerBrowserCommand(command);

        const INT_PTR result = OpenLink(target.c_str(), SW_SHOW);
        // As with shell execute results, a value above 32 counts as success; the command is
        // streamed so a failure names its case.
        EXPECT_GT(result, 32) << command;
        const auto arguments = browser.waitForArguments();
        ASSERT_TRUE(arguments) << command;
        EXPECT_EQ(*arguments, c.arguments) << command;
    }
}

TEST_F(OpenLinkTest, LongTargetReachesTheBrowserWhole)
{
    RecordingProgram browser(bin, "browser");
    registerBrowserCommand("\"" + browser.path() + "\" \"%1\"");
    // Far beyond the 520 bytes the command once had.
    const std::string target = "https://example.org/" + std::string(3000, 'a');
    EXPECT_GT(OpenLink(target.c_str(), SW_SHOW), 32);
    const auto arguments = browser.waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, std::vector<std::string> {target});
}

TEST_F(OpenLinkTest, WithoutARegisteredBrowserTheShellsErrorStands)
{
    // The ".htm" class names a key that has no open command.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".htm", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char unknownClass[] = "nobodysfile";
    // sizeof includes the terminating null, which the REG_SZ length counts.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(unknownClass), sizeof unknownClass);
    RegCloseKey(key);
    // A web address finds no command and gets SE_ERR_NOASSOC, while a local page that does not
    // exist gets SE_ERR_FNF.
    EXPECT_EQ(OpenLink("https://example.org/", SW_SHOW), SE_ERR_NOASSOC);
    EXPECT_EQ(OpenLink(folder.file("no-such-page.htm").c_str(), SW_SHOW), SE_ERR_FNF);
}

TEST_F(OpenLinkTest, DesktopOpenerComesFirst)
{
    // The opener is written into bin, which is the whole PATH, so it can be found; a browser is
    // registered too.
    auto opener = installOpener();
    RecordingProgram browser(bin, "browser");
    registerBrowserCommand("\"" + browser.path() + "\" \"%1\"");
    EXPECT_GT(OpenLink("https://example.org/first", SW_SHOW), 32);
    const auto arguments = opener->waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, std::vector<std::string> {"https://example.org/first"});
    // The registered browser must not run at all once the opener has taken the link.
    EXPECT_FALSE(browser.ran());
}

} // namespace
