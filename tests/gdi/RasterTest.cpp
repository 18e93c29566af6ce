// Pixel-exact checks of fills, frames, lines, raster operations, clipping,
// saved states and object selection.
#include "tests/gdi/GdiTestSupport.h"

#include "platform/gdi/GdiTarget.h"
#include "platform/kernel/Kernel.h"

#include <functional>

using lumo::gdi::test::Canvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Half-open like GDI rectangles: left and top are included, right and bottom excluded.
bool inside(int x, int y, RECT r)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Every pixel is `in` inside `area` and `out` elsewhere.
void expectOnly(const Canvas& c, RECT area, COLORREF in, COLORREF out)
{
    // ASSERT_EQ inside a void helper returns from the helper only, so the calling test goes on
    // after the first wrong pixel.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            ASSERT_EQ(c.at(x, y), inside(x, y, area) ? in : out) << "at " << x << "," << y;
}

// Owns one solid brush for a scope; tests put a stock brush back before it leaves scope so the
// brush is not still selected when deleted.
struct Brush {
    HBRUSH h;
    explicit Brush(COLORREF c) : h(CreateSolidBrush(c)) {}
    ~Brush() { DeleteObject(h); }
};

} // namespace

TEST(GdiFill, FillRectCoversLeftTopButNotRightBottom)
{
    Canvas c(10, 12);
    Brush red(kRed);
    const RECT r{2, 3, 7, 9};
    // (2, 3)-(7, 9) fills columns 2..6 and rows 3..8, 30 pixels; FillRect returns 1 on success.
    ASSERT_EQ(FillRect(c.dc(), &r, red.h), 1);
    expectOnly(c, r, kRed, kWhite);
}

TEST(GdiFill, FillRectTakesSystemColourIndexPlusOne)
{
    Canvas c(4, 4);
    const RECT r{0, 0, 4, 4};
    // A brush value of a system colour index plus one picks that system colour.
    FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(c.at(3, 3), GetSysColor(COLOR_BTNFACE));
}

TEST(GdiFill, HatchBrushesShowTheBackgroundOnlyInOpaqueMode)
{
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, kRed);
    const RECT r{0, 0, 16, 2};
    // Each mode gets a fresh canvas so the second pass does not see the first pass's pixels.
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(16, 2);
        SetBkMode(c.dc(), mode);
        SetBkColor(c.dc(), kBlue);
        FillRect(c.dc(), &r, hatch);
        for (int x = 0; x < 16; ++x) {
            // HS_VERTICAL draws one line every 8 pixels, here at x = 3 and 11; the gaps take the
            // background colour only in OPAQUE mode.
            const COLORREF want = x % 8 == 3 ? kRed : mode == OPAQUE ? kBlue : kWhite;
            ASSERT_EQ(c.at(x, 1), want) << x << " mode " << mode;
        }
    }
    DeleteObject(hatch);
}

TEST(GdiFill, PatternBrushesTileFromTheOrigin)
{
    // Monochrome: 0 takes the text colour, 1 the background colour.
    HDC mono = CreateCompatibleDC(nullptr);
    // The 2 x 2 checker gets 1 bits at (1, 0) and (0, 1); (0, 0) and (1, 1) stay 0.
    HBITMAP checker = CreateBitmap(2, 2, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, checker);
    SetPixel(mono, 1, 0, kWhite);
    SetPixel(mono, 0, 1, kWhite);
    // The checker is deselected and its context deleted before the brush is made from it.
    SelectObject(mono, old);
    DeleteDC(mono);
    HBRUSH brush = CreatePatternBrush(checker);
    DeleteObject(checker); // the brush keeps its own copy
    Canvas c(4, 4);
    SetTextColor(c.dc(), kRed);
    SetBkColor(c.dc(), kBlue);
    const RECT r{1, 1, 4, 4};
    FillRect(c.dc(), &r, brush);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            ASSERT_EQ(c.at(x, y), (x + y) % 2 == 0 ? kRed : kBlue) << x << "," << y;
    EXPECT_EQ(c.at(0, 0), kWhite);
    DeleteObject(brush);

    // Colour patterns serve as the pattern of raster operations too.
    Canvas stripe(2, 1, kRed);
    SetPixel(stripe.dc(), 1, 0, kBlue);
    HBRUSH colour = CreatePatternBrush(stripe.bitmap());
    Canvas d(4, 1);
    SelectObject(d.dc(), colour);
    // PATINVERT XORs the pattern with white: red becomes RGB(0, 255, 255), blue RGB(255, 255, 0),
    // and x = 2 repeats x = 0.
    PatBlt(d.dc(), 0, 0, 4, 1, PATINVERT);
    EXPECT_EQ(d.at(0, 0), RGB(0, 255, 255));
    EXPECT_EQ(d.at(1, 0), RGB(255, 255, 0));
    EXPECT_EQ(d.at(2, 0), RGB(0, 255, 255));
    // The stock brush goes back in so the colour brush is unselected when deleted.
    SelectObject(d.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(colour);
}

TEST(GdiFill, FrameRectDrawsOnlyTheBorder)
{
    Canvas c(10, 10);
    Brush red(kRed);
    const RECT r{1, 2, 8, 9};
    FrameRect(c.dc(), &r, red.h);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The frame is one pixel wide inside r, so the border is r minus (2, 3)-(7, 8).
            const bool border = inside(x, y, r) && !inside(x, y, {2, 3, 7, 8});
            ASSERT_EQ(c.at(x, y), border ? kRed : kWhite) << x << "," << y;
        }
}

