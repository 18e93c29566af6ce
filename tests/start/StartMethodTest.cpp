// The real converter started in each way a person starts it, converting one
// clip after it has made the output folder (which changes its current
// folder), and where its settings went.
#include <gtest/gtest.h>

#include "platform/kernel/Profile.h"
#include "tests/encoder/EncoderTestSupport.h"
#include "tests/start/StartSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using starttest::Launch;
using starttest::Outcome;

namespace {

// Gives an empty string when the file or the key is missing, so a comparison with the expected
// folder then fails.
std::string savedFolder(const std::string& optionFile)
{
    char text[1024] = {};
    GetPrivateProfileStringA("Destinate", "Temporary folder", "", text, sizeof text, optionFile.c_str());
    return text;
}

// Names of the non-empty files in a folder.
std::vector<std::string> convertedFiles(const std::string& folder)
{
    // Directory errors are ignored, so a missing folder yields an empty list and fails the count
    // check instead of throwing.
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_regular_file() && entry.file_size() > 0)
            names.push_back(entry.path().filename());
    return names;
}

class StartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        shared = std::make_unique<starttest::SuiteFiles>();
        // Blanks and UTF-8 in every folder on the way.
        shared->program = shared->root.file("Prögram files/lumo bin");
        starttest::copyProgramFolder(shared->program);
        // Most cases start from here, so the program is not in the current folder.
        fs::create_directories(shared->root.file("élsewhere dir"));
        shared->clip = shared->root.file("clips/clîp one.avi");
        fs::create_directories(shared->root.file("clips"));
        // The result is kept for SetUp to assert in each test rather than failing the whole suite
        // here.
        shared->made = lumotest::makeClip(shared->clip, 1, 96, 64, 25, &shared->why);
    }
    static void TearDownTestSuite()
    {
        shared.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(shared->made) << shared->why;
        fs::remove(besideFile());
    }

    std::string besideFile() const { return shared->program + "/option.ini"; }

    // Each launch gets its own output folder named from name, with non-ASCII characters, below the
    // per-test scratch folder; the driver types it and the program has to create it.
    Launch launch(const std::string& name, std::vector<std::string> argv, const std::string& workingFolder)
    {
        Launch l;
        l.argv = std::move(argv);
        l.workingFolder = workingFolder;
        l.driverLog = scratch.file("driver.log");
        l.input = shared->clip;
        l.outputFolder = scratch.file("öut " + name + "/vidéo/");
        // Settings written to the user folder would show up under scratch config/lumo, which the
        // tests check is left unused when the program folder is writable.
        l.environment = {{"HOME", scratch.file("home")}, {"XDG_CONFIG_HOME", scratch.file("config")},
                         {"PATH", std::string("/usr/bin:/bin")}};
        fs::create_directories(scratch.file("home"));
        return l;
    }

    // The batch ran to its end and left one converted file.
    static void expectConverted(const Launch& l, const Outcome& outcome)
    {
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.log.find("Mission accomplished!"), std::string::npos) << outcome.log << outcome.err;
        // Exactly one non-empty file must be left, the converted clip.
        EXPECT_EQ(convertedFiles(l.outputFolder).size(), 1u) << outcome.log;
        // The settings never follow the current folder.
        EXPECT_FALSE(lumotest::fileExists(l.outputFolder + "option.ini"));
    }

    static std::unique_ptr<starttest::SuiteFiles> shared;
    lumotest::TempDir scratch;
};

std::unique_ptr<starttest::SuiteFiles> StartTest::shared;

