/*
 * Feeds SkinParser text skins: a "LUMOSKIN 1" header, bracketed section names, "key=#rrggbb"
 * lines, and comments starting with # or ;. parse returns a result that is false on rejection.
 * Each problem is recorded as a warning prefixed with its line number. A damaged line is skipped
 * on its own, while a bad or missing header rejects the whole text. The shipped skin is also
 * parsed when cut at every byte length, to show that truncation never invents colours. Its text
 * and background pairs must reach a contrast ratio of at least 4.5.
 */
#include "skin/SkinParser.h"
#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace lumo::skin {
namespace {

// True if any warning contains part as a substring.
bool anyWarningHas(const SkinParser& p, const std::string& part)
{
    for (const auto& w : p.warnings())
        if (w.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(SkinParser, ReadsSchemesAndColours)
{
    SkinParser parser;
    // One input covers CRLF and LF endings, both comment markers, blank lines, spaces around keys
    // and values, mixed-case hex digits, and case-insensitive section and key names. A repeated
    // [Dialog] merges into the first, so only two schemes result, and the later face value wins.
    const auto file = parser.parse("LUMOSKIN 1\r\n"
                                   "# comment\n"
                                   "; another\n"
                                   "\n"
                                   "[Dialog]\r\n"
                                   "  face = #D4d0c8  \n"
                                   "caption.from=#0a246a\n"
                                   "[menu]\n"
                                   "SELECTION=#f57c00\n"
                                   "[Dialog]\n"
                                   "face=#010203"); // a section may come back; no final newline
    ASSERT_TRUE(file);
    EXPECT_TRUE(parser.warnings().empty());
    ASSERT_EQ(file->schemes().size(), 2u);
    const SkinScheme* dialog = file->find("DIALOG");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->color(SkinColor::Face), RGB(1, 2, 3));
    EXPECT_EQ(dialog->color(SkinColor::CaptionFrom), RGB(0x0a, 0x24, 0x6a));
    // color is false for a key that was never set, which is how a role falls back to classic.
    EXPECT_FALSE(dialog->color(SkinColor::CaptionTo));
    ASSERT_TRUE(file->find("Menu"));
    EXPECT_EQ(file->find("Menu")->color(SkinColor::Selection), RGB(0xf5, 0x7c, 0x00));
    EXPECT_FALSE(file->find("Caption"));
}

// Damaged lines are skipped one by one; the good lines around them count.
TEST(SkinParser, SkipsWhatItCannotRead)
{
    struct Case {
        const char* line;
        const char* warning;
    };
    // A colour must be '#' followed by exactly six hex digits. An empty key is reported as
    // unknown, with empty quotes.
    const Case cases[] = {
        {"glow=#ffffff", "unknown key \"glow\""},
        {"face=#12345", "bad colour for face"},
        {"face=#1234567", "bad colour for face"},
        {"face=#gg0000", "bad colour for face"},
        {"face=red", "bad colour for face"},
        {"face=", "bad colour for face"},
        {"face=0x102030", "bad colour for face"},
        {"face=# 10203", "bad colour for face"},
        {"just words", "neither a section nor key=value"},
        {"=#102030", "unknown key \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SkinParser parser;
        const auto file =
            parser.parse(std::string("LUMOSKIN 1\n[Dialog]\ntext=#000001\n") + c.line + "\nlight=#fffffe\n");
        ASSERT_TRUE(file);
        const SkinScheme* dialog = file->find("Dialog");
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->color(SkinColor::Face)) << "a bad value falls back to the classic colour";
        EXPECT_EQ(dialog->color(SkinColor::Text), RGB(0, 0, 1));
        EXPECT_EQ(dialog->color(SkinColor::Light), RGB(0xff, 0xff, 0xfe));
        ASSERT_EQ(parser.warnings().size(), 1u);
        EXPECT_NE(parser.warnings()[0].find(std::string("line 4: ") + c.warning), std::string::npos)
            << parser.warnings()[0];
    }
}

// Keys before any section, a section name containing a space, and a header missing ']' each
// produce a warning. Keys under a bad header are dropped rather than kept, so Dialog ends with
// only text.
TEST(SkinParser, KeysOutsideAGoodSectionAreSkipped)
{
    SkinParser parser;
    const auto file = parser.parse("LUMOSKIN 1\n"
                                   "face=#111111\n"
                                   "[Dia log]\n"
                                   "face=#222222\n"
                                   "[Dialog\n"
                                   "face=#333333\n"
                                   "[Dialog]\n"
                                   "text=#444444\n");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->schemes().size(), 1u);
    EXPECT_FALSE(file->find("Dialog")->color(SkinColor::Face));
    EXPECT_EQ(file->find("Dialog")->color(SkinColor::Text), RGB(0x44, 0x44, 0x44));
    EXPECT_TRUE(anyWarningHas(parser, "line 2: key \"face\" outside a section"));
    EXPECT_TRUE(anyWarningHas(parser, "line 3: bad section header"));
    EXPECT_TRUE(anyWarningHas(parser, "line 5: bad section header"));
}

// Rejected: empty text, only comments, a wrong, missing or non-integer version, no header at all,
// and binary data. Each rejection leaves at least one warning.
TEST(SkinParser, RejectsWhatIsNotASkinOfOurs)
{
    const std::string cases[] = {
        "",
        "\n\n# only comments\n",
        "LUMOSKIN 2\n[Dialog]\nface=#102030\n",
        "LUMOSKIN\n[Dialog]\nface=#102030\n",
        "LUMOSKIN 1.5\n",
        "[Dialog]\nface=#102030\n",
        "\x89PNG\r\n\x1a\n",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        SkinParser parser;
        EXPECT_FALSE(parser.parse(text));
        EXPECT_FALSE(parser.warnings().empty());
    }
    SkinParser parser;
    EXPECT_FALSE(parser.parse(nullptr, 10));
    // The header plus MaximumSize newlines goes past the size limit, so it is rejected even though
    // every line is blank.
    const std::string huge = "LUMOSKIN 1\n" + std::string(SkinParser::MaximumSize, '\n');
    EXPECT_FALSE(parser.parse(huge));
}

// The resource may be cut anywhere: what is left parses as far as it goes
// and never yields a colour the whole skin does not have.
TEST(SkinParser, TruncatedSkinKeepsOnlyTrueColours)
{
    const std::string& whole = test::veldaSkin();
    SkinParser parser;
    const auto full = parser.parse(whole);
    ASSERT_TRUE(full);
    // header is the length of the first line. Cuts shorter than that lack a complete header and
    // must fail; a cut of exactly that length succeeds. If the first line had ten characters, n=9
    // fails and n=10 parses.
    const std::size_t header = whole.find('\n');
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        // Exactly the cut bytes, in a buffer of their own so reading past
        // the end would be caught by the sanitisers and valgrind.
        std::unique_ptr<char[]> cut(new char[n ? n : 1]);
        std::copy_n(whole.data(), n, cut.get());
        const auto part = parser.parse(cut.get(), n);
        if (n < header) {
            EXPECT_FALSE(part) << n;
            continue;
        }
        ASSERT_TRUE(part) << n;
        // Every scheme in a cut must exist in the full parse, and every colour it has must equal
        // the full value. A cut inside a value such as "#10203" must drop the key rather than
        // yield a different colour.
        for (const SkinScheme& scheme : part->schemes()) {
            const SkinScheme* original = full->find(scheme.name());
            ASSERT_TRUE(original) << n << " " << scheme.name();
            for (std::size_t i = 0; i < SkinColorCount; ++i) {
                const auto which = static_cast<SkinColor>(i);
                if (scheme.color(which)) {
                    EXPECT_EQ(scheme.color(which), original->color(which)) << n << " " << SkinScheme::keyOf(which);
                }
            }
        }
    }
}