TEST(GdiFill, RectangleOutlinesWithPenAndFillsWithBrush)
{
    Canvas c(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    Brush red(kRed);
    HGDIOBJ oldPen = SelectObject(c.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(c.dc(), red.h);
    Rectangle(c.dc(), 1, 1, 6, 7);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            COLORREF want = kWhite;
            if (inside(x, y, {1, 1, 6, 7}))
                want = inside(x, y, {2, 2, 5, 6}) ? kRed : kBlue;
            ASSERT_EQ(c.at(x, y), want) << x << "," << y;
        }
    // Without a pen the filled area loses its last column and row.
    c.fill(kWhite);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Rectangle(c.dc(), 1, 1, 6, 7);
    expectOnly(c, {1, 1, 5, 6}, kRed, kWhite);
    // The old objects go back before the pen is deleted and before the Brush leaves scope.
    SelectObject(c.dc(), oldPen);
    SelectObject(c.dc(), oldBrush);
    DeleteObject(pen);
}

TEST(GdiLines, LineToLeavesOutTheLastPointAndMovesThePosition)
{
    Canvas c(10, 10);
    MoveToEx(c.dc(), 1, 4, nullptr);
    LineTo(c.dc(), 6, 4);
    // From (1, 4) to (6, 4) the pixels x = 1..5 are drawn; (6, 4) is left out but becomes the
    // current position.
    expectOnly(c, {1, 4, 6, 5}, RGB(0, 0, 0), kWhite);
    POINT p{};
    GetCurrentPositionEx(c.dc(), &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 4);
    // A diagonal touches one pixel per step.
    c.fill(kWhite);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 5, 5);
    // (0, 0) to (5, 5) paints (0, 0) through (4, 4), five pixels, and not (5, 5).
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.at(i, i), RGB(0, 0, 0));
    EXPECT_EQ(c.at(5, 5), kWhite);
    EXPECT_EQ(c.count(RGB(0, 0, 0)), 5);
}

TEST(GdiLines, XorPenInvertsAndRestores)
{
    Canvas c(8, 3, RGB(10, 20, 30));
    SelectObject(c.dc(), GetStockObject(WHITE_PEN));
    SetROP2(c.dc(), R2_XORPEN);
    for (int pass = 0; pass < 2; ++pass) {
        MoveToEx(c.dc(), 0, 1, nullptr);
        LineTo(c.dc(), 8, 1);
        // XOR with white inverts each channel: 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225; the
        // second pass XORs again and restores the colour.
        EXPECT_EQ(c.at(3, 1), pass == 0 ? RGB(245, 235, 225) : RGB(10, 20, 30));
    }
    // The black pen goes back, the pen a fresh context starts with.
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
}

TEST(GdiPixels, SetAndGetPixelRespectTheClip)
{
    Canvas c(6, 6);
    EXPECT_EQ(SetPixel(c.dc(), 2, 3, kBlue), kBlue);
    EXPECT_EQ(GetPixel(c.dc(), 2, 3), kBlue);
    // x = 6 is past the 6-pixel width, so GetPixel returns CLR_INVALID.
    EXPECT_EQ(GetPixel(c.dc(), 6, 0), CLR_INVALID);
    IntersectClipRect(c.dc(), 0, 0, 2, 2);
    // (4, 4) lies outside the clip (0, 0)-(2, 2), so nothing is set and CLR_INVALID comes back.
    EXPECT_EQ(SetPixel(c.dc(), 4, 4, kRed), CLR_INVALID);
    EXPECT_EQ(c.at(4, 4), kWhite);
}

