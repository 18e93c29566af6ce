// Icons and cursors with alpha, the disabled look of DrawState, image lists
// and icons made from PNG artwork.
#include "tests/gdi/GdiTestSupport.h"

#include "platform/gdi/GdiExtensions.h"
#include "platform/gdi/PngCodec.h"
#include "platform/kernel/Kernel.h"

#include "platform/gdi/GdiTarget.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

using lumo::gdi::Surface;
using lumo::gdi::test::Canvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A 32-bit bitmap from straight-alpha pixels 0xAARRGGBB.
HBITMAP bitmapFrom(const Surface& pixels)
{
    // Zero-initialising the header leaves compression at BI_RGB with no colour table, which is
    // what a plain 32-bit section needs.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = pixels.width();
    // A negative height makes the DIB top-down, so memory row y is surface row y and the copy
    // below needs no flip.
    bi.bmiHeader.biHeight = -pixels.height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // At 32 bits per pixel a row is exactly width * 4 bytes with no padding, so y * width + x
    // indexes the section directly; the little-endian B, G, R, A bytes read as one 0xAARRGGBB
    // word, so surface values go in unchanged.
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            out[y * pixels.width() + x] = pixels.pixel(x, y);
    return bitmap;
}

// With isIcon FALSE a cursor is made and hotX, hotY become its hot spot; for an icon the test
// below shows the hot spot reported as the centre instead.
HICON iconFrom(const Surface& pixels, BOOL isIcon = TRUE, DWORD hotX = 0, DWORD hotY = 0)
{
    HBITMAP color = bitmapFrom(pixels);
    // A monochrome bitmap of the same size fills the mask slot; the tests rely on the colour
    // bitmap's alpha to decide transparency.
    HBITMAP mask = CreateBitmap(pixels.width(), pixels.height(), 1, 1, nullptr);
    // Aggregate order follows ICONINFO: fIcon, xHotspot, yHotspot, hbmMask, hbmColor.
    ICONINFO info{isIcon, hotX, hotY, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // The icon keeps its own copy of the pixels.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

// Compares channel by channel so alpha blends may differ by rounding; for example 0x80 blue over
// white gives 127 in red and green, and 128 would also pass with the default tolerance of 2.
bool near(COLORREF a, COLORREF b, int tolerance = 2)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance
           && std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

} // namespace

// Icon pixel (x, y) lands at canvas (3 + x, 2 + y): red at (3, 2), half blue at (4, 2), green at
// (6, 5).
TEST(GdiIcons, AlphaIconsBlendAtTheirPlace)
{
    Surface px(4, 4, 0);
    px.setPixel(0, 0, 0xFFFF0000u);  // opaque red
    px.setPixel(1, 0, 0x800000FFu);  // half blue
    px.setPixel(3, 3, 0xFF00FF00u);  // opaque green
    HICON icon = iconFrom(px);
    Canvas c(10, 10);
    ASSERT_TRUE(DrawIconEx(c.dc(), 3, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.at(3, 2), kRed);
    // Alpha 0x80 is 128 of 255, so 127 of the white is left in red and green: 255 * 127 / 255 =
    // 127, while blue stays 255.
    EXPECT_TRUE(near(c.at(4, 2), RGB(127, 127, 255))) << std::hex << c.at(4, 2);
    EXPECT_EQ(c.at(6, 5), RGB(0, 255, 0));
    // The 13 fully transparent icon pixels leave the white canvas untouched, so only three pixels
    // change.
    EXPECT_EQ(c.count(kWhite), 100 - 3);
    DestroyIcon(icon);
}

TEST(GdiIcons, MaskMakesPixelsTransparentWhenTheColourHasNoAlpha)
{
    // This art has no alpha of its own, so the icon must fall back on the mask to decide
    // transparency.
    Canvas art(3, 1, RGB(0, 0, 255)); // opaque pixels, no alpha of their own
    HBITMAP mask = CreateBitmap(3, 1, 1, 1, nullptr);
    HDC maskDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(maskDc, mask);
    // In the mask 1 (white) means transparent; the untouched pixels read as 0 and keep the colour,
    // which the checks at (0, 0) and (2, 0) depend on.
    SetPixel(maskDc, 1, 0, kWhite); // the middle pixel is transparent
    // The mask is taken out of the memory context before use, since a bitmap can be selected into
    // only one memory context at a time.
    SelectObject(maskDc, old);
    DeleteDC(maskDc);
    ICONINFO info{TRUE, 0, 0, mask, art.bitmap()};
    HICON icon = CreateIconIndirect(&info);
    Canvas c(3, 1, kRed);
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.at(0, 0), RGB(0, 0, 255));
    // The transparent middle pixel shows the red canvas behind it.
    EXPECT_EQ(c.at(1, 0), kRed);
    EXPECT_EQ(c.at(2, 0), RGB(0, 0, 255));
    DestroyIcon(icon);
    // The mask is deleted only after drawing; the icon holds its own copy, as iconFrom also relies
    // on.
    DeleteObject(mask);
}

// A 6 x 4 image gives an icon a centre hot spot of 6 / 2 = 3 and 4 / 2 = 2, while the cursor keeps
// the requested (2, 1).
TEST(GdiIcons, IconInfoGivesBitmapsAndTheHotSpot)
{
    Surface px(6, 4, 0);
    px.setPixel(2, 1, 0xFF000000u);
    HICON cursor = iconFrom(px, FALSE, 2, 1);
    HICON icon = iconFrom(px, TRUE);
    ICONINFO info{};
    // GetIconInfo hands back new bitmaps owned by the caller, which is why each call here is
    // followed by two DeleteObject calls.
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 2u);
    EXPECT_EQ(info.yHotspot, 1u);
    BITMAP bm{};
    // The returned colour bitmap reports the icon's own 6 x 4 size.
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 6);
    EXPECT_EQ(bm.bmHeight, 4);
    GetObjectA(info.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    // The mask has to be selected into a memory context to be read with GetPixel, and is taken out
    // again before it is deleted.
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0)); // opaque: 0 in the mask
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // An icon's hot spot is its centre.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 2u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(cursor);
    DestroyIcon(icon);
}

