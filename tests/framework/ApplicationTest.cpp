// The application object: its names, its profile in the user's
// configuration folder, the command-line parser, and a whole run of a
// small program on the framework.
#include "FrameworkTestSupport.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CWinApp.h"
#include "platform/kernel/Kernel.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>

using lumo::test::fileExists;
using lumo::test::readFile;
using lumo::test::TempFolder;
using lumo::test::writeFile;

namespace {

// An application object over a configuration folder of its own.
class ProfileTest : public testing::Test {
protected:
    // The profile path is derived from XDG_CONFIG_HOME, so it points into this test's folder. For
    // the application named "TipTest" the expected file is config/lumo/TipTest.ini.
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (folder.path() + "/config").c_str(), 1);
        char program[] = "/opt/lumo/lumo-converter";
        char* argv[] = {program, nullptr};
        ASSERT_TRUE(AfxWinInit(1, argv));
        iniPath = folder.path() + "/config/lumo/TipTest.ini";
    }
    // Cleared so that later tests do not inherit this test's configuration folder.
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    TempFolder folder;
    CWinApp app {"TipTest"};
    std::string iniPath;
};

} // namespace

TEST_F(ProfileTest, MissingFileGivesDefaultsAndIsNotCreated)
{
    EXPECT_STREQ(app.m_pszProfileName, iniPath.c_str());
    EXPECT_EQ(app.GetProfileInt("Tip", "StartUp", 0), 0u);
    EXPECT_EQ(app.GetProfileInt("Tip", "FilePos", 17), 17u);
    EXPECT_STREQ(app.GetProfileString("Tip", "TimeStamp"), "");
    EXPECT_STREQ(app.GetProfileString("Tip", "TimeStamp", "none"), "none");
    // Reading only returns defaults; it does not create the file.
    EXPECT_FALSE(fileExists(iniPath));
}

TEST_F(ProfileTest, WritingCreatesFolderAndFile)
{
    ASSERT_TRUE(app.WriteProfileInt("Tip", "FilePos", 1234));
    ASSERT_TRUE(fileExists(iniPath));
    EXPECT_NE(readFile(iniPath).find("FilePos=1234"), std::string::npos);
    EXPECT_EQ(app.GetProfileInt("Tip", "FilePos", 0), 1234u);

    EXPECT_TRUE(app.WriteProfileInt("Tip", "Offset", -5));
    // -5 is stored and comes back through the unsigned return value, so it is cast back to int for
    // the comparison.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Tip", "Offset", 0)), -5);

    // A value longer than a first buffer comes back whole.
    const std::string stamp(700, 's');
    EXPECT_TRUE(app.WriteProfileString("Tip", "TimeStamp", stamp.c_str()));
    EXPECT_EQ(std::string(app.GetProfileString("Tip", "TimeStamp")), stamp);
}

TEST_F(ProfileTest, WritingKeepsOtherKeysAndSections)
{
    // This first write only creates the folder; the next line replaces the file with known
    // contents.
    ASSERT_TRUE(app.WriteProfileInt("Tip", "StartUp", 1)); // makes the folder
    writeFile(iniPath, "[Tip]\nStartUp=1\nFilePos=88\n[Settings]\nPreviewPane=1\n");
    EXPECT_TRUE(app.WriteProfileString("Tip", "TimeStamp", "Sat Dec 12 13:33:00 2026"));
    EXPECT_TRUE(app.WriteProfileInt("Tip", "FilePos", 90));
    EXPECT_EQ(app.GetProfileInt("Tip", "StartUp", 0), 1u);
    EXPECT_EQ(app.GetProfileInt("Tip", "FilePos", 0), 90u);
    EXPECT_EQ(app.GetProfileInt("Settings", "PreviewPane", 0), 1u);
    EXPECT_STREQ(app.GetProfileString("Tip", "TimeStamp"), "Sat Dec 12 13:33:00 2026");
}

TEST_F(ProfileTest, WriteFailsWhenTheFolderCannotBeMade)
{
    // The configuration folder's place is taken by a file.
    writeFile(folder.path() + "/config", "not a folder");
    EXPECT_FALSE(app.WriteProfileInt("Tip", "StartUp", 1));
    EXPECT_EQ(app.GetProfileInt("Tip", "StartUp", 5), 5u);
}