TEST_F(StartTest, EveryWayOfStartingConvertsAndKeepsTheSettingsBesideTheProgram)
{
    const std::string program = shared->program + "/lumo-converter";
    const std::string elsewhere = shared->root.file("élsewhere dir");
    const std::string links = shared->root.file("línks");
    fs::create_directories(links);
    // The links form a chain, lumo again to lumo to lumo-converter to the program, so the program
    // must find its own folder through every link.
    fs::create_symlink(program, links + "/lumo-converter");
    fs::create_symlink(links + "/lumo-converter", links + "/lumo");
    fs::create_symlink(links + "/lumo", links + "/lumo again");
    // The desktop's opener, which the help viewer hands its pages to.
    const std::string tools = scratch.file("tools");
    fs::create_directories(tools);
    lumotest::writeFile(tools + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$LUMO_OPENED\"\n");
    // owner_all gives the owner execute permission, without which the script could not be run as a
    // command.
    fs::permissions(tools + "/xdg-open", fs::perms::owner_all);

    // pathFront, when not empty, goes in front of the tools folder on PATH, so a bare program name
    // is looked up there first.
    const struct {
        const char* name;
        std::vector<std::string> argv;
        std::string workingFolder;
        std::string pathFront;
    } cases[] = {
        {"the README's way", {"./lumo-converter"}, shared->program, ""},
        {"relative path from another folder", {"../Prögram files/lumo bin/lumo-converter"}, elsewhere, ""},
        {"absolute path", {program}, elsewhere, ""},
        {"symlink by full path", {links + "/lumo-converter"}, elsewhere, ""},
        {"symlink found on PATH", {"lumo-converter"}, elsewhere, links},
        {"program folder on PATH", {"lumo-converter"}, elsewhere, shared->program},
        {"chain of symlinks", {links + "/lumo again"}, elsewhere, ""},
    };
    // index numbers both the output folder and the opened-file name, so no two cases share them.
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(besideFile());
        Launch l = launch(std::to_string(++index), c.argv, c.workingFolder);
        const std::string opened = scratch.file("opened " + std::to_string(index));
        // Added after launch's own PATH; Running sets the entries in order and setenv overwrites,
        // so this PATH is the one the program sees.
        l.environment.push_back({"PATH", (c.pathFront.empty() ? "" : c.pathFront + ":") + tools + ":/usr/bin:/bin"});
        l.environment.push_back({"LUMO_OPENED", opened});
        // Makes the driver choose Help > Contents after the batch, before it closes the main
        // window.
        l.environment.push_back({"LUMO_DRIVER_HELP", "1"});
        const Outcome outcome = starttest::runConverter(l);
        expectConverted(l, outcome);
        // Help > Contents after the batch, in a current folder that is now the output folder.
        for (int i = 0; i < 500 && !lumotest::fileExists(opened); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The page must be an absolute path inside the program folder, even though the current
        // folder has moved to the output folder.
        EXPECT_EQ(lumotest::readFile(opened), shared->program + "/help.chm/overview/overview.htm\n");
        ASSERT_TRUE(lumotest::fileExists(besideFile()));
        EXPECT_EQ(savedFolder(besideFile()), l.outputFolder);
        // Only the README case runs from the program folder, where the file is expected, so the
        // second clause clears the check for it.
        EXPECT_FALSE(lumotest::fileExists(c.workingFolder + "/option.ini") && c.workingFolder != shared->program);
        // With a writable program folder the user's configuration folder must stay unused.
        EXPECT_FALSE(lumotest::fileExists(scratch.file("config/lumo/option.ini")));
        fs::remove(l.driverLog);
    }
}