TEST(GdiPixels, EllipseIsSymmetricAndStaysInItsBox)
{
    Canvas c(20, 20);
    Brush red(kRed);
    SelectObject(c.dc(), red.h);
    // The box covers columns 2..16 and rows 4..14, so its centre column is x = 9.
    Ellipse(c.dc(), 2, 4, 17, 15);
    // The white brush goes back before the red Brush is deleted at scope end.
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(c.at(9, 9), kRed);                 // centre: brush
    EXPECT_EQ(c.at(2, 4), kWhite);               // corner of the box: outside
    EXPECT_EQ(c.at(9, 4), RGB(0, 0, 0));         // top middle: pen
    EXPECT_EQ(c.count(kRed, {0, 0, 20, 4}), 0);  // nothing above the box
    // Columns 17..19 lie beyond the box's exclusive right edge, so the pen never reaches them.
    EXPECT_EQ(c.count(RGB(0, 0, 0), {17, 0, 20, 20}), 0);
    // x and 18 - x mirror each other about x = 9, the centre of columns 2..16.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x <= 18; ++x)
            ASSERT_EQ(c.at(x, y), c.at(18 - x, y)) << x << "," << y; // mirror about x = 9
}

// ---------------------------------------------------------------- raster operations

struct RopCase {
    const char* name;
    DWORD rop;
    // Takes pattern, source and destination as packed DWORDs; raster operations are bitwise, so
    // applying one to whole colour values gives every channel's result at once.
    std::function<DWORD(DWORD p, DWORD s, DWORD d)> expected;
};

TEST(GdiRasterOps, EachOperationCombinesPatternSourceAndDestination)
{
    const COLORREF dest = RGB(0x5A, 0xC3, 0x0F);
    const COLORREF source = RGB(0x33, 0x99, 0xF0);
    const COLORREF pattern = RGB(0x81, 0x24, 0x6E);
    // The last two codes are given by number: DSPDxax takes the pattern where a source bit is 1
    // and keeps the destination where it is 0; PSDPxax keeps the destination where the source bit
    // is 1 and takes the pattern where it is 0.
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
        {"SRCPAINT", SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
        {"SRCAND", SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }},
        {"MERGECOPY", MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](DWORD, DWORD s, DWORD d) { return ~s | d; }},
        {"PATCOPY", PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
        {"PATPAINT", PATPAINT, [](DWORD p, DWORD s, DWORD d) { return p | ~s | d; }},
        {"PATINVERT", PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, [](DWORD, DWORD, DWORD) { return 0u; }},
        {"WHITENESS", WHITENESS, [](DWORD, DWORD, DWORD) { return 0xFFFFFFu; }},
        {"DSPDxax", 0x00E20746, [](DWORD p, DWORD s, DWORD d) { return (s & p) | (~s & d); }},
        {"PSDPxax", 0x00B8074A, [](DWORD p, DWORD s, DWORD d) { return (s & d) | (~s & p); }},
    };
    Canvas src(4, 4, source);
    for (const RopCase& rc : cases) {
        Canvas dst(4, 4, dest);
        Brush brush(pattern);
        // The pattern brush is selected into the destination context, where BitBlt reads it.
        SelectObject(dst.dc(), brush.h);
        ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, rc.rop)) << rc.name;
        SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
        // Operations using ~ also set the top byte, so the result is cut to 24 bits before
        // comparing with a COLORREF.
        const COLORREF want = rc.expected(pattern, source, dest) & 0xFFFFFF;
        EXPECT_EQ(dst.at(1, 1), want) << rc.name;
        EXPECT_EQ(dst.at(2, 2), want) << rc.name;
        // The blit covers only (1, 1)-(3, 3), so the corner pixels must keep the destination
        // colour.
        EXPECT_EQ(dst.at(0, 0), dest) << rc.name << " touched outside";
        EXPECT_EQ(dst.at(3, 3), dest) << rc.name << " touched outside";
    }
}

