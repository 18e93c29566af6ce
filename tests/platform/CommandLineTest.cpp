#include "platform/kernel/CommandLine.h"

#include <gtest/gtest.h>

using lumo::CommandLine;
using Args = std::vector<std::string>;

TEST(CommandLine, SplitsByThePlatformRules)
{
    const struct {
        const char* line;
        Args expected;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"\"C:/my clips/a b.avi\" -o \"out dir/x.avi\"", {"C:/my clips/a b.avi", "-o", "out dir/x.avi"}},
        {"\"\"", {""}},
        {"a\"b c\"d", {"ab cd"}},
        {"\\\\server\\share", {"\\\\server\\share"}},    // backslashes not before a quote stay
        {"a\\\"b", {"a\"b"}},                           // odd count: literal quote
        {"\"a\\\\\" b", {"a\\", "b"}},                  // even count: halved, quote closes
        {"\"a\\\\\\\"b\"", {"a\\\"b"}},                 // three backslashes and a quote
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},         // doubled quote inside a group
        {"-endpos 9:0:0 0 -590", {"-endpos", "9:0:0", "0", "-590"}},
        {"\"unterminated group", {"unterminated group"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::split(c.line), c.expected) << c.line;
}

TEST(CommandLine, QuotedArgumentsSplitBackUnchanged)
{
    const Args tricky = {"plain", "with blank", "", "quote\"inside", "trailing\\", "both \\\" and \\\\",
                         "\"-o\" injected", "end\\\\", "tab\there", "utf8 \xc3\xa9t\xc3\xa9"};
    for (const auto& argument : tricky) {
        EXPECT_EQ(CommandLine::split(CommandLine::quoteAlways(argument)), Args {argument}) << argument;
        EXPECT_EQ(CommandLine::split(CommandLine::quote(argument)), Args {argument}) << argument;
    }
    EXPECT_EQ(CommandLine::split(CommandLine::join(tricky)), tricky);
}

TEST(CommandLine, QuoteAlwaysKeepsOrdinaryPathsByteForByte)
{
    EXPECT_EQ(CommandLine::quoteAlways("/home/u/output video/clip.avi"), "\"/home/u/output video/clip.avi\"");
    EXPECT_EQ(CommandLine::quote("clip.avi"), "clip.avi");
    // A quote in a path can never close the argument and start an option.
    EXPECT_EQ(CommandLine::quoteAlways("a\" -o \"b"), "\"a\\\" -o \\\"b\"");
}
