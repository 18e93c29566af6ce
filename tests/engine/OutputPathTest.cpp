/*
 * Tests of the output-path builder and the folder maker. outputPathFor is called through a helper
 * that fills a fixed buffer and turns a nonzero return into a "failed:" string, so each case
 * compares a single string. The cases cover the extension for each format, the suffixes used when
 * a name is taken or belongs to a listed input, and the length limit. The makeFolderPath tests run
 * in a fixture that saves and restores the current directory. A successful call leaves the process
 * inside the folder it made or found, and a failed call must leave the directory unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/FolderPath.h"
#include "engine/OutputFormat.h"
#include "engine/OutputPath.h"
#include "tests/support/TempFolder.h"

using lumo::test::TempFolder;

namespace fs = std::filesystem;

namespace {

// Returns the built path, or "failed:" followed by what the buffer holds after a failing call. The
// buffer starts as "stale", so the bare "failed:" expected in TooLongFails checks that a failure
// leaves the buffer empty.
std::string outputFor(const std::string& input, const std::string& folder, int format,
                      const std::vector<std::string>& listed = {})
{
    char out[OutputPathSize] = "stale";
    if (outputPathFor(input.c_str(), out, folder.c_str(), format, listed) != 0)
        return "failed:" + std::string(out);
    return out;
}

TEST(OutputPathTest, ExtensionOfEachFormat)
{
    // Formats 0 to 13 each have an extension. The two checks below show that 14 and -1 fall back
    // to "avi", the same as format 0.
    const char* expected[] = {"avi", "mpeg", "mpeg", "avi", "avi",  "mpeg", "mpeg",
                              "vob", "wmv",  "asf",  "mp4", "mp4", "webm", "mkv"};
    for (int format = 0; format < 14; ++format)
        EXPECT_STREQ(outputExtension(format), expected[format]) << format;
    EXPECT_STREQ(outputExtension(14), "avi");
    EXPECT_STREQ(outputExtension(-1), "avi");
}

TEST(OutputPathTest, NamesInTheOutputFolder)
{
    TempFolder out;
    const std::string o = out.withSlash();
    // The folder without its final '/'. The Dvd case expects the same result as with the slash, so
    // the separator is added when missing.
    const std::string bare = o.substr(0, o.size() - 1);
    // These files decide the cases below. taken.mpeg forces a suffix, twice_avi.mpeg is an earlier
    // suffixed output that gets rewritten, plain.mpeg pushes the extensionless input to "plain_",
    // and inside.avi is an input already in the output folder.
    out.write("taken.mpeg", "old");
    out.write("twice.mpeg", "first batch");
    out.write("twice_avi.mpeg", "second batch");
    out.write("plain", "no extension");
    out.write("plain.mpeg", "old");
    out.write("inside.avi", "input");

    // A suffixed name joins the stem, '_', the input's own extension and the output extension:
    // taken.avi to Mpeg2 gives taken_avi.mpeg, and plain with no extension gives plain_.mpeg.
    const struct {
        std::string input;
        std::string folder;
        int format;
        std::string expected;
    } cases[] = {
        {"/clips/holiday.avi", o, Mpeg1, o + "holiday.mpeg"},
        {"/clips/holiday.avi", bare, Dvd, o + "holiday.vob"},
        {"/clips/holiday.avi", o, Wmv, o + "holiday.wmv"},
        // An existing plain name is never overwritten.
        {"/clips/taken.avi", o, Mpeg2, o + "taken_avi.mpeg"},
        // Every later batch rewrites the suffixed name.
        {"/clips/twice.avi", o, Mpeg1, o + "twice_avi.mpeg"},
        // An input in the output folder keeps its own name.
        {o + "inside.avi", o, Avi, o + "inside_avi.avi"},
        // Only the file name's own '.' starts an extension.
        {"/my.clips/holiday", o, Mpeg1, o + "holiday.mpeg"},
        {"/clips/plain", o, Mpeg1, o + "plain_.mpeg"},
        {"/clips/.hidden", o, Asf, o + ".hidden.asf"},
        {"/clips/name.with.dots.mov", o, Avi, o + "name.with.dots.avi"},
        {"relative.wmv", o, Avi, o + "relative.avi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outputFor(c.input, c.folder, c.format), c.expected) << c.input;
}

TEST(OutputPathTest, ListedInputIsNeverTheOutput)
{
    TempFolder out;
    const std::string o = out.withSlash();
    out.write("holiday.avi", "input 1");
    out.write("holiday_avi.avi", "input 2");

    // The suffixed name is a file still to be converted: the next free
    // numbered name is taken instead.
    const std::vector<std::string> listed = {o + "holiday.avi", o + "holiday_avi.avi"};
    // holiday_avi.avi is a listed input, so the suffixed name is refused and a counter starting at
    // 2 is added, giving holiday_avi_2.avi.
    EXPECT_EQ(outputFor(o + "holiday.avi", o, Avi, listed), o + "holiday_avi_2.avi");
    out.write("holiday_avi_2.avi", "someone's");
    // Once _2 exists on disk it is skipped as well, so the counter moves on to _3.
    EXPECT_EQ(outputFor(o + "holiday.avi", o, Avi, listed), o + "holiday_avi_3.avi");

    // However the listed path is spelt.
    const std::vector<std::string> spelt = {o + "holiday.avi", o + "./holiday_avi.avi"};
    // The "./" spelling still matches the listed file, as does the symlink below, so listed paths
    // are compared as files rather than as text.
    EXPECT_EQ(outputFor(o + "holiday.avi", o, Avi, spelt), o + "holiday_avi_3.avi");
    fs::create_symlink(o + "holiday_avi.avi", o + "link.avi");
    const std::vector<std::string> linked = {o + "link.avi"};
    EXPECT_EQ(outputFor("/clips/holiday.avi", o, Avi, linked), o + "holiday_avi_3.avi");

    // Not listed: the suffixed name is replaced as before.
    EXPECT_EQ(outputFor("/clips/holiday.avi", o, Avi), o + "holiday_avi.avi");
}

TEST(OutputPathTest, TooLongFails)
{
    // The folder is 242 characters. With holiday.avi the path is 253 characters and fits; with
    // holiday-in-the-mountains.avi it is 270 and the call fails.
    const std::string folder = "/" + std::string(240, 'f') + "/";
    EXPECT_EQ(outputFor("/clips/holiday.avi", folder, Avi), folder + "holiday.avi");
    EXPECT_EQ(outputFor("/clips/holiday-in-the-mountains.avi", folder, Avi), "failed:");
}

class MakeFolderPathTest : public ::testing::Test {
protected:
    // makeFolderPath changes the process's current directory, so each test gets back the directory
    // it started in.
    void SetUp() override { saved = fs::current_path(); }
    void TearDown() override { fs::current_path(saved); }

    // Has no trailing '/', which is why comparisons with withSlash() append one.
    static std::string cwd() { return fs::current_path().string(); }

    fs::path saved;
    TempFolder temp;
};

TEST_F(MakeFolderPathTest, CreatesMissingParentsAndEntersTheFolder)
{
    const std::string deeper = temp.file("new/deeper");
    // Both missing levels are created in one call, and the process ends up inside the deepest one.
    EXPECT_EQ(makeFolderPath((deeper + "/").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(temp.file("new")));
    EXPECT_TRUE(fs::is_directory(deeper));
    EXPECT_EQ(cwd(), deeper);

    // An existing folder is only entered.
    EXPECT_EQ(makeFolderPath(temp.withSlash().c_str()), 0);
    EXPECT_EQ(cwd() + "/", temp.withSlash());
    // The same folder without a trailing '/' is also accepted and entered.
    EXPECT_EQ(makeFolderPath(deeper.c_str()), 0);
    EXPECT_EQ(cwd(), deeper);

    // Relative to the current directory, each part taken once.
    fs::current_path(temp.withSlash());
    fs::create_directory(temp.file("rel"));
    // Resolved against the current directory: rel exists already, so only a and b are created.
    EXPECT_EQ(makeFolderPath("rel/a/b/"), 0);
    EXPECT_EQ(cwd(), temp.file("rel/a/b"));
}

TEST_F(MakeFolderPathTest, WildcardsAreOrdinaryCharacters)
{
    fs::create_directory(temp.file("abc"));
    // "abc" exists, but "a*" is created under its literal name instead of matching it.
    EXPECT_EQ(makeFolderPath(temp.file("a*").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(temp.file("a*")));
    EXPECT_EQ(cwd(), temp.file("a*"));
}

TEST_F(MakeFolderPathTest, Failures)
{
    fs::current_path(temp.withSlash());
    temp.write("file", "not a folder");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        // A root where nothing can be made, like a drive that does not exist.
        {"uncreatable root", "/proc/lumo-no-such-folder/new/deeper/"},
        {"bare name", "lumo-no-such-folder"},
        {"below a file", temp.file("file/sub")},
        {"empty", ""},
    };
    // Every failing case must return -1 without moving the current directory. The two checks after
    // the loop show that no parent folder was left behind.
    for (const auto& c : cases) {
        EXPECT_EQ(makeFolderPath(c.path.c_str()), -1) << c.name;
        EXPECT_EQ(cwd() + "/", temp.withSlash()) << c.name;
    }
    EXPECT_FALSE(fs::exists("/proc/lumo-no-such-folder"));
    EXPECT_FALSE(fs::exists(temp.file("lumo-no-such-folder")));

    // A bare name that exists is entered.
    fs::create_directory(temp.file("here"));
    // A bare name that does not exist fails (see above), but one that exists is entered.
    EXPECT_EQ(makeFolderPath("here"), 0);
    EXPECT_EQ(cwd(), temp.file("here"));
}

TEST_F(MakeFolderPathTest, FolderRightBelowTheRootIsMadeWhole)
{
    // The test needs to create a folder directly under '/', so it is skipped where that is not
    // allowed.
    if (access("/", W_OK) != 0)
        GTEST_SKIP() << "'/' is not writable here";
    // The process id keeps concurrent runs from using the same name.
    const std::string folder = "/lumo-engine-test-" + std::to_string(getpid());
    EXPECT_EQ(makeFolderPath((folder + "/").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(cwd(), folder);
    // The process leaves the folder before removing it.
    fs::current_path(saved);
    fs::remove(folder);
}

} // namespace