TEST_F(StartTest, ReadOnlyProgramFolderKeepsTheSettingsInTheUserFolder)
{
    std::string why;
    if (!starttest::canMakeReadOnly(&why))
        GTEST_SKIP() << why;
    // A copy beside the program seeds the user's; its other sections stay.
    lumotest::writeFile(besideFile(), "[Keep]\nmine=1\n[Destinate]\nOutput format=2\n");
    // Kept to prove below that the file beside the program is left byte for byte unchanged.
    const std::string before = lumotest::readFile(besideFile());

    const struct {
        const char* name;
        // An empty configHome reaches Running as an empty value, which unsets the variable.
        const char* configHome;  // below the case's folder; empty: unset
        bool absolute;
        const char* expected;    // below the case's folder
    } cases[] = {
        {"XDG_CONFIG_HOME set", "config", true, "config/lumo/option.ini"},
        {"XDG_CONFIG_HOME missing", "", false, "home/.config/lumo/option.ini"},
        {"XDG_CONFIG_HOME relative, so not taken", "config", false, "home/.config/lumo/option.ini"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lumotest::TempDir own;
        // The environment that launch sets is replaced whole on the next line.
        Launch l = launch("ro" + std::to_string(++index), {"./lumo-converter"}, shared->program);
        // A relative configHome is passed as the bare text config, which the program is expected
        // to ignore in favour of HOME/.config.
        l.environment = {{"HOME", own.file("home")},
                         {"XDG_CONFIG_HOME", c.absolute ? own.file(c.configHome) : c.configHome},
                         {"PATH", "/usr/bin:/bin"}};
        l.driverLog = own.file("driver.log");
        // The program folder is made unwritable for this run only, by a bind mount as root and by
        // permission bits otherwise.
        l.readOnlyFolder = shared->program;
        fs::create_directories(own.file("home"));
        const Outcome outcome = starttest::runConverter(l);
        expectConverted(l, outcome);
        const std::string stored = own.file(c.expected);
        ASSERT_TRUE(lumotest::fileExists(stored)) << outcome.err;
        EXPECT_EQ(savedFolder(stored), l.outputFolder);
        char kept[16] = {};
        GetPrivateProfileStringA("Keep", "mine", "", kept, sizeof kept, stored.c_str());
        // Sections other than Destinate must survive the seeding copy into the user file.
        EXPECT_STREQ(kept, "1");
        // Output format 2 comes from the seeded file, showing that the seeding read it.
        EXPECT_EQ(GetPrivateProfileIntA("Destinate", "Output format", -1, stored.c_str()), 2);
        EXPECT_EQ(lumotest::readFile(besideFile()), before);

        // The next start reads the user's copy, not the one beside the program.
        fs::remove(l.driverLog);
        // Mode look makes the driver only log the folder and close; the seeded file holds no
        // Temporary folder, so the logged output folder can only come from the user's copy.
        l.driverMode = "look";
        const Outcome again = starttest::runConverter(l);
        EXPECT_EQ(again.status, 0) << again.err;
        // The trailing newline makes the logged folder match as a whole line, not as a prefix.
        EXPECT_NE(again.log.find("folder " + l.outputFolder + "\n"), std::string::npos) << again.log;
    }
}

TEST_F(StartTest, SettingsThatCannotBeSavedAreReportedOnceAndNothingElseIsLost)
{
    std::string why;
    if (!starttest::canMakeReadOnly(&why))
        GTEST_SKIP() << why;
    // The configuration folder is a file: nobody, root included, can make
    // a folder below it.
    lumotest::writeFile(scratch.file("blocker"), "");
    Launch l = launch("blocked", {"./lumo-converter"}, shared->program);
    // Added after launch's own XDG_CONFIG_HOME, so this value is the one the program sees.
    l.environment.push_back({"XDG_CONFIG_HOME", scratch.file("blocker")});
    l.readOnlyFolder = shared->program;
    const Outcome outcome = starttest::runConverter(l);
    expectConverted(l, outcome);
    // The message must name the path below the blocking file, showing which settings file failed.
    const std::string said = "The settings could not be saved (" + scratch.file("blocker") + "/lumo/option.ini";
    EXPECT_NE(outcome.err.find(said), std::string::npos) << outcome.err;
    // The driver logs every box's title and static text; each search restarts one character past
    // the last hit, so every occurrence counts and exactly one box is expected.
    std::size_t boxes = 0;
    for (std::size_t at = outcome.log.find("could not be saved"); at != std::string::npos;
         at = outcome.log.find("could not be saved", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 1u) << outcome.log;
}

TEST_F(StartTest, EachWayOfClosingEndsWithStatusZeroAndSavesTheSettings)
{
    // The driver matches only escape and ok; any other text, here close box, takes its WM_CLOSE
    // branch.
    for (const char* how : {"close box", "escape", "ok"}) {
        SCOPED_TRACE(how);
        fs::remove(besideFile());
        fs::remove(scratch.file("driver.log"));
        Launch l = launch("close", {"./lumo-converter"}, shared->program);
        l.driverMode = "look";
        l.environment.push_back({"LUMO_DRIVER_CLOSE", how});
        const Outcome outcome = starttest::runConverter(l, 60);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.log.find("closing"), std::string::npos) << outcome.log;
        // Each way of closing must still write the settings beside the program.
        EXPECT_TRUE(lumotest::fileExists(besideFile()));
    }
}

TEST_F(StartTest, WithoutADisplayItSaysSoAndEndsWithStatusOne)
{
    const struct {
        const char* name;
        const char* display;  // empty: unset
        const char* said;
    } cases[] = {
        {"DISPLAY unset", "", "needs a graphical display, but DISPLAY is not set"},
        {"DISPLAY unreachable", ":97.5", "cannot reach the display \":97.5\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(scratch.file("driver.log"));
        Launch l = launch("none", {"./lumo-converter"}, shared->program);
        // Running then unsets LUMO_DISPLAY, and because DISPLAY is cleared in the child before the
        // entries are applied, an empty value here leaves it unset.
        l.withDisplay = false;
        l.environment.push_back({"DISPLAY", c.display});
        const Outcome outcome = starttest::runConverter(l, 60);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        // The program must end before any main window is shown and without writing settings.
        EXPECT_EQ(outcome.log.find("main window"), std::string::npos);
        EXPECT_FALSE(lumotest::fileExists(besideFile()));
    }
}

} // namespace