TEST(SkinParser, ZeroByteEndsTheText)
{
    // The explicit length keeps the bytes after the embedded NUL, which the parser must not read.
    const std::string text("LUMOSKIN 1\n[Dialog]\nface=#102030\n\0text=#405060\n", 45);
    SkinParser parser;
    const auto file = parser.parse(text);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("Dialog")->color(SkinColor::Face), RGB(0x10, 0x20, 0x30));
    EXPECT_FALSE(file->find("Dialog")->color(SkinColor::Text));
}

// sRGB relative luminance: each channel is linearised, then weighted. White gives 1.0, black gives
// 0.
double luminance(COLORREF c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

// The ratio runs from 1 (same colour) to 21: white on black is 1.05/0.05 = 21.
double contrast(COLORREF a, COLORREF b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The skin the program ships: clean, complete where the painter draws its
// own shapes, and readable.
TEST(SkinParser, ShippedSkinIsCompleteAndReadable)
{
    SkinParser parser;
    const auto file = parser.parse(test::veldaSkin());
    ASSERT_TRUE(file);
    // gtest evaluates the streamed message only on failure, so front() is called only when there
    // are warnings.
    EXPECT_TRUE(parser.warnings().empty()) << parser.warnings().front();
    const SkinScheme* dialog = file->find("Dialog");
    const SkinScheme* menu = file->find("Menu");
    ASSERT_TRUE(dialog && menu);
    // Every role used in the contrast pairs below is required here, so the later dereferences of
    // color() rely on these checks.
    for (SkinColor c : {SkinColor::Face, SkinColor::Text, SkinColor::Light, SkinColor::Shadow, SkinColor::Dark,
                        SkinColor::Window, SkinColor::WindowText, SkinColor::Highlight, SkinColor::HighlightText,
                        SkinColor::CaptionFrom, SkinColor::CaptionTo, SkinColor::CaptionText, SkinColor::Frame,
                        SkinColor::FrameInactive, SkinColor::ButtonFrom, SkinColor::ButtonTo})
        EXPECT_TRUE(dialog->color(c)) << SkinScheme::keyOf(c);
    for (SkinColor c : {SkinColor::Face, SkinColor::Text, SkinColor::Selection, SkinColor::SelectionText})
        EXPECT_TRUE(menu->color(c)) << SkinScheme::keyOf(c);

    struct Pair {
        const SkinScheme* scheme;
        SkinColor ink, ground;
    };
    const Pair readable[] = {
        {dialog, SkinColor::Text, SkinColor::Face},
        {dialog, SkinColor::WindowText, SkinColor::Window},
        {dialog, SkinColor::HighlightText, SkinColor::Highlight},
        {dialog, SkinColor::CaptionText, SkinColor::CaptionFrom},
        {dialog, SkinColor::Text, SkinColor::ButtonTo},
        {menu, SkinColor::Text, SkinColor::Face},
        {menu, SkinColor::SelectionText, SkinColor::Selection},
    };
    for (const Pair& p : readable)
        EXPECT_GE(contrast(*p.scheme->color(p.ink), *p.scheme->color(p.ground)), 4.5)
            << SkinScheme::keyOf(p.ink) << " on " << SkinScheme::keyOf(p.ground);
}

} // namespace
} // namespace lumo::skin
