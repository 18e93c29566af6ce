// Fonts, metrics, text extents and the DrawTextA layout rules, plus golden
// snapshots of rendered text.
#include "tests/gdi/GdiTestSupport.h"
#include "tests/gdi/Snapshot.h"

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiExtensions.h"

#include <cstring>
#include <string>

using lumo::gdi::test::Canvas;

namespace {

// Tests treat kWhite as the untouched canvas colour: a 10 x 10 canvas must still count 100 white
// pixels after a measuring call.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Owns one HFONT for the length of a test; the destructor deletes the handle, and TextCanvas puts
// the previously selected object back so the font is deselected from its context.
class Font {
public:
    // CreateFontA gets width 0 so the mapper picks the width from the height; escapement,
    // orientation, italic, strike-out, precision, quality and pitch are all zero. A positive
    // height asks for the cell height, a negative one for the character height.
    Font(int height, int weight = FW_NORMAL, const char* face = "Arial", bool underline = false)
        : m_font(CreateFontA(height, 0, 0, 0, weight, 0, underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face))
    {
    }
    ~Font() { DeleteObject(m_font); }
    HFONT get() const { return m_font; }

private:
    HFONT m_font;
};

// A canvas with a font selected, black text, transparent background.
class TextCanvas : public Canvas {
public:
    // Keeps the object the font replaced so the destructor can select it back. The transparent
    // background means text adds only glyph pixels over the canvas.
    TextCanvas(int w, int h, const Font& font) : Canvas(w, h)
    {
        m_old = SelectObject(dc(), font.get());
        SetBkMode(dc(), TRANSPARENT);
    }
    ~TextCanvas() { SelectObject(dc(), m_old); }
    // Measures up to the first null byte with GetTextExtentPoint32A; cy comes back as the cell
    // height, including for an empty string.
    SIZE extent(const char* text) const
    {
        SIZE s{};
        GetTextExtentPoint32A(dc(), text, static_cast<int>(std::strlen(text)), &s);
        return s;
    }
    TEXTMETRICA metrics() const
    {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc(), &tm);
        return tm;
    }
    // Bounding box of pixels darker than mid grey; empty when there are none.
    RECT ink() const
    {
        // The box starts inverted, with left and top at the far edges and right and bottom at
        // zero, so the first dark pixel sets all four sides. With no dark pixel it stays inverted
        // (left > right); on a 10 x 10 canvas that is {10, 10, 0, 0}.
        RECT box{width(), height(), 0, 0};
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (GetGValue(at(x, y)) < 128) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    // Right and bottom are exclusive, hence the +1.
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    int darkness() const
    {
        // White adds 0 and black 255 per pixel, so the sum grows with the amount of ink. The
        // largest canvas it is used on, 120 x 24, tops out at 734400, well inside int.
        int sum = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                sum += 255 - GetGValue(at(x, y));
        return sum;
    }
    RECT calc(const char* text, RECT r, UINT format) const
    {
        // DT_CALCRECT makes DrawTextA only measure and write the needed size into r; r is a copy,
        // so the caller's rectangle is unchanged. Length -1 means the text ends at its null byte.
        DrawTextA(dc(), text, -1, &r, format | DT_CALCRECT);
        return r;
    }

private:
    HGDIOBJ m_old;
};

} // namespace

// ---------------------------------------------------------------- fonts and metrics

TEST(GdiFonts, FaceNamesOfTheOriginalDesktopResolveToMetricCompatibleFaces)
{
    // Each requested face name must map to the listed family, whatever the weight argument would
    // allow.
    auto& engine = lumo::gdi::FontEngine::instance();
    EXPECT_EQ(engine.resolveFamily("Arial", FW_NORMAL, false), "Liberation Sans");
    EXPECT_EQ(engine.resolveFamily("MS Sans Serif", FW_NORMAL, false), "Liberation Sans");
    EXPECT_EQ(engine.resolveFamily("Courier New", FW_NORMAL, false), "Liberation Mono");
    EXPECT_EQ(engine.resolveFamily("Times New Roman", FW_NORMAL, false), "Liberation Serif");
}