TEST(GdiRasterOps, PatBltRefusesOperationsThatNeedASource)
{
    Canvas c(2, 2);
    SetLastError(0);
    // SRCCOPY reads a source, which PatBlt has none of, so it fails with ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // BLACKNESS needs no source; the 1 x 1 extent blackens only (0, 0).
    EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 1, 1, BLACKNESS));
    EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(c.at(1, 1), kWhite);
}

// A monochrome mask with a shape of 0 bits on a field of 1 bits.
struct Mask {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    // The bitmap stays selected in dc for the mask's whole life so tests can blit from it; the
    // destructor deselects it before deleting bitmap and context.
    explicit Mask(RECT shape)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(6, 6, 1, 1, nullptr);
        old = SelectObject(dc, bitmap);
        // WHITENESS sets every bit to 1, then BLACKNESS clears the shape to 0.
        PatBlt(dc, 0, 0, 6, 6, WHITENESS);
        PatBlt(dc, shape.left, shape.top, shape.right - shape.left, shape.bottom - shape.top, BLACKNESS);
    }
    ~Mask()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST(GdiRasterOps, MonochromeSourceTakesTextAndBackgroundColours)
{
    Mask mask({1, 1, 3, 3});
    Canvas c(6, 6);
    SetTextColor(c.dc(), kRed);
    SetBkColor(c.dc(), kBlue);
    // 0 bits of the mask take the destination's text colour and 1 bits its background colour.
    BitBlt(c.dc(), 0, 0, 6, 6, mask.dc, 0, 0, SRCCOPY);
    expectOnly(c, {1, 1, 3, 3}, kRed, kBlue);
}

TEST(GdiRasterOps, DspdxaxPaintsThePatternOnlyWhereTheMaskIsSet)
{
    // The disabled-image technique: 0xE20746 with a black text colour and a
    // white background colour puts the brush where the mask is 1 and keeps
    // the destination where it is 0.
    Mask mask({2, 2, 5, 4});
    const COLORREF back = RGB(212, 208, 200);
    Canvas c(6, 6, back);
    Brush highlight(RGB(255, 255, 255));
    Brush shadow(RGB(128, 128, 128));
    // With text black and background white, mask 0 expands to all-zero bits and mask 1 to all-one
    // bits, which is what DSPDxax needs as its selector.
    SetTextColor(c.dc(), RGB(0, 0, 0));
    SetBkColor(c.dc(), RGB(255, 255, 255));
    // Invert the mask so that the shape is 1 there.
    PatBlt(mask.dc, 0, 0, 6, 6, DSTINVERT);
    SelectObject(c.dc(), shadow.h);
    // Where the inverted mask is 1 the shadow brush is taken; elsewhere the face colour stays.
    BitBlt(c.dc(), 0, 0, 6, 6, mask.dc, 0, 0, 0x00E20746);
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    expectOnly(c, {2, 2, 5, 4}, RGB(128, 128, 128), back);
}

TEST(GdiRasterOps, ColourToMonochromeMapsTheBackgroundColourToWhite)
{
    Canvas colour(4, 1, RGB(192, 192, 192));
    SetPixel(colour.dc(), 1, 0, RGB(0, 0, 0));
    SetPixel(colour.dc(), 2, 0, RGB(255, 255, 255));
    // The source context's background colour decides the conversion: pixels equal to it become 1,
    // all others 0.
    SetBkColor(colour.dc(), RGB(192, 192, 192));
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bits = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, bits);
    BitBlt(mono, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);      // the background colour
    EXPECT_EQ(GetPixel(mono, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono, 2, 0), RGB(0, 0, 0)); // white is not the background: 0
    EXPECT_EQ(GetPixel(mono, 3, 0), kWhite);
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

TEST(GdiRasterOps, OverlappingBlitWithinOneSurfaceCopiesTheOriginalPixels)
{
    Canvas c(6, 1);
    for (int x = 0; x < 6; ++x)
        SetPixel(c.dc(), x, 0, RGB(x * 10, 0, 0));
    // Copying one pixel to the right within the same row: each target gets the value from before
    // the blit, not one already overwritten, so x ends up with (x - 1) * 10.
    BitBlt(c.dc(), 1, 0, 5, 1, c.dc(), 0, 0, SRCCOPY);
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(c.at(x, 0), RGB((x - 1) * 10, 0, 0));
}