// CopyIcon must return a distinct handle whose image outlives the destroyed original.
TEST(GdiIcons, CopiesOutliveTheOriginalAndDestroyedIconsAreRefused)
{
    Surface px(2, 2, 0xFFFF0000u);
    HICON icon = iconFrom(px);
    HICON copy = CopyIcon(icon);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, icon);
    EXPECT_TRUE(DestroyIcon(icon));
    Canvas c(4, 4);
    // Clearing the last error first proves that the failed draw itself set ERROR_INVALID_HANDLE.
    SetLastError(0);
    EXPECT_FALSE(DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A second DestroyIcon on the same handle is refused.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_TRUE(DrawIconEx(c.dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
    // The 2 x 2 opaque red copy drawn at the origin covers exactly four pixels.
    EXPECT_EQ(c.count(kRed), 4);
    DestroyIcon(copy);
}

TEST(GdiIcons, SizesScaleAndDefaultToTheSystemIconSize)
{
    Surface px(4, 4, 0xFFFF0000u);
    HICON icon = iconFrom(px);
    Canvas c(40, 40);
    // Asking for 8 x 8 scales the 4 x 4 icon by two, giving 64 red pixels, all inside (1, 1)-(9,
    // 9).
    DrawIconEx(c.dc(), 1, 1, icon, 8, 8, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.count(kRed), 64);
    EXPECT_EQ(c.count(kRed, {1, 1, 9, 9}), 64);
    c.fill(kWhite);
    // With zero width and height, DI_DEFAULTSIZE uses SM_CXICON by SM_CYICON, 32 x 32 in the
    // classic metrics, which fits the 40 x 40 canvas.
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    EXPECT_EQ(c.count(kRed), GetSystemMetrics(SM_CXICON) * GetSystemMetrics(SM_CYICON));
    // A flicker-free brush fills the whole cell first.
    Surface hole(4, 4, 0);
    HICON clear = iconFrom(hole);
    c.fill(kWhite);
    // The all-transparent icon adds nothing, so the black brush alone fills the 4 x 4 cell at (2,
    // 2): 16 pixels.
    DrawIconEx(c.dc(), 2, 2, clear, 4, 4, 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), DI_NORMAL);
    EXPECT_EQ(c.count(RGB(0, 0, 0)), 16);
    DestroyIcon(icon);
    DestroyIcon(clear);
}

TEST(GdiDrawStateIcons, DisabledIconsAreEmbossedWithHighlightBelowRightAndShadowOnTop)
{
    // A dark 3 x 3 square inside a transparent 6 x 6 icon; one light pixel
    // that does not count as shape.
    Surface px(6, 6, 0);
    // Drawn at (10, 10), icon pixels (1..3, 1..3) land at canvas (11..13, 11..13).
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            px.setPixel(x, y, 0xFF202020u);
    // This pixel is opaque but too light to count as shape, so in the disabled state its place at
    // (15, 15) stays button face.
    px.setPixel(5, 5, 0xFFF0F0F0u);
    HICON icon = iconFrom(px);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    Canvas c(20, 20, face);
    ASSERT_TRUE(DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 10, 10, 0, 0,
                           DST_ICON | DSS_DISABLED));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The shadow copy covers the dark square; the highlight copy is the same square moved
            // one pixel right and down, and shadow wins where both overlap, as at (12, 12).
            const bool shape = x >= 11 && x < 14 && y >= 11 && y < 14;
            const bool below = x >= 12 && x < 15 && y >= 12 && y < 15;
            const COLORREF want = shape ? shadow : below ? highlight : face;
            ASSERT_EQ(c.at(x, y), want) << x << "," << y;
        }
    // The normal state draws the icon itself.
    Canvas n(20, 20, face);
    DrawStateA(n.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 10, 10, 0, 0, DST_ICON | DSS_NORMAL);
    // (12, 12) is icon pixel (2, 2) inside the dark square and (15, 15) is the light pixel.
    EXPECT_EQ(n.at(12, 12), RGB(0x20, 0x20, 0x20));
    EXPECT_EQ(n.at(15, 15), RGB(0xF0, 0xF0, 0xF0));
    DestroyIcon(icon);
}

