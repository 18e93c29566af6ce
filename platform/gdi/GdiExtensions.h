// Services of our own around the drawing layer: icons and bitmaps from PNG
// artwork (resources are PNG), snapshots of what a context shows, and the
// screen size the display reports.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>

// An icon or cursor from PNG data at a size (0 x 0: the natural size).
HICON LumoCreateIconFromPng(const void* data, std::size_t size, int width, int height, BOOL isIcon,
                            DWORD hotX, DWORD hotY);
// A 32-bit bitmap from PNG data, alpha kept.
HBITMAP LumoCreateBitmapFromPng(const void* data, std::size_t size);
// Writes the pixels of a bitmap, or of what a context draws into, as PNG.
BOOL LumoWriteBitmapPng(HBITMAP bitmap, const char* path);
BOOL LumoWriteDCPng(HDC dc, const char* path);
void LumoSetScreenSize(int width, int height);
// The average character size of a font as dialog units count it: the width
// of the 52 letters averaged and rounded as the original does, and the cell
// height. A null font means the system font.
BOOL LumoGetFontBaseUnits(HFONT font, int* width, int* height);