TEST(GdiRasterOps, StretchBltRepeatsPixels)
{
    Canvas src(2, 2);
    SetPixel(src.dc(), 0, 0, kRed);
    SetPixel(src.dc(), 1, 1, kBlue);
    Canvas dst(4, 4);
    // Doubling both axes turns each source pixel into a 2 x 2 block.
    StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(dst.count(kRed, {0, 0, 2, 2}), 4);
    EXPECT_EQ(dst.count(kBlue, {2, 2, 4, 4}), 4);
    // The two white source pixels become 8 white pixels.
    EXPECT_EQ(dst.count(kWhite), 8);
}

TEST(GdiRasterOps, TransparentBltLeavesTheKeyColourOut)
{
    Canvas src(3, 1, RGB(255, 0, 255));
    SetPixel(src.dc(), 1, 0, kBlue);
    Canvas dst(6, 2);
    // Stretching 3 x 1 to 6 x 2 makes each source pixel a 2 x 2 block; magenta is the key colour
    // and leaves the destination white.
    ASSERT_TRUE(TransparentBlt(dst.dc(), 0, 0, 6, 2, src.dc(), 0, 0, 3, 1, RGB(255, 0, 255)));
    EXPECT_EQ(dst.count(kBlue), 4); // the middle pixel, stretched to 2 x 2
    EXPECT_EQ(dst.count(kWhite), 8);
    // (2, 1) lies in the block of the middle source pixel, columns 2..3.
    EXPECT_EQ(dst.at(2, 1), kBlue);
}

TEST(GdiRasterOps, AlphaBlendWithConstantAndPremultipliedAlpha)
{
    Canvas src(2, 1, kRed);
    Canvas dst(2, 1);
    // Constant alpha 128 with no per-pixel alpha: green and blue keep 255 * (255 - 128) / 255 =
    // 127 of the white, red stays 255.
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, half));
    EXPECT_EQ(dst.at(0, 0), RGB(255, 127, 127));

    // A premultiplied half-transparent red pixel over white.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 1;
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // Top-down 1 x 1 section; its pixel is written below as alpha 0x80 with red 0x80, red already
    // multiplied by alpha.
    HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    *static_cast<std::uint32_t*>(bits) = 0x80800000u;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    Canvas over(1, 1);
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(over.dc(), 0, 0, 1, 1, dc, 0, 0, 1, 1, perPixel));
    // Premultiplied over white: red 128 + 255 * 127 / 255 = 255, green and blue 0 + 127 = 127.
    EXPECT_EQ(over.at(0, 0), RGB(255, 127, 127));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

// ---------------------------------------------------------------- clipping and origins

TEST(GdiClipping, IntersectAndExcludeLimitDrawing)
{
    Canvas c(10, 10);
    Brush red(kRed);
    const RECT all{0, 0, 10, 10};
    // A single rectangle clip is SIMPLEREGION; cutting a hole out of it makes it COMPLEXREGION.
    EXPECT_EQ(IntersectClipRect(c.dc(), 2, 2, 8, 8), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(c.dc(), 4, 4, 6, 6), COMPLEXREGION);
    FillRect(c.dc(), &all, red.h);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(c.at(x, y), inside(x, y, {2, 2, 8, 8}) && !inside(x, y, {4, 4, 6, 6}) ? kRed : kWhite);
    RECT box{};
    // The clip box is the bounding rectangle of the region, so the hole does not show in it.
    EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
    const RECT expectedBox{2, 2, 8, 8};
    EXPECT_TRUE(EqualRect(&box, &expectedBox));
    // Removing the clip region lets everything through again.
    SelectClipRgn(c.dc(), nullptr);
    FillRect(c.dc(), &all, red.h);
    EXPECT_EQ(c.count(kRed), 100);
}

TEST(GdiClipping, ClipRegionsAreInDeviceUnitsAndOriginsMoveDrawing)
{
    Canvas c(10, 10);
    Brush red(kRed);
    // Window origin (-3, -2) maps logical (0, 0) to device (3, 2), so the 2 x 2 fill lands at (3,
    // 2)-(5, 4).
    SetWindowOrgEx(c.dc(), -3, -2, nullptr);
    const RECT r{0, 0, 2, 2};
    FillRect(c.dc(), &r, red.h);
    expectOnly(c, {3, 2, 5, 4}, kRed, kWhite);

    c.fill(kWhite);
    HRGN region = CreateRectRgn(0, 0, 4, 4);
    // The clip region is in device units, so it covers device (0, 0)-(4, 4) even though the window
    // origin is still (-3, -2).
    SelectClipRgn(c.dc(), region);
    DeleteObject(region); // the context keeps its own copy
    const RECT big{-10, -10, 20, 20};
    FillRect(c.dc(), &big, red.h);
    // The oversized fill is cut to the clip, and the part past the canvas is dropped.
    expectOnly(c, {0, 0, 4, 4}, kRed, kWhite);
}

