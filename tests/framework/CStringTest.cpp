/*
 * Tests the framework's CString and its string-table loader. They cover formatting with no length
 * limit, filling the buffer from C calls and releasing it, the clamped Left/Mid/Right extractors,
 * forward and backward search, comparison and concatenation, and loading resource strings. The
 * table test installs its own table and empties it at the end, so other tests see no strings.
 */
#include "framework/CString.h"
#include "framework/StringTable.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

TEST(CString, FormatsLikePrintfAtAnyLength)
{
    CString clock;
    clock.Format("%02d:%02d:%02d", 1, 2, 3);
    EXPECT_STREQ(clock, "01:02:03");
    EXPECT_EQ(clock.GetLength(), 8);

    CString message;
    message.Format("Load file %s failed.", "/tmp/a b.avi");
    EXPECT_STREQ(message, "Load file /tmp/a b.avi failed.");

    // Longer than any fixed first guess: nothing may be cut.
    const std::string path(5000, 'x');
    CString longText;
    longText.Format("[%s]", path.c_str());
    ASSERT_EQ(longText.GetLength(), 5002);
    EXPECT_EQ(longText[0], '[');
    EXPECT_EQ(longText[5001], ']');

    // Formatting into itself replaces the old text.
    longText.Format("%d", -7);
    EXPECT_STREQ(longText, "-7");
}

TEST(CString, BufferFilledByCRoutinesTakesTheWrittenLength)
{
    CString text("old");
    char* buffer = text.GetBuffer(255);
    // GetBuffer(255) gives room for 255 characters plus a terminator, hence the 256 passed to
    // snprintf. ReleaseBuffer() with no length then takes the string length, 24.
    std::snprintf(buffer, 256, "%s", "/home/user/output video/");
    text.ReleaseBuffer();
    EXPECT_STREQ(text, "/home/user/output video/");
    EXPECT_EQ(text.GetLength(), 24);

    // An explicit length cuts, and may keep bytes past a zero out.
    buffer = text.GetBuffer(10);
    std::memcpy(buffer, "abcdef", 6);
    // The explicit length keeps only "abc" of the six bytes copied.
    text.ReleaseBuffer(3);
    EXPECT_STREQ(text, "abc");

    // A smaller request still shows the whole text.
    CString kept("keep me");
    EXPECT_STREQ(kept.GetBuffer(2), "keep me");
    kept.ReleaseBuffer();
    EXPECT_STREQ(kept, "keep me");

    CString sized;
    // Only four bytes are copied with no terminator, yet the text reads "wxyz", so the buffer ends
    // with a terminator at the set length.
    std::memcpy(sized.GetBufferSetLength(4), "wxyz", 4);
    sized.ReleaseBuffer();
    EXPECT_STREQ(sized, "wxyz");
}

TEST(CString, ExtractsClampedParts)
{
    const CString text("video.avi");
    struct Case {
        CString got;
        const char* want;
    } cases[] = {
        {text.Left(5), "video"},   {text.Left(0), ""},      {text.Left(-3), ""},     {text.Left(99), "video.avi"},
        {text.Mid(6), "avi"},      {text.Mid(6, 1), "a"},   {text.Mid(20), ""},      {text.Mid(-2, 3), "vid"},
        {text.Mid(7, 50), "vi"},   {text.Right(3), "avi"},  {text.Right(99), "video.avi"}, {text.Right(-1), ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.want);
}

TEST(CString, FindsForwardAndBackward)
{
    const CString path("/a/b.c/d.avi");
    EXPECT_EQ(path.Find('/'), 0);
    EXPECT_EQ(path.Find('/', 1), 2);
    // In "/a/b.c/d.avi" the last '.' is at index 8 and the last '/' at 6. FindOneOf(".d") returns
    // 4, the first '.', which comes before any 'd'.
    EXPECT_EQ(path.Find(".avi"), 8);
    EXPECT_EQ(path.Find("zz"), -1);
    EXPECT_EQ(path.Find('a', 50), -1);
    EXPECT_EQ(path.ReverseFind('/'), 6);
    EXPECT_EQ(path.ReverseFind('.'), 8);
    EXPECT_EQ(path.ReverseFind('#'), -1);
    EXPECT_EQ(CString().Find('x'), -1);
    EXPECT_EQ(path.FindOneOf(".d"), 4);
}

TEST(CString, ComparesAndConcatenates)
{
    const CString a("abc");
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != CString("abd"));
    EXPECT_TRUE(a < "abd");
    EXPECT_TRUE(CString("b") > a);
    EXPECT_EQ(a.CompareNoCase("ABC"), 0);
    EXPECT_NE(a.Compare("ABC"), 0);
    // A null pointer constructs an empty string.
    EXPECT_TRUE(a == CString(static_cast<const char*>(nullptr)) + "abc");

    CString path = CString("/out/") + "clip" + '.' + CString("mpg");
    EXPECT_STREQ(path, "/out/clip.mpg");
    path += "/";
    path += 'x';
    EXPECT_STREQ(path, "/out/clip.mpg/x");
    EXPECT_STREQ("pre" + CString("fix"), "prefix");

    CString edited(" \tTip line\n");
    edited.TrimRight();
    EXPECT_STREQ(edited, " \tTip line");
    edited.TrimLeft();
    EXPECT_STREQ(edited, "Tip line");
    // Returns the number of replacements: "Tip line" has two 'i'.
    EXPECT_EQ(edited.Replace("i", "ii"), 2);
    EXPECT_STREQ(edited, "Tiip liine");
}

TEST(CString, LoadsFromTheStringTable)
{
    static constexpr StringResource table[] = {
        {101, "&About Lumo Video Converter..."},
        {104, "Did you know..."},
    };
    AfxSetResourceStrings(table);
    CString text("previous");
    EXPECT_TRUE(text.LoadString(104));
    EXPECT_STREQ(text, "Did you know...");
    // A missing id returns false and empties the text.
    EXPECT_FALSE(text.LoadString(999));
    EXPECT_STREQ(text, "");

    char small[7];
    // Copies at most size - 1 = 6 characters, "&About", and returns that count.
    EXPECT_EQ(AfxLoadString(101, small, sizeof small), 6);
    EXPECT_STREQ(small, "&About");
    AfxSetResourceStrings({});
}