TEST(GdiFonts, PositiveHeightIsTheCellAndNegativeHeightTheCharacter)
{
    // Height 14 is a positive cell height, so tmHeight is exactly 14 and internal leading is taken
    // out of those 14 pixels; the ranges below are the spans this font is allowed to fall in.
    TextCanvas cell(10, 10, Font(14));
    const TEXTMETRICA tm = cell.metrics();
    EXPECT_EQ(tm.tmHeight, 14);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmInternalLeading, 0);
    EXPECT_LE(tm.tmInternalLeading, 3);
    EXPECT_GE(tm.tmAveCharWidth, 5);
    EXPECT_LE(tm.tmAveCharWidth, 8);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);

    // 9 points at 96 pixels per inch is a 12-pixel character height.
    HDC screen = GetDC(nullptr);
    // MulDiv(9, 96, 72) is exactly 12. The minus sign asks for a 12-pixel character height, so the
    // cell minus its internal leading must come to 12.
    const int height = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(height, -12);
    TextCanvas chars(10, 10, Font(height));
    const TEXTMETRICA tm12 = chars.metrics();
    EXPECT_EQ(tm12.tmHeight - tm12.tmInternalLeading, 12);
}

TEST(GdiFonts, OddHeavyWeightDrawsBold)
{
    const char* text = "Convert";
    TextCanvas normal(120, 24, Font(-13, FW_NORMAL));
    // 956 lies above FW_HEAVY (900) and is no multiple of 100; tmWeight must report it unchanged
    // while it still renders bold.
    TextCanvas heavy(120, 24, Font(-13, 956));
    TextOutA(normal.dc(), 2, 2, text, 7);
    TextOutA(heavy.dc(), 2, 2, text, 7);
    EXPECT_EQ(heavy.metrics().tmWeight, 956);
    EXPECT_GT(heavy.extent(text).cx, normal.extent(text).cx);
    // Bold strokes put clearly more ink on the page.
    EXPECT_GT(heavy.darkness(), normal.darkness() * 5 / 4);
}

TEST(GdiFonts, BaseUnitsAverageTheAlphabet)
{
    const Font font(-12);
    TextCanvas c(10, 10, font);
    int cx = 0, cy = 0;
    // cx must be the letters' total width over 52, rounded: dividing by 26 truncates, then +1 and
    // halving rounds. For 312 pixels, 312 / 26 = 12 and (12 + 1) / 2 = 6; cy is the plain cell
    // height.
    ASSERT_TRUE(LumoGetFontBaseUnits(font.get(), &cx, &cy));
    const LONG letters = c.extent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").cx;
    EXPECT_EQ(cx, (letters / 26 + 1) / 2);
    EXPECT_EQ(cy, c.metrics().tmHeight);
    EXPECT_GE(cx, 5);
    EXPECT_LE(cx, 8);
    // A brush handle is no font, so the call must fail.
    EXPECT_FALSE(LumoGetFontBaseUnits(reinterpret_cast<HFONT>(GetStockObject(WHITE_BRUSH)), &cx, &cy));
}

TEST(GdiFonts, StockFontsAndFaceNames)
{
    // Each stock font must fill a whole LOGFONTA with a non-zero height; the stock index is
    // streamed on failure so the bad one is named.
    for (int stock : {DEFAULT_GUI_FONT, ANSI_VAR_FONT, SYSTEM_FONT, ANSI_FIXED_FONT}) {
        LOGFONTA lf{};
        ASSERT_EQ(GetObjectA(GetStockObject(stock), sizeof lf, &lf), static_cast<int>(sizeof lf)) << stock;
        EXPECT_NE(lf.lfHeight, 0) << stock;
    }
    TextCanvas c(10, 10, Font(-12, FW_NORMAL, "Arial"));
    char face[LF_FACESIZE] = {};
    // GetTextFaceA counts the terminating null, so "Arial" returns 6.
    EXPECT_EQ(GetTextFaceA(c.dc(), sizeof face, face), 6);
    EXPECT_STREQ(face, "Arial");
}