TEST(GdiClipping, CombinedRegions)
{
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN b = CreateRectRgn(2, 2, 6, 6);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    // Each case gives a combine mode, the region type it must return, a point that must be inside
    // and one that must be outside.
    struct Case {
        int mode, type;
        POINT in, out;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {3, 3}, {1, 1}},
        {RGN_OR, COMPLEXREGION, {5, 5}, {5, 0}},
        {RGN_XOR, COMPLEXREGION, {1, 1}, {3, 3}},
        {RGN_DIFF, COMPLEXREGION, {1, 3}, {3, 3}},
    };
    // a is (0, 0)-(4, 4) and b (2, 2)-(6, 6): AND is the square (2, 2)-(4, 4); OR is an L-shaped
    // union; XOR drops the overlap so (3, 3) is out; DIFF is a minus b, keeping (1, 3).
    for (const Case& k : cases) {
        EXPECT_EQ(CombineRgn(r, a, b, k.mode), k.type) << k.mode;
        EXPECT_TRUE(PtInRegion(r, k.in.x, k.in.y)) << k.mode;
        EXPECT_FALSE(PtInRegion(r, k.out.x, k.out.y)) << k.mode;
    }
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    // Subtracting a region from itself leaves NULLREGION, equal to an empty rectangle region.
    EXPECT_EQ(CombineRgn(r, a, a, RGN_DIFF), NULLREGION);
    EXPECT_TRUE(EqualRgn(r, empty));
    for (HRGN h : {a, b, r, empty})
        DeleteObject(h);
}

// ---------------------------------------------------------------- state and objects

TEST(GdiState, RestoreDcBringsBackColoursObjectsClipAndOrigin)
{
    Canvas c(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    // SaveDC returns the new depth of the saved-state stack, 1 for the first save.
    const int first = SaveDC(c.dc());
    EXPECT_EQ(first, 1);
    SetTextColor(c.dc(), kRed);
    SetBkMode(c.dc(), TRANSPARENT);
    SelectObject(c.dc(), pen);
    SetWindowOrgEx(c.dc(), 5, 5, nullptr);
    IntersectClipRect(c.dc(), 5, 5, 6, 6);
    const int second = SaveDC(c.dc());
    EXPECT_EQ(second, 2);
    SetTextColor(c.dc(), kBlue);

    // -1 pops the latest saved state, which had the red text colour.
    ASSERT_TRUE(RestoreDC(c.dc(), -1));
    EXPECT_EQ(GetTextColor(c.dc()), kRed);
    // Restoring level 1 brings back the state before all these changes: black text, OPAQUE, the
    // stock black pen, origin 0 and no clip.
    ASSERT_TRUE(RestoreDC(c.dc(), first));
    EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
    POINT org{1, 1};
    GetWindowOrgEx(c.dc(), &org);
    EXPECT_EQ(org.x, 0);
    Brush red(kRed);
    const RECT all{0, 0, 10, 10};
    FillRect(c.dc(), &all, red.h);
    EXPECT_EQ(c.count(kRed), 100); // the clip went with the restore
    // Levels that were popped cannot be restored.
    EXPECT_FALSE(RestoreDC(c.dc(), 1));
    EXPECT_FALSE(RestoreDC(c.dc(), -1));
    // The pen survived being held by a saved state only.
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    DeleteObject(pen);
}

TEST(GdiState, SelectObjectReturnsThePreviousObjectOfEachKind)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_DOT, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HBITMAP bitmap = CreateBitmap(3, 3, 1, 32, nullptr);
    // A fresh memory context holds a default 1 x 1 monochrome bitmap, checked below.
    const HGDIOBJ firstBitmap = GetCurrentObject(dc, OBJ_BITMAP);
    // Each selection returns only the previous object of its own kind; selecting a brush leaves
    // the pen alone.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, bitmap), firstBitmap);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
    // With every default back in place the four created objects are unselected, so each
    // DeleteObject succeeds at once.
    EXPECT_EQ(SelectObject(dc, firstBitmap), bitmap);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(firstBitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(font),
                      static_cast<HGDIOBJ>(bitmap)})
        EXPECT_TRUE(DeleteObject(o));
    DeleteDC(dc);
}

