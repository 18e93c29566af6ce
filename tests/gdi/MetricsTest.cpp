// System colours and metrics of the classic look, non-client metrics,
// device capabilities and the rectangle helpers.
#include "tests/gdi/GdiTestSupport.h"

#include "platform/gdi/GdiExtensions.h"
#include "platform/gdi/GdiTarget.h"
#include "platform/kernel/Kernel.h"

using lumo::gdi::test::Canvas;

TEST(GdiSysColors, ClassicValues)
{
    const struct {
        int index;
        COLORREF color;
    } cases[] = {
        {COLOR_BTNFACE, RGB(212, 208, 200)}, {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
        {COLOR_WINDOW, RGB(255, 255, 255)}, {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(10, 36, 106)}, {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_MENU, RGB(212, 208, 200)}, {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_INFOBK, RGB(255, 255, 225)}, {COLOR_ACTIVECAPTION, RGB(10, 36, 106)},
    };
    // A mismatch is reported together with its colour index.
    for (const auto& k : cases)
        EXPECT_EQ(GetSysColor(k.index), k.color) << k.index;
    // Index 99 lies outside the colour table, so the colour reads 0 and no brush exists.
    EXPECT_EQ(GetSysColor(99), 0u);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

namespace {
// Counts calls of the colour-change listener; the test expects exactly one per SetSysColors.
int g_colorChanges = 0;
void countColorChange()
{
    ++g_colorChanges;
}
} // namespace

TEST(GdiSysColors, BrushesFollowColourChanges)
{
    lumo::gdi::SetSysColorChangeListener(&countColorChange);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    // System colour brushes are cached, so a second request returns the same handle.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    LOGBRUSH lb{};
    GetObjectA(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));

    const INT index = COLOR_BTNFACE;
    const COLORREF original = GetSysColor(index);
    const COLORREF changed = RGB(10, 200, 30);
    ASSERT_TRUE(SetSysColors(1, &index, &changed));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), changed);
    EXPECT_EQ(g_colorChanges, 1); // the window layer hears of it
    Canvas c(2, 2);
    const RECT r{0, 0, 2, 2};
    // The brush was fetched before the change yet paints the new colour, so it follows the colour
    // table rather than keeping its old colour.
    FillRect(c.dc(), &r, face);
    EXPECT_EQ(c.at(1, 1), changed);
    // The system brushes cannot be deleted.
    EXPECT_TRUE(DeleteObject(face));
    EXPECT_EQ(GetObjectType(face), static_cast<DWORD>(OBJ_BRUSH));
    // The original face colour goes back, and the listener is removed below, so later tests see
    // the classic values and the counter stops.
    SetSysColors(1, &index, &original);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), original);
    lumo::gdi::SetSysColorChangeListener(nullptr);
}

TEST(GdiMetrics, ClassicSizes)
{
    const struct {
        int index, value;
    } cases[] = {
        {SM_CYMENU, 19},   {SM_CYCAPTION, 19},  {SM_CXICON, 32},   {SM_CYICON, 32},  {SM_CXSMICON, 16},
        {SM_CYSMICON, 16}, {SM_CXVSCROLL, 16},  {SM_CXEDGE, 2},    {SM_CXBORDER, 1}, {SM_CXDLGFRAME, 3},
        {SM_CXFRAME, 4},   {SM_CXMENUCHECK, 13}, {SM_CXCURSOR, 32}, {SM_CXSIZE, 18},
    };
    for (const auto& k : cases)
        EXPECT_EQ(GetSystemMetrics(k.index), k.value) << k.index;
    // The work area follows the screen size; the size is set back to 1024 x 768 afterwards for
    // later tests.
    LumoSetScreenSize(1280, 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, 1280);
    LumoSetScreenSize(1024, 768);
}

TEST(GdiMetrics, NonClientMetricsCarryAUsableMenuFont)
{
    NONCLIENTMETRICSA m{};
    m.cbSize = sizeof m;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0));
    EXPECT_EQ(m.iCaptionHeight, GetSystemMetrics(SM_CYSIZE));
    // A negative lfHeight asks for a character height rather than a cell height.
    EXPECT_LT(m.lfMenuFont.lfHeight, 0);
    EXPECT_GE(m.lfCaptionFont.lfWeight, FW_BOLD);
    HFONT menu = CreateFontIndirectA(&m.lfMenuFont);
    Canvas c(2, 2);
    SelectObject(c.dc(), menu);
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc(), &tm);
    // The menu font must be at least 11 pixels tall and still fit the 19-pixel menu bar.
    EXPECT_GE(tm.tmHeight, 11);
    EXPECT_LE(tm.tmHeight, GetSystemMetrics(SM_CYMENU));
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(menu);

    NONCLIENTMETRICSA wrong{};
    // A cbSize of 12 does not match the structure, so the call is refused with
    // ERROR_INVALID_PARAMETER.
    wrong.cbSize = 12;
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof wrong, &wrong, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(GdiDeviceCaps, ATrueColourDisplayWithoutPalette)
{
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_BITBLT, 0);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    // NUMCOLORS -1 and SIZEPALETTE 0 go with the missing RC_PALETTE: a true-colour display has no
    // palette.
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
    ReleaseDC(nullptr, screen);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1); // its first bitmap is monochrome
    DeleteDC(memory);
}

TEST(GdiHelpers, MulDivRoundsHalfAwayFromZero)
{
    // 9 * 96 / 72 is exactly 12; 5 / 2 = 2.5 rounds up to 3 and -2.5 rounds down to -3.
    EXPECT_EQ(MulDiv(9, 96, 72), 12);
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    // Division by zero and a result past 32 bits (0x40000000 * 4 = 2^32) both give -1.
    EXPECT_EQ(MulDiv(7, 1, 0), -1);
    EXPECT_EQ(MulDiv(0x40000000, 4, 1), -1);
}

TEST(GdiHelpers, Rectangles)
{
    const RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, far{30, 30, 40, 40};
    RECT r{};
    // a and b overlap in (5, 5)-(10, 10).
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 10);
    // Disjoint rectangles give FALSE and leave r empty.
    EXPECT_FALSE(IntersectRect(&r, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&r));
    // The union is the bounding box (0, 0)-(20, 20).
    EXPECT_TRUE(UnionRect(&r, &a, &b));
    EXPECT_EQ(r.right, 20);
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    // Right and bottom edges are exclusive, so x = 10 lies outside.
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    const RECT leftHalf{0, 0, 5, 10};
    // The left half spans a's full height, so subtracting it leaves the strip (5, 0)-(10, 10).
    EXPECT_TRUE(SubtractRect(&r, &a, &leftHalf));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 10);
    const RECT middle{3, 3, 6, 6};
    EXPECT_TRUE(SubtractRect(&r, &a, &middle));
    EXPECT_TRUE(EqualRect(&r, &a)); // a hole does not shrink it
    r = a;
    // Inflating by -2, -3 gives (2, 3)-(8, 7); the offset moves it to (3, 4)-(9, 8).
    InflateRect(&r, -2, -3);
    OffsetRect(&r, 1, 1);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 9);
    EXPECT_EQ(r.bottom, 8);
}