// ---------------------------------------------------------------- extents

TEST(GdiExtents, WidthsAddUpAndHeightIsTheCell)
{
    TextCanvas c(10, 10, Font(-12));
    const SIZE ab = c.extent("ab");
    // No kerning between these letters: the pair is exactly the sum of its parts.
    EXPECT_EQ(ab.cx, c.extent("a").cx + c.extent("b").cx);
    EXPECT_EQ(ab.cy, c.metrics().tmHeight);
    const SIZE none = c.extent("");
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, c.metrics().tmHeight);
    // A null SIZE pointer must make the call fail.
    EXPECT_FALSE(GetTextExtentPoint32A(c.dc(), "x", -1, nullptr));
}

TEST(GdiExtents, ExtentExCountsWhatFitsAndGivesEachPosition)
{
    TextCanvas c(10, 10, Font(-12));
    const char* text = "Convert";
    INT partial[7] = {};
    INT fit = -1;
    SIZE size{};
    // The limit is exactly the width of "Conv", so four characters fit. Each partial entry holds
    // the cumulative width through that character, which puts the limit at index 3 and the full
    // width at index 6.
    const int max = c.extent("Conv").cx;
    ASSERT_TRUE(GetTextExtentExPointA(c.dc(), text, 7, max, &fit, partial, &size));
    EXPECT_EQ(fit, 4);
    // The returned size covers the whole string, not only what fits.
    EXPECT_EQ(size.cx, c.extent(text).cx);
    EXPECT_EQ(partial[0], c.extent("C").cx);
    EXPECT_EQ(partial[3], max);
    EXPECT_EQ(partial[6], size.cx);
    INT widths[3] = {};
    ASSERT_TRUE(GetCharWidth32A(c.dc(), 'a', 'c', widths));
    EXPECT_EQ(widths[0], c.extent("a").cx);
    EXPECT_EQ(widths[2], c.extent("c").cx);
    // A range given backwards is rejected.
    EXPECT_FALSE(GetCharWidth32A(c.dc(), 'c', 'a', widths));
}

TEST(GdiExtents, ValidUtf8IsOneCharacterAndOtherBytesAreTheWesternCodePage)
{
    TextCanvas c(10, 10, Font(-12));
    const SIZE utf8 = c.extent("\xc3\xa9");   // e acute in UTF-8
    const SIZE latin1 = c.extent("\xe9");     // the same letter as one byte
    // Valid UTF-8 is decoded as one character, while a lone high byte is read in the Western code
    // page, so both spellings of the letter measure the same.
    EXPECT_EQ(utf8.cx, latin1.cx);
    EXPECT_EQ(utf8.cx, c.extent("e").cx);     // same advance as the plain letter
    EXPECT_EQ(c.extent("\xe2\x82\xac").cx, c.extent("\x80").cx); // euro sign both ways
    // A broken sequence falls back to bytes: two characters, not one.
    EXPECT_GT(c.extent("\xc3\x28").cx, c.extent("(").cx);
}

TEST(GdiExtents, CharactersNoFaceOfTheFontHasComeFromAnotherInstalledFont)
{
    // A file name in Japanese: neither the Arial stand-in nor DejaVu Sans has
    // these, an installed CJK font does.
    const Font font(-16);
    // One font selected into two canvases. The first gets a CJK character this face lacks, the
    // second a code point no font has, so any glyph difference shows that fallback found a real
    // glyph.
    TextCanvas sun(40, 24, font), missing(40, 24, font);
    const SIZE ext = sun.extent("\xe6\x97\xa5"); // U+65E5
    // The 12 to 20 pixel range is what a full-width character at a 16-pixel height is accepted to
    // measure.
    EXPECT_GE(ext.cx, 12);
    EXPECT_LE(ext.cx, 20);
    TextOutA(sun.dc(), 2, 2, "\xe6\x97\xa5", 3);
    TextOutA(missing.dc(), 2, 2, "\xf4\x8f\xbf\xbd", 4); // U+10FFFD, in no font
    EXPECT_GT(sun.darkness(), 0);
    // Counts pixels where the fallback glyph and the missing-glyph drawing disagree.
    int differing = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            differing += sun.at(x, y) != missing.at(x, y);
    EXPECT_GT(differing, 20); // a real glyph, not the empty box
}

