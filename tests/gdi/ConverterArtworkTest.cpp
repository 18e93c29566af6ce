// The converter's artwork, built into the program, loads at the sizes its
// windows ask for.
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "res/ConverterResources.h"

#include <gtest/gtest.h>

namespace {

SIZE sizeOf(HBITMAP bitmap)
{
    BITMAP info {};
    // GetObjectA returns 0 on failure, so this check catches a handle that is not a bitmap.
    EXPECT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
    return SIZE {info.bmWidth, info.bmHeight};
}

SIZE iconSize(HICON icon)
{
    ICONINFO info {};
    // GetIconInfo makes new bitmaps that the caller must delete, which is why both are freed
    // below.
    EXPECT_TRUE(GetIconInfo(icon, &info));
    const SIZE size = sizeOf(info.hbmColor);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return size;
}

} // namespace

TEST(ConverterArtwork, IconsComeAtTheAskedOrNaturalSize)
{
    // Must run before LoadImageA so that the artwork can be found in the module.
    lumo::RegisterConverterResources();
    const struct {
        int id;
        int asked;
        int expected;
    } cases[] = {{162, 48, 48}, {165, 48, 48}, {160, 48, 48}, {150, 0, 32}, {145, 0, 16},
                 {148, 0, 16},  {128, 16, 16}, {128, 0, 32},  {128, 48, 48}};
    for (const auto& c : cases) {
        HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id), IMAGE_ICON, c.asked, c.asked, 0));
        ASSERT_NE(icon, nullptr) << c.id;
        const SIZE size = iconSize(icon);
        EXPECT_EQ(size.cx, c.expected) << c.id << " asked " << c.asked;
        EXPECT_EQ(size.cy, c.expected) << c.id << " asked " << c.asked;
        DestroyIcon(icon);
    }
}

TEST(ConverterArtwork, TheTipBitmapIsFortyByFiftyThreeOnWhite)
{
    lumo::RegisterConverterResources();
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(138));
    ASSERT_NE(bitmap, nullptr);
    const SIZE size = sizeOf(bitmap);
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 53);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Reads the top-left pixel through a memory context, which must be the white background.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    // Puts the old object back so the bitmap is no longer selected when it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