TEST(CommandLine, SplashAndEmbeddingSwitches)
{
    struct Case {
        std::vector<std::string> args;
        BOOL splash, embedded, automated;
        int shellCommand;
        const char* file;
    } cases[] = {
        {{}, TRUE, FALSE, FALSE, CCommandLineInfo::FileNew, ""},
        {{"/Embedding"}, FALSE, TRUE, FALSE, CCommandLineInfo::FileNew, ""},
        {{"-Embedding"}, FALSE, TRUE, FALSE, CCommandLineInfo::FileNew, ""},
        {{"/Automation"}, FALSE, FALSE, TRUE, CCommandLineInfo::FileNew, ""},
        {{"-Unknown"}, TRUE, FALSE, FALSE, CCommandLineInfo::FileNew, ""},
        // On this system an absolute path starts with '/': it stays a path.
        {{"/home/user/clip.avi"}, TRUE, FALSE, FALSE, CCommandLineInfo::FileOpen, "/home/user/clip.avi"},
        {{"/tmp/a b.avi", "-Embedding"}, FALSE, TRUE, FALSE, CCommandLineInfo::FileOpen, "/tmp/a b.avi"},
        {{"/p", "doc.txt"}, TRUE, FALSE, FALSE, CCommandLineInfo::FilePrint, "doc.txt"},
    };
    CWinApp app("CommandLineTest");
    for (const auto& c : cases) {
        // argv[0] is the program path, so the case's switches start at argv[1]. storage lives
        // until the end of the iteration, which covers ParseCommandLine.
        std::vector<std::string> storage {"/usr/bin/lumo-converter"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& s : storage)
            argv.push_back(s.data());
        SetProcessArguments(static_cast<int>(argv.size()), argv.data());
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(info.m_bShowSplash, c.splash) << label;
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded) << label;
        EXPECT_EQ(info.m_bRunAutomated, c.automated) << label;
        EXPECT_EQ(info.m_nShellCommand, c.shellCommand) << label;
        EXPECT_STREQ(info.m_strFileName, c.file) << label;
    }
}

// ------------------------------------------------------- a whole program

namespace {

struct ProbeRun {
    // Stays -1 when popen fails or the child does not exit normally.
    int exitCode = -1;
    std::map<std::string, std::string> values;
    // Set when the probe prints a line that is exactly "exit".
    bool exited = false;
};

ProbeRun runProbe(const std::string& arguments, const std::string& mode, const std::string& config)
{
    // The config folder and the probe path are single-quoted. The arguments are left unquoted, so
    // the shell splits them into separate argv entries.
    const std::string command = "XDG_CONFIG_HOME='" + config + "' LUMO_PROBE_MODE=" + mode + " '" +
                                FRAMEWORK_PROBE + "' " + arguments;
    ProbeRun run;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out)
        return run;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (text == "exit")
            run.exited = true;
        else if (const auto eq = text.find('='); eq != std::string::npos)
            run.values[text.substr(0, eq)] = text.substr(eq + 1);
    }
    const int status = ::pclose(out);
    // A child ended by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(Application, NamedAfterItsExecutableAndEndedByExitInstance)
{
    TempFolder folder;
    // In "fail" mode InitInstance fails. The test expects exit code 40 from ExitInstance with no
    // message loop run, and a profile written with StartUp=1.
    const ProbeRun run = runProbe("", "fail", folder.path());
    EXPECT_EQ(run.values.at("name"), "framework_probe") << "file name without its extension";
    EXPECT_EQ(run.values.at("exe"), "framework_probe");
    EXPECT_EQ(run.values.at("global"), "framework_probe");
    EXPECT_EQ(run.values.at("profile"), folder.path() + "/lumo/framework_probe.ini");
    EXPECT_EQ(run.values.at("splash"), "1");
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 40) << "InitInstance failed: ExitInstance's code with no loop run";
    EXPECT_NE(readFile(folder.path() + "/lumo/framework_probe.ini").find("StartUp=1"), std::string::npos);
}

TEST(Application, EmbeddingSwitchTurnsTheSplashOff)
{
    TempFolder folder;
    const ProbeRun run = runProbe("/Embedding", "fail", folder.path());
    EXPECT_EQ(run.values.at("splash"), "0");
    EXPECT_EQ(run.values.at("embedded"), "1");
}

TEST(Application, MessageLoopEndsWithTheQuitCode)
{
    TempFolder folder;
    // In "run" mode the message loop runs, and the process exit code is the quit code 43.
    const ProbeRun run = runProbe("", "run", folder.path());
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 43);
}