// ---------------------------------------------------------------- DrawTextA

TEST(GdiDrawText, CalcRectOfASingleLineIsTheExtent)
{
    TextCanvas c(10, 10, Font(-12));
    // Measuring keeps left and top and replaces right and bottom, so the tiny starting rectangle
    // grows to the text's size; the return value is the height.
    RECT r{5, 7, 6, 8};
    const int height = DrawTextA(c.dc(), "Output folder", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    const SIZE ext = c.extent("Output folder");
    EXPECT_EQ(height, ext.cy);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.right, 5 + ext.cx);
    EXPECT_EQ(r.bottom, 7 + ext.cy);
    EXPECT_EQ(c.count(kWhite), 100); // measuring draws nothing
}

TEST(GdiDrawText, WordBreakFillsLinesWithWholeWords)
{
    TextCanvas c(10, 10, Font(-12));
    // Every case starts at top 0, so the calculated bottom is the line count times the cell
    // height.
    const int lineHeight = c.metrics().tmHeight;
    // This width holds exactly two words, so five words break 2 + 2 + 1 into three lines.
    const LONG twoWords = c.extent("abcd abcd").cx;
    struct Case {
        const char* text;
        LONG width;
        UINT format;
        int lines;
        LONG right; // expected width of the calculated rectangle, or -1: at most `width`
    } cases[] = {
        {"abcd abcd abcd abcd abcd", twoWords, DT_WORDBREAK, 3, twoWords},
        {"abcd abcd  abcd", twoWords, DT_WORDBREAK, 2, twoWords},          // spaces at the break vanish
        {"abcd\r\nabcd\nabcd\rabcd", 1000, DT_WORDBREAK, 4, -1},           // each kind of line end
        {"abcd\n", 1000, 0, 1, -1},                                        // no line after a final line end
        {"abcd\nabcd", 1000, DT_SINGLELINE, 1, c.extent("abcdabcd").cx},   // single line ignores line ends
        {"abcdabcdabcdabcd", twoWords / 2, DT_WORDBREAK, 1, c.extent("abcdabcdabcdabcd").cx}, // runs past
    };
    // Zero height: the calculated rectangle grows downward as lines are added. The last case shows
    // that DT_WORDBREAK alone never splits a word, so its right edge passes the width.
    for (const Case& k : cases) {
        const RECT r = c.calc(k.text, {0, 0, k.width, 0}, k.format);
        EXPECT_EQ(r.bottom, k.lines * lineHeight) << k.text;
        if (k.right >= 0) {
            EXPECT_EQ(r.right, k.right) << k.text;
        }
        else {
            EXPECT_LE(r.right, k.width) << k.text;
        }
    }
}

