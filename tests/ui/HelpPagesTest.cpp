// The help file beside the program: the Content command opens its overview
// in the browser, and no page links to something that is not there.
#include "LinkTestSupport.h"

#include "platform/kernel/Kernel.h"
#include "ui/dialogs/HtmlHelpBinding.h"

#include <filesystem>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

class HelpPagesTest : public lumo::test::LinkTest {};

TEST_F(HelpPagesTest, ContentOpensTheOverviewBesideTheProgram)
{
    // The installed opener records what it is started with, so the test can see which page would
    // open in the browser.
    auto opener = installOpener();
    // The program as started from its folder.
    std::string program = std::string(LUMO_BIN_DIR) + "/lumo-converter";
    char* arguments[] = {program.data(), nullptr};
    const int savedCount = __argc;
    char** savedArguments = __argv;
    // The program locates its folder from argv[0] and this variable, so both are set only around
    // the call and restored straight after.
    SetProcessArguments(1, arguments);
    setenv("LUMO_PROGRAM_DIR", LUMO_BIN_DIR, 1);
    ShowHelpContent();
    unsetenv("LUMO_PROGRAM_DIR");
    SetProcessArguments(savedCount, savedArguments);

    const auto opened = opener->waitForArguments();
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, std::vector<std::string> {std::string(LUMO_BIN_DIR) + "/help.chm/overview/overview.htm"});
}

TEST_F(HelpPagesTest, EveryLinkOfEveryPageLeadsSomewhere)
{
    const fs::path root = std::string(LUMO_BIN_DIR) + "/help.chm";
    // Captures double-quoted href and src values only; a single-quoted attribute would not be
    // checked.
    const std::regex reference(R"re((?:href|src)="([^"]*)")re");
    const std::regex anchor(R"re(id="([^"]*)")re");
    int pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".htm")
            continue;
        ++pages;
        const std::string text = lumo::test::readFile(entry.path().string()).value_or("");
        EXPECT_NE(text.find("<title>"), std::string::npos) << entry.path();
        for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
            const std::string link = (*it)[1];
            // Links beginning with http, https included, go outside and are not followed.
            if (link.rfind("http", 0) == 0)
                continue;
            const auto hash = link.find('#');
            // weakly_canonical resolves ".." parts, so a link like "../x.htm" becomes a real path
            // that the prefix check below can judge.
            const fs::path target = fs::weakly_canonical(entry.path().parent_path() / link.substr(0, hash));
            ASSERT_TRUE(fs::exists(target)) << entry.path() << " links to " << link;
            // rfind with position 0 is a prefix test: the target must begin with the canonical
            // help folder.
            EXPECT_EQ(target.string().rfind(fs::canonical(root).string(), 0), 0u) << link << " leaves the help file";
            if (hash == std::string::npos)
                continue;
            const std::string targetText = lumo::test::readFile(target.string()).value_or("");
            std::set<std::string> ids;
            for (std::sregex_iterator a(targetText.begin(), targetText.end(), anchor), e; a != e; ++a)
                ids.insert((*a)[1]);
            // A fragment must match an id attribute somewhere in the target page.
            EXPECT_TRUE(ids.count(link.substr(hash + 1))) << entry.path() << " links to " << link;
        }
    }
    EXPECT_GE(pages, 4) << "contents, overview, formats and messages";
}

} // namespace