TEST(GdiDrawStateIcons, DisabledTextIsEngraved)
{
    // The canvas starts as button face so any other colour comes from the text.
    Canvas c(100, 30, GetSysColor(COLOR_BTNFACE));
    SelectObject(c.dc(), GetStockObject(DEFAULT_GUI_FONT));
    const char* text = "&Next Tip";
    ASSERT_TRUE(DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(text), 0, 5, 5, 0, 0,
                           DST_PREFIXTEXT | DSS_DISABLED));
    // Glyph shapes depend on the font, so the counts are lower bounds; no black pixel means the
    // text colour is never used in the disabled state.
    EXPECT_GT(c.count(GetSysColor(COLOR_BTNSHADOW)), 20);
    EXPECT_GT(c.count(GetSysColor(COLOR_BTNHIGHLIGHT)), 10);
    EXPECT_EQ(c.count(RGB(0, 0, 0)), 0);
    // The stock GUI font is swapped back out for the system font a fresh context starts with.
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

TEST(GdiImageLists, StripsMasksAndIcons)
{
    // 4 x 4 images in 32-bit colour with a mask, room for 2 and growing by 2.
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2);
    ASSERT_NE(list, nullptr);
    // Two images side by side: red and blue; the blue one with a grey key pixel.
    Canvas strip(8, 4, kRed);
    const RECT right{4, 0, 8, 4};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(strip.dc(), &right, blue);
    DeleteObject(blue);
    SetPixel(strip.dc(), 5, 1, RGB(192, 192, 192));
    HBITMAP bitmap = strip.bitmap();
    // The 8 x 4 strip is cut into two 4 x 4 images; the result is the index of the first one
    // added, and grey pixels become transparent.
    EXPECT_EQ(ImageList_AddMasked(list, bitmap, RGB(192, 192, 192)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int w = 0, h = 0;
    ImageList_GetIconSize(list, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);

    Canvas c(10, 10, RGB(0, 255, 0));
    // Image 1 is the blue half; its key pixel at strip (5, 1) is image pixel (1, 1), drawn at
    // canvas (4, 4).
    ASSERT_TRUE(ImageList_Draw(list, 1, c.dc(), 3, 3, ILD_NORMAL));
    EXPECT_EQ(c.at(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(c.at(4, 4), RGB(0, 255, 0)); // the key colour is transparent
    // 16 image pixels minus the one transparent key pixel leave 15 blue.
    EXPECT_EQ(c.count(RGB(0, 0, 255)), 15);
    // Only indices 0 and 1 exist, so drawing index 2 fails.
    EXPECT_FALSE(ImageList_Draw(list, 2, c.dc(), 0, 0, ILD_NORMAL));

    // An icon in, an icon out.
    Surface px(8, 8, 0xFF00FFFFu);
    HICON icon = iconFrom(px);
    // -1 appends and returns the new index 2; 0 replaces the red image in place; 7 lies beyond the
    // three images and yields -1.
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), 2);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 7, icon), -1);
    HICON out = ImageList_GetIcon(list, 0, ILD_NORMAL);
    Canvas d(6, 6);
    // The returned icon is drawn at its own size, so all its pixels fall inside the 6 x 6 canvas
    // at (1, 1).
    DrawIconEx(d.dc(), 1, 1, out, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(d.count(RGB(0, 255, 255)), 16); // scaled to the list's 4 x 4
    // ImageList_GetIcon creates a new icon, destroyed here like the one passed in.
    DestroyIcon(out);
    DestroyIcon(icon);

    // A background colour shows through transparent pixels unless drawn transparent.
    ImageList_SetBkColor(list, kRed);
    c.fill(RGB(0, 255, 0));
    ImageList_Draw(list, 1, c.dc(), 0, 0, ILD_NORMAL);
    // (1, 1) of image 1 is the transparent key pixel, which ILD_NORMAL fills with the red
    // background colour.
    EXPECT_EQ(c.at(1, 1), kRed);
    c.fill(RGB(0, 255, 0));
    ImageList_Draw(list, 1, c.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.at(1, 1), RGB(0, 255, 0));
    EXPECT_TRUE(ImageList_Destroy(list));
    // After destruction the list handle reports no images.
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

TEST(GdiImageLists, AddWithAMonochromeMask)
{
    HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 1, 1);
    Canvas art(2, 1, kRed);
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    // Mask bit 1 makes the second art pixel transparent; pixel 0 stays 0 and opaque.
    SetPixel(dc, 1, 0, kWhite);
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(ImageList_Add(list, art.bitmap(), mask), 0);
    Canvas c(2, 1);
    ImageList_Draw(list, 0, c.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(c.at(0, 0), kRed);
    // The canvas starts white, so the transparent pixel reads white.
    EXPECT_EQ(c.at(1, 0), kWhite);
    DeleteObject(mask);
    ImageList_Destroy(list);
}

TEST(GdiSystemImages, CursorsAndIconsOfTheSystem)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(hand, nullptr);
    // Loading the same system cursor twice gives the same handle.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow); // shared
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    // The hand cursor's hot spot is not on its left edge.
    EXPECT_GT(info.xHotspot, 0u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    HICON app = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(GetIconInfo(app, &info));
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Destroying a shared system image leaves it usable.
    EXPECT_TRUE(DestroyIcon(app));
    Canvas c(32, 32);
    // DrawIcon uses the system icon size, which fits the 32 x 32 canvas.
    EXPECT_TRUE(DrawIcon(c.dc(), 0, 0, app));
    // Unknown resource ids and unknown modules yield a null handle.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(12345)), nullptr);
    EXPECT_EQ(LoadIconA(reinterpret_cast<HINSTANCE>(0x1000), MAKEINTRESOURCEA(145)), nullptr);
}

TEST(GdiPngArtwork, IconsFromPngKeepAlphaAndScale)
{
    Surface art(2, 2, 0);
    art.setPixel(0, 0, 0xFFFF0000u);
    art.setPixel(1, 1, 0x80000000u);
    // The decoded image must match the source pixel for pixel, including the 0x80 alpha of the
    // black pixel.
    const auto png = lumo::gdi::PngCodec::encode(art, true);
    auto decoded = lumo::gdi::PngCodec::decode(png.data(), png.size());
    ASSERT_TRUE(decoded);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(decoded->pixel(x, y), art.pixel(x, y));

    // With 0 x 0 the icon keeps the PNG's 2 x 2 size; drawn at (1, 1), art pixel (0, 0) lands at
    // (1, 1) and art pixel (1, 1) at (2, 2).
    HICON icon = LumoCreateIconFromPng(png.data(), png.size(), 0, 0, TRUE, 0, 0);
    ASSERT_NE(icon, nullptr);
    Canvas c(4, 4);
    DrawIconEx(c.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.at(1, 1), kRed);
    EXPECT_EQ(c.at(2, 1), kWhite);
    // Half-transparent black over white leaves 255 * 127 / 255 = 127 per channel, within the
    // tolerance of near.
    EXPECT_TRUE(near(c.at(2, 2), RGB(127, 127, 127)));
    DestroyIcon(icon);

    // Asking for 4 x 4 doubles each art pixel, so the red corner covers the 2 x 2 block at the
    // origin.
    HICON big = LumoCreateIconFromPng(png.data(), png.size(), 4, 4, TRUE, 0, 0);
    c.fill(kWhite);
    DrawIconEx(c.dc(), 0, 0, big, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.count(kRed, {0, 0, 2, 2}), 4);
    DestroyIcon(big);

    const char junk[] = "not a png";
    // Clearing the error first proves the failed call set ERROR_BAD_FORMAT.
    SetLastError(0);
    EXPECT_EQ(LumoCreateIconFromPng(junk, sizeof junk, 0, 0, TRUE, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
}

namespace {

// A module with two resources: icon 145 (a 4 x 4 red square) and cursor
// 106 with its hot spot; bitmap 138 is 3 x 2 blue.
std::vector<std::uint8_t> g_red, g_blue;

// Answers resource requests for one fake module handle and integer ids only; the data it returns
// points into g_red or g_blue, so those vectors must be filled before it is installed and kept
// while it is.
bool lookup(HINSTANCE instance, LPCSTR name, UINT type, lumo::gdi::ImageResource& out)
{
    if (instance != reinterpret_cast<HINSTANCE>(0x4000) || !IS_INTRESOURCE(name))
        return false;
    // LOWORD recovers the id packed by MAKEINTRESOURCEA.
    const int id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    if ((type == IMAGE_ICON && id == 145) || (type == IMAGE_CURSOR && id == 106)) {
        out.data = g_red.data();
        out.size = g_red.size();
        // Icon and cursor share this art and hot spot; the test shows an icon's hot spot is still
        // reported as its centre.
        out.hotSpot = {1, 2};
        return true;
    }
    if (type == IMAGE_BITMAP && id == 138) {
        out.data = g_blue.data();
        out.size = g_blue.size();
        return true;
    }
    // Unknown ids, such as 999 below, return false and make the load fail.
    return false;
}

} // namespace

TEST(GdiResources, IconsCursorsAndBitmapsComeFromTheModulesArtwork)
{
    // The PNG bytes must exist before the lookup is installed, since it hands out pointers into
    // these vectors.
    g_red = lumo::gdi::PngCodec::encode(Surface(4, 4, 0xFFFF0000u), true);
    g_blue = lumo::gdi::PngCodec::encode(Surface(3, 2, 0xFF0000FFu), true);
    lumo::gdi::SetImageResourceLookup(&lookup);
    const HINSTANCE module = reinterpret_cast<HINSTANCE>(0x4000);

    // 0 x 0 keeps the art's own 4 x 4; 16 x 16 scales it, which gives a centre hot spot of 8.
    HICON natural = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(145), IMAGE_ICON, 0, 0, 0));
    HICON sized = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(145), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(natural, nullptr);
    ASSERT_NE(sized, nullptr);
    ICONINFO info{};
    GetIconInfo(natural, &info);
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    GetIconInfo(sized, &info);
    EXPECT_EQ(info.xHotspot, 8u); // an icon's hot spot is its centre
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // LoadIcon shares one icon at the system size.
    HICON shared = LoadIconA(module, MAKEINTRESOURCEA(145));
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(145)), shared);
    Canvas c(40, 40);
    // The shared icon is drawn at the system size, 32 x 32 red pixels of the 40 x 40 canvas.
    DrawIconEx(c.dc(), 0, 0, shared, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.count(kRed), GetSystemMetrics(SM_CXICON) * GetSystemMetrics(SM_CYICON));

    HCURSOR cursor = LoadCursorA(module, MAKEINTRESOURCEA(106));
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    // The cursor keeps the hot spot (1, 2) supplied by the lookup.
    EXPECT_EQ(info.xHotspot, 1u);
    EXPECT_EQ(info.yHotspot, 2u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(138));
    ASSERT_NE(bitmap, nullptr);
    GetObjectA(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    // The bitmap is read back by blitting it from a memory context onto the canvas; (2, 1) is its
    // bottom-right pixel.
    HDC memory = CreateCompatibleDC(c.dc());
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(c.dc(), 0, 0, 3, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(c.at(2, 1), RGB(0, 0, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);

    SetLastError(0);
    EXPECT_EQ(LoadImageA(module, MAKEINTRESOURCEA(999), IMAGE_ICON, 0, 0, 0), nullptr);
    // The error is cleared first so the code checked comes from the failed load.
    EXPECT_EQ(GetLastError(), 1814u);

    const auto path = (std::filesystem::temp_directory_path() / "lumo-gdi-icon.png").string();
    ASSERT_TRUE(lumo::gdi::PngCodec::writeFile(path, Surface(5, 5, 0xFF00FF00u), true));
    // With LR_LOADFROMFILE the name is a file path and no module is needed; the 5 x 5 green image
    // at its natural size gives 25 green pixels.
    HICON fromFile = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(fromFile, nullptr);
    c.fill(kWhite);
    DrawIconEx(c.dc(), 0, 0, fromFile, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.count(RGB(0, 255, 0)), 25);
    std::filesystem::remove(path);
    for (HICON h : {natural, sized, fromFile})
        DestroyIcon(h);
    // Uninstalling the lookup keeps later tests from resolving resources through it.
    lumo::gdi::SetImageResourceLookup(nullptr);
}