TEST(GdiDrawText, EditControlBreaksAWordThatDoesNotFit)
{
    TextCanvas c(10, 10, Font(-12));
    const LONG width = c.extent("abcdabcd").cx;
    // DT_EDITCONTROL splits an overlong word where it stops fitting: eight letters per line gives
    // 8 + 8 + 2, three lines, none wider than the rectangle.
    const RECT r = c.calc("abcdabcdabcdabcdab", {0, 0, width, 0}, DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_EQ(r.bottom, 3 * c.metrics().tmHeight);
    EXPECT_LE(r.right, width);
}

TEST(GdiDrawText, PrefixesAreRemovedUnlessNoPrefixIsGiven)
{
    TextCanvas c(10, 10, Font(-12));
    const RECT big{0, 0, 1000, 100};
    // A single & is dropped and marks the next letter, && measures as one &, DT_NOPREFIX keeps the
    // text as written, and a trailing & with nothing after it is dropped.
    EXPECT_EQ(c.calc("&Next Tip", big, DT_SINGLELINE).right, c.extent("Next Tip").cx);
    EXPECT_EQ(c.calc("Save && Close", big, DT_SINGLELINE).right, c.extent("Save & Close").cx);
    EXPECT_EQ(c.calc("Save && Close", big, DT_SINGLELINE | DT_NOPREFIX).right, c.extent("Save && Close").cx);
    EXPECT_EQ(c.calc("Tip&", big, DT_SINGLELINE).right, c.extent("Tip").cx);
}

TEST(GdiDrawText, MnemonicUnderlineSitsUnderItsLetterBelowTheBaseline)
{
    const Font font(-12);
    TextCanvas marked(120, 30, font), plain(120, 30, font), hidden(120, 30, font);
    RECT r{10, 5, 110, 25};
    // Three canvases: with the mnemonic, without it, and with it hidden. DrawTextA takes the
    // rectangle by pointer, so it is reset before each call.
    DrawTextA(marked.dc(), "Ne&xt", -1, &r, DT_SINGLELINE);
    r = {10, 5, 110, 25};
    DrawTextA(plain.dc(), "Next", -1, &r, DT_SINGLELINE);
    r = {10, 5, 110, 25};
    DrawTextA(hidden.dc(), "Ne&xt", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);

    // The text starts at x 10 and the underline belongs under "x", which starts after the width of
    // "Ne"; the baseline row is the top, 5, plus the ascent.
    const int ascent = marked.metrics().tmAscent;
    const LONG x0 = 10 + marked.extent("Ne").cx;
    const LONG x1 = x0 + marked.extent("x").cx;
    int rowOfLine = -1, changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (marked.at(x, y) != plain.at(x, y)) {
                ++changed;
                EXPECT_EQ(marked.at(x, y), kBlack);
                EXPECT_GE(x, x0);
                EXPECT_LT(x, x1);
                EXPECT_GT(y, 5 + ascent - 1); // below the baseline
                if (rowOfLine < 0)
                    rowOfLine = y;
                EXPECT_EQ(y, rowOfLine); // one row only
            }
    // Allows the line to be one pixel short of the letter's advance.
    EXPECT_GE(changed, x1 - x0 - 1);
    // DT_HIDEPREFIX still removes the & but draws no underline, so the black counts match the
    // plain text.
    EXPECT_EQ(hidden.count(kBlack), plain.count(kBlack));
}

TEST(GdiDrawText, AlignmentFlagsPlaceTheText)
{
    const Font font(-16);
    // Box centre: x (20 + 180) / 2 = 100, y (10 + 70) / 2 = 40; right edge 180.
    const RECT box{20, 10, 180, 70};
    struct Case {
        UINT format;
        int wantCentreX; // -1: not checked
        int wantRight;
        int wantCentreY;
    } cases[] = {
        {DT_SINGLELINE | DT_CENTER, 100, -1, -1},
        {DT_SINGLELINE | DT_RIGHT, -1, 180, -1},
        {DT_SINGLELINE | DT_VCENTER, -1, -1, 40},
        {DT_SINGLELINE | DT_BOTTOM | DT_CENTER, 100, -1, -1},
    };
    for (const Case& k : cases) {
        TextCanvas c(200, 80, font);
        RECT r = box;
        // "HH" is capitals with flat tops and bottoms, so the ink box tracks the text's placement.
        // The tolerances allow for side bearings and smoothing.
        DrawTextA(c.dc(), "HH", -1, &r, k.format);
        const RECT ink = c.ink();
        if (k.wantCentreX >= 0) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, k.wantCentreX, 1.5) << k.format;
        }
        if (k.wantRight >= 0) {
            EXPECT_NEAR(ink.right, k.wantRight, 2) << k.format;
        }
        if (k.wantCentreY >= 0) {
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, k.wantCentreY, 3) << k.format;
        }
        if (k.format & DT_BOTTOM) {
            // DT_BOTTOM puts the cell's bottom at 70, so capital ink ends at the baseline, 70
            // minus the descent.
            EXPECT_NEAR(ink.bottom, 70 - c.metrics().tmDescent, 1) << k.format;
        }
    }
}