TEST(GdiState, ABitmapSitsInOneMemoryContextAtATime)
{
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(a, bitmap);
    ASSERT_NE(old, nullptr);
    // bitmap is still selected in a, so b refuses it with a null return.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    DeleteDC(b); // deleting the context lets the bitmap go
    // Deleting b freed the bitmap, so a can take it again.
    EXPECT_NE(SelectObject(a, bitmap), nullptr);
    DeleteDC(a);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiState, RestoringAStateGivesBackItsBitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    HBITMAP a = CreateBitmap(2, 2, 1, 32, nullptr);
    HBITMAP b = CreateBitmap(3, 3, 1, 32, nullptr);
    HGDIOBJ original = SelectObject(dc, a);
    const int level = SaveDC(dc);
    SelectObject(dc, b);
    // HORZRES of a memory context reports the width of its selected bitmap.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3);
    ASSERT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), a);
    // After the restore a is selected again and the width is back to 2.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2);
    // b is free again, a is still taken.
    EXPECT_NE(SelectObject(other, b), nullptr);
    EXPECT_EQ(SelectObject(other, a), nullptr);
    // The original bitmap goes back so a is unselected before deletion.
    SelectObject(dc, original);
    DeleteDC(other);
    DeleteDC(dc);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(GdiState, CompatibleBitmapOfAFreshMemoryContextIsMonochrome)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // The compatible bitmap follows the context's format: monochrome for a fresh memory context,
    // 32 bits for the screen.
    HBITMAP mono = CreateCompatibleBitmap(memory, 4, 4);
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    BITMAP bm{};
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    GetObjectA(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(mono);
    DeleteObject(colour);
    ReleaseDC(nullptr, screen);
    DeleteDC(memory);
}

TEST(GdiState, DeletingASelectedObjectWaitsUntilItIsDeselected)
{
    Canvas c(4, 4);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc(), brush);
    // DeleteObject on a selected brush returns TRUE but the brush keeps working; PATCOPY still
    // paints with it.
    EXPECT_TRUE(DeleteObject(brush));
    PatBlt(c.dc(), 0, 0, 4, 4, PATCOPY);
    EXPECT_EQ(c.at(0, 0), kRed);
    SelectObject(c.dc(), old);
    // Deselecting completes the deletion, so the handle has no type any more and FillRect refuses
    // it.
    EXPECT_EQ(GetObjectType(brush), 0u);
    SetLastError(0);
    const RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(c.dc(), &r, brush), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(GdiState, StockObjectsSurviveDeletion)
{
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), static_cast<DWORD>(OBJ_BRUSH));
    LOGBRUSH lb{};
    GetObjectA(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(GdiState, ForeignAndStaleHandlesAreRefused)
{
    SetLastError(0);
    // This value is not a context handle, so SaveDC fails with ERROR_INVALID_HANDLE.
    EXPECT_EQ(SaveDC(reinterpret_cast<HDC>(0x1234)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    // A deleted context's handle is refused; SetTextColor reports CLR_INVALID.
    EXPECT_EQ(SetTextColor(dc, kRed), CLR_INVALID);
    // A slot used again gets a new generation, so the old handle stays dead.
    HBRUSH first = CreateSolidBrush(kRed);
    DeleteObject(first);
    HBRUSH second = CreateSolidBrush(kBlue);
    EXPECT_NE(first, second);
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_BRUSH));
    DeleteObject(second);
    // A pen handle is not a brush.
    Canvas c(2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    const RECT r{0, 0, 2, 2};
    // A live pen handle passed where a brush is needed is refused and FillRect returns 0.
    EXPECT_EQ(FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(pen)), 0);
    DeleteObject(pen);
}

// ---------------------------------------------------------------- window contexts

namespace {

// Window surface provider for these tests: it knows one window, backed by a 40 x 30 white surface,
// and counts releases.
class FakeDisplay : public lumo::gdi::WindowSurfaceProvider {
public:
    std::shared_ptr<lumo::gdi::Surface> surface = std::make_shared<lumo::gdi::Surface>(40, 30, 0xFFFFFFFFu);
    HWND known = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10042));
    int releases = 0;
    // Fills target only for the known window; wholeWindow picks the whole frame with origin (0, 0)
    // instead of the client area at (5, 8).
    bool targetFor(HWND window, bool wholeWindow, lumo::gdi::DeviceContextTarget& target) override
    {
        if (window != known)
            return false;
        target.surface = surface;
        target.window = window;
        // The client area starts at (5, 8) inside the frame; a sibling covers
        // (20, 10)-(30, 20) of the surface.
        target.origin = wholeWindow ? POINT{0, 0} : POINT{5, 8};
        target.visible = lumo::gdi::Region(wholeWindow ? RECT{0, 0, 40, 30} : RECT{5, 8, 35, 28});
        // Subtracting the sibling's rectangle from the visible region is what keeps drawing out of
        // it.
        target.visible.subtract(RECT{20, 10, 30, 20});
        return true;
    }
    // Called when a context obtained for a window is released.
    void released(HWND) override { ++releases; }
};

} // namespace

