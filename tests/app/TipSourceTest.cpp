/*
 * Tests TipSource, which reads tips from a text file and keeps its place in the application
 * profile between runs, under "Tip" with "FilePos" and "TimeStamp". Each test gets a fresh folder
 * that holds both the tips file and the profile, found through XDG_CONFIG_HOME, and a CWinApp set
 * up by AfxWinInit. read() builds a new TipSource on each call, so one call passes its position to
 * the next only through the profile. The troubles_ counter records each time the source calls its
 * callback.
 */
#include "framework/CWinApp.h"
#include "ui/dialogs/TipSource.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A tips file and an application profile, both in a fresh folder.
class Tips : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests from sharing a tips file or a profile.
        folder_ = std::filesystem::temp_directory_path() / ("lumo-tips-" + std::to_string(::getpid()) + "-" +
                                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        app_ = std::make_unique<CWinApp>("LumoTipsTest");
        char program[] = "/opt/lumo/lumo-converter";
        char* argv[] = {program, nullptr};
        ASSERT_TRUE(AfxWinInit(1, argv));
        path_ = (folder_ / "tips.txt").string();
    }
    void TearDown() override
    {
        // The application goes before its folder is removed.
        app_.reset();
        std::filesystem::remove_all(folder_);
    }
    // Binary mode writes "\r\n" unchanged, which the "Second tip\r\n" expectation needs.
    void writeTips(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::vector<std::string> read(int count)
    {
        TipSource source(*app_, path_, [this] { ++troubles_; });
        std::vector<std::string> tips;
        CString tip;
        // Stops after count tips or as soon as readNextTip fails.
        for (int i = 0; i < count && source.readNextTip(tip); ++i)
            tips.emplace_back(static_cast<const char*>(tip));
        return tips;
    }

    std::filesystem::path folder_;
    std::unique_ptr<CWinApp> app_;
    std::string path_;
    int troubles_ = 0;
};

// A comment, a blank line, two indented lines (one with a space, one with a tab), then three tips;
// the last tip has no line end.
const char* sample = "; comment\n\n  indented\n\tindented too\nFirst tip\nSecond tip\r\nThird tip";

} // namespace

TEST_F(Tips, SkipsCommentsBlanksAndIndentedLinesAndWraps)
{
    writeTips(sample);
    // The fourth read wraps round to the first tip, and each tip keeps its own line end.
    EXPECT_EQ(read(4), (std::vector<std::string> {"First tip\n", "Second tip\r\n", "Third tip", "First tip\n"}));
}

TEST_F(Tips, EachRunContinuesAfterTheLastTipRead)
{
    writeTips(sample);
    EXPECT_EQ(read(1), std::vector<std::string> {"First tip\n"});
    EXPECT_EQ(read(1), std::vector<std::string> {"Second tip\r\n"});
    EXPECT_EQ(read(2), (std::vector<std::string> {"Third tip", "First tip\n"}));
    EXPECT_EQ(troubles_, 0);
}

TEST_F(Tips, AnotherFileStartsAgainAtItsFirstTip)
{
    writeTips(sample);
    read(2);
    // The stored stamp belongs to some other file.
    app_->WriteProfileString("Tip", "TimeStamp", "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(read(1), std::vector<std::string> {"First tip\n"});
    std::FILE* file = std::fopen(path_.c_str(), "r");
    EXPECT_STREQ(app_->GetProfileString("Tip", "TimeStamp"), TipSource::stampOf(file).c_str());
    std::fclose(file);
}

TEST_F(Tips, AnOffsetPastTheEndWrapsToTheFirstTip)
{
    writeTips(sample);
    read(1);
    app_->WriteProfileInt("Tip", "FilePos", 100000);
    EXPECT_EQ(read(1), std::vector<std::string> {"First tip\n"});
}

TEST_F(Tips, LongLinesComeInPiecesOf999)
{
    // 2500 characters give pieces of 999, 999 and 502 (2500 - 1998), and the last piece ends with
    // the newline.
    writeTips(std::string(2500, 'x') + "\n");
    const auto pieces = read(3);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 999u);
    EXPECT_EQ(pieces[1].size(), 999u);
    EXPECT_EQ(pieces[2], std::string(502, 'x') + "\n");
}

TEST_F(Tips, AFileWithoutTipsEndsTheSearch)
{
    writeTips("; only a comment\n\n   indented\n");
    TipSource source(*app_, path_, nullptr);
    ASSERT_TRUE(source.isOpen());
    CString tip;
    EXPECT_FALSE(source.readNextTip(tip));
}

TEST_F(Tips, AMissingFileWritesNothing)
{
    {
        TipSource source(*app_, path_, nullptr);
        EXPECT_FALSE(source.isOpen());
        CString tip;
        EXPECT_FALSE(source.readNextTip(tip));
    }
    // GetProfileInt returns UINT, so the default of -7 is compared as UINT. Getting both defaults
    // back shows nothing was written.
    EXPECT_EQ(app_->GetProfileInt("Tip", "FilePos", -7), static_cast<UINT>(-7));
    EXPECT_STREQ(app_->GetProfileString("Tip", "TimeStamp", "absent"), "absent");
}

TEST(TipsPath, BesideTheExecutable)
{
    EXPECT_EQ(TipSource::pathBeside("/opt/lumo/lumo-converter"), "/opt/lumo/tips.txt");
    EXPECT_EQ(TipSource::pathBeside("/opt/lumo/"), "/opt/lumo/tips.txt");
    // No separator after the first character: the name is appended whole.
    EXPECT_EQ(TipSource::pathBeside("lumo-converter"), "lumo-convertertips.txt");
}