TEST(GdiDrawText, VCenterReturnsTheOffsetToTheTextBottom)
{
    TextCanvas c(10, 10, Font(-12));
    const int h = c.metrics().tmHeight;
    RECT r{0, 0, 100, 40};
    // With DT_VCENTER the return is the offset to the text bottom: for h = 15 that is (40 - 15) /
    // 2 + 15 = 12 + 15 = 27. Without it the return is just h.
    EXPECT_EQ(DrawTextA(c.dc(), "Did you know...", -1, &r, DT_SINGLELINE | DT_VCENTER), (40 - h) / 2 + h);
    r = {0, 0, 100, 40};
    EXPECT_EQ(DrawTextA(c.dc(), "Did you know...", -1, &r, DT_SINGLELINE), h);
}

TEST(GdiDrawText, TabsExpandToEightAverageCharacters)
{
    TextCanvas c(10, 10, Font(-12));
    // Stops fall every eight average character widths from the left edge, so "a" is followed by a
    // jump to the first stop and two tabs reach the second.
    const LONG tab = 8 * c.metrics().tmAveCharWidth;
    const RECT big{0, 0, 1000, 100};
    EXPECT_EQ(c.calc("a\tb", big, DT_EXPANDTABS).right, tab + c.extent("b").cx);
    EXPECT_EQ(c.calc("\t\tb", big, DT_EXPANDTABS).right, 2 * tab + c.extent("b").cx);
    // Unexpanded, a tab is as wide as a space and shows nothing.
    EXPECT_EQ(c.calc("a\tb", big, 0).right, c.extent("a b").cx);
    TextCanvas blank(60, 20, Font(-12));
    RECT r{0, 0, 60, 20};
    // Tabs alone draw nothing, so all 1200 pixels stay white.
    DrawTextA(blank.dc(), "\t\t", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(blank.count(kWhite), 60 * 20);
}

TEST(GdiDrawText, TextStaysInsideTheRectangleUnlessNoClip)
{
    const Font font(-16);
    TextCanvas clipped(100, 40, font), free(100, 40, font);
    // A 20-pixel-wide rectangle: by default DrawTextA clips to it, while DT_NOCLIP lets the ink
    // run past x 30.
    RECT r{10, 10, 30, 30};
    DrawTextA(clipped.dc(), "Wide words", -1, &r, DT_SINGLELINE);
    r = {10, 10, 30, 30};
    DrawTextA(free.dc(), "Wide words", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_LE(clipped.ink().right, 30);
    EXPECT_GT(free.ink().right, 30);
}

TEST(GdiDrawText, ClippingToTheRectangleKeepsTheContextsOwnClip)
{
    TextCanvas c(100, 40, Font(-16));
    // The context's own clip ends at x 20, well inside the DrawTextA rectangle, so the narrower
    // limit must win.
    IntersectClipRect(c.dc(), 0, 0, 20, 40);
    RECT before{};
    GetClipBox(c.dc(), &before);
    RECT r{5, 5, 95, 35};
    DrawTextA(c.dc(), "Wide words here", -1, &r, DT_SINGLELINE);
    EXPECT_LE(c.ink().right, 20); // the context's clip still applies inside the rectangle
    RECT after{};
    GetClipBox(c.dc(), &after);
    // Clipping to the rectangle must leave the context's clip region as it was.
    EXPECT_TRUE(EqualRect(&before, &after));
    // ETO_CLIPPED limits one call only.
    SelectClipRgn(c.dc(), nullptr);
    c.fill(kWhite);
    const RECT box{0, 0, 30, 40};
    ExtTextOutA(c.dc(), 5, 5, ETO_CLIPPED, &box, "Wide words", 10, nullptr);
    EXPECT_LE(c.ink().right, 30);
    TextOutA(c.dc(), 5, 22, "Wide words", 10);
    EXPECT_GT(c.ink().right, 30);
}

TEST(GdiDrawText, EditControlLeavesOutAPartlyVisibleLastLine)
{
    const Font font(-12);
    TextCanvas edit(100, 60, font), plain(100, 60, font);
    const int h = edit.metrics().tmHeight;
    // Room for one and a half lines: DT_EDITCONTROL leaves the half-visible second line out, while
    // the plain call draws it clipped.
    RECT r{0, 0, 100, h + h / 2};
    DrawTextA(edit.dc(), "first\nsecond", -1, &r, DT_EDITCONTROL);
    r = {0, 0, 100, h + h / 2};
    DrawTextA(plain.dc(), "first\nsecond", -1, &r, 0);
    EXPECT_LE(edit.ink().bottom, h);
    EXPECT_GT(plain.ink().bottom, h);
}

TEST(GdiDrawText, EllipsesShortenLinesThatDoNotFit)
{
    const Font font(-12);
    struct Case {
        UINT flag;
        const char* text;
        const char* shown;
    } cases[] = {
        {DT_END_ELLIPSIS, "Converting clip number one", "Converting cl..."},
        {DT_WORD_ELLIPSIS, "Converting clip number one", "Converting clip..."},
        {DT_PATH_ELLIPSIS, "/home/user/videos/holiday.avi", "/home/us.../holiday.avi"},
    };
    for (const Case& k : cases) {
        TextCanvas probe(10, 10, font);
        // The width is that of the expected shortened text plus one pixel. got must then match,
        // pixel for pixel, the expected string drawn plainly; ASSERT stops a case at its first
        // mismatch.
        const LONG width = probe.extent(k.shown).cx + 1;
        TextCanvas got(300, 20, font), want(300, 20, font);
        RECT r{0, 0, width, 20};
        DrawTextA(got.dc(), k.text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | k.flag);
        r = {0, 0, width, 20};
        DrawTextA(want.dc(), k.shown, -1, &r, DT_SINGLELINE | DT_NOPREFIX);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(got.at(x, y), want.at(x, y)) << k.text << " at " << x << "," << y;
    }
    // Text that fits is left alone.
    TextCanvas fits(200, 20, font), plain(200, 20, font);
    RECT r{0, 0, 200, 20};
    DrawTextA(fits.dc(), "Short", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    r = {0, 0, 200, 20};
    DrawTextA(plain.dc(), "Short", -1, &r, DT_SINGLELINE);
    // "Short" fits in 200 pixels, so DT_END_ELLIPSIS changes nothing.
    EXPECT_EQ(fits.darkness(), plain.darkness());
}

// ---------------------------------------------------------------- TextOut

TEST(GdiTextOutput, OpaqueExtTextOutWithoutTextFillsTheRectangle)
{
    // The framework's solid fill: background colour plus an opaque, empty text.
    Canvas c(10, 10);
    SetBkColor(c.dc(), RGB(0, 128, 255));
    const RECT r{2, 3, 6, 8};
    // ETO_OPAQUE with no text fills r with the background colour: 4 x 5 = 20 pixels. The count
    // over the whole canvas equals the count inside r, so nothing outside changed.
    ASSERT_TRUE(ExtTextOutA(c.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    EXPECT_EQ(c.count(RGB(0, 128, 255)), 20);
    EXPECT_EQ(c.count(RGB(0, 128, 255), r), 20);
}

TEST(GdiTextOutput, OpaqueModeFillsTheCellAndAlignmentMovesTheOrigin)
{
    TextCanvas c(120, 40, Font(-12));
    // Opaque mode fills the text cell with the background colour, from (4, 3) to the extent; the
    // pixels just past its right and bottom edges stay white.
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), RGB(255, 255, 0));
    TextOutA(c.dc(), 4, 3, "Tip", 3);
    const SIZE ext = c.extent("Tip");
    EXPECT_EQ(c.at(4, 3), RGB(255, 255, 0));
    EXPECT_EQ(c.at(4 + ext.cx - 1, 3 + ext.cy - 1), RGB(255, 255, 0));
    EXPECT_EQ(c.at(4 + ext.cx, 3), kWhite);
    EXPECT_EQ(c.at(4, 3 + ext.cy), kWhite);

    TextCanvas base(120, 40, Font(-12));
    // With TA_BASELINE | TA_RIGHT, (100, 30) is the right end of the baseline. "TIH" has no
    // descenders, so its ink ends between rows 28 and 30.
    SetTextAlign(base.dc(), TA_BASELINE | TA_RIGHT);
    TextOutA(base.dc(), 100, 30, "TIH", 3);
    const RECT ink = base.ink();
    EXPECT_LE(ink.bottom, 30);            // capitals stand on the baseline
    EXPECT_GE(ink.bottom, 28);
    EXPECT_NEAR(ink.right, 100, 2);
}

TEST(GdiTextOutput, UnderlinedFontsDrawALineUnderTheWholeText)
{
    TextCanvas c(120, 30, Font(-13, FW_NORMAL, "Arial", true));
    TextOutA(c.dc(), 5, 5, "http", 4);
    const SIZE ext = c.extent("http");
    const int baseline = 5 + c.metrics().tmAscent;
    int fullRows = 0;
    // Scans the rows from the baseline to the cell bottom; a row counts only if every pixel across
    // the text's width is black, which only a line under the whole word gives.
    for (int y = baseline; y < 5 + ext.cy; ++y)
        fullRows += c.count(kBlack, {5, y, 5 + ext.cx, y + 1}) == ext.cx;
    EXPECT_GE(fullRows, 1);
}

// ---------------------------------------------------------------- snapshots

namespace {

// One golden comparison: the image name, canvas size, font height, weight and face, the DrawTextA
// format, and the text.
struct SnapshotCase {
    const char* name;
    int width, height;
    int fontHeight, weight;
    const char* face;
    UINT format;
    const char* text;
};

} // namespace

TEST(GdiSnapshots, TextMatchesTheGoldenImages)
{
    const SnapshotCase cases[] = {
        {"arial14", 220, 20, 14, FW_NORMAL, "Arial", DT_SINGLELINE, "The quick brown fox 0123"},
        {"mssansserif", 220, 20, -11, FW_NORMAL, "MS Sans Serif", DT_SINGLELINE, "&Show Tips on StartUp"},
        {"bold956", 160, 22, -13, 956, "Arial", DT_SINGLELINE | DT_CENTER | DT_VCENTER, "Convert"},
        {"tippanel", 200, 64, -12, FW_NORMAL, "Arial", 0x2850,
         "Use the Output settings dialog to choose\tthe size & the format of the converted video."},
        {"utf8", 220, 22, -15, FW_NORMAL, "Arial", DT_SINGLELINE,
         "Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x94 \xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1"},
    };
    for (const SnapshotCase& k : cases) {
        const Font font(k.fontHeight, k.weight, k.face);
        TextCanvas c(k.width, k.height, font);
        // Leaves a two-pixel margin on every side of the canvas.
        RECT r{2, 2, k.width - 2, k.height - 2};
        DrawTextA(c.dc(), k.text, -1, &r, k.format);
        // Compares the rendered surface with the golden image stored under the case's name; the
        // message explains any mismatch.
        const auto result = lumo::gdi::test::compareWithGolden(k.name, c.surface());
        EXPECT_TRUE(result.ok) << result.message;
    }
}