TEST(GdiWindowContexts, GetDcDrawsIntoTheWindowSurfaceClippedToItsVisiblePart)
{
    FakeDisplay display;
    // display is a local, so the provider is uninstalled at the end before display goes away.
    lumo::gdi::SetWindowSurfaceProvider(&display);
    HDC dc = GetDC(display.known);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), display.known);
    Brush red(kRed);
    const RECT all{-100, -100, 100, 100};
    // The fill reaches far outside; only the visible client area outside the sibling should turn
    // red.
    FillRect(dc, &all, red.h);
    // ReleaseDC returns 1 and calls the provider's released once.
    EXPECT_EQ(ReleaseDC(display.known, dc), 1);
    EXPECT_EQ(display.releases, 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool visible = inside(x, y, {5, 8, 35, 28}) && !inside(x, y, {20, 10, 30, 20});
            ASSERT_EQ(lumo::gdi::colorFromPixel(display.surface->pixel(x, y)), visible ? kRed : kWhite) << x << "," << y;
        }
    // Client coordinates start at the origin.
    dc = GetDC(display.known);
    // Client (0, 0) is surface (5, 8) because the target's origin is the client corner.
    EXPECT_EQ(SetPixel(dc, 0, 0, kBlue), kBlue);
    EXPECT_EQ(lumo::gdi::colorFromPixel(display.surface->pixel(5, 8)), kBlue);
    ReleaseDC(display.known, dc);

    SetLastError(0);
    // An unknown window yields no context and ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x999))), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    lumo::gdi::SetWindowSurfaceProvider(nullptr);
}

// ---------------------------------------------------------------- device-independent bitmaps

TEST(GdiDib, PositiveHeightsKeepTheBottomRowFirstInMemory)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 3;
    bi.bmiHeader.biHeight = 2; // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    // For a 3 x 2 bottom-up section, memory index 0 is pixel (0, 1) and index 5 is pixel (2, 0);
    // 0x00FF0000 read as a B, G, R, A word is red.
    static_cast<std::uint32_t*>(bits)[0] = 0x00FF0000u; // first in memory: bottom-left, red
    static_cast<std::uint32_t*>(bits)[5] = 0x000000FFu; // last in memory: top-right, blue
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 0, 1), kRed);
    EXPECT_EQ(GetPixel(dc, 2, 0), kBlue);

    // Rows read back bottom-up or top-down as the caller's header says.
    std::uint32_t rows[6] = {};
    // The same bottom-up header reads rows back in memory order, so rows[0] is the red
    // bottom-left; the top byte is masked since it may hold alpha.
    EXPECT_EQ(GetDIBits(dc, section, 0, 2, rows, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[0] & 0xFFFFFF, 0xFF0000u);
    BITMAPINFO topDown = bi;
    topDown.bmiHeader.biHeight = -2;
    // With a top-down header rows[0..2] hold the top row and rows[3..5] the bottom, so rows[2] is
    // the blue top-right and rows[3] the red bottom-left.
    EXPECT_EQ(GetDIBits(dc, section, 0, 2, rows, &topDown, DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[2] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(rows[3] & 0xFFFFFF, 0xFF0000u);

    const std::uint32_t green[3] = {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    EXPECT_EQ(SetDIBits(dc, section, 1, 1, green, &bi, DIB_RGB_COLORS), 1); // row 1 from the bottom: the top
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    // Only the top row changed; (1, 1) in the untouched bottom row still reads black.
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    bi.bmiHeader.biWidth = 4;
    // A header claiming width 4 no longer matches the 3-wide section, and no lines are set.
    EXPECT_EQ(SetDIBits(dc, section, 0, 1, green, &bi, DIB_RGB_COLORS), 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}
