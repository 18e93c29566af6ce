/*
 * Turns a size in tenths of a point into a font height at the screen's vertical resolution, then
 * creates the font.
 */
#include "framework/CFont.h"

#include <cstring>

BOOL CFont::CreatePointFont(int tenthsOfPoint, LPCSTR face)
{
    LOGFONTA font {};
    HDC screen = GetDC(nullptr);
    // Falls back to 96 when no screen context is available.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    // For 90 tenths at 96 dpi, MulDiv(90, 96, 720) is 12, giving a height of -12. A negative
    // height asks for the character height rather than the cell height.
    font.lfHeight = -MulDiv(tenthsOfPoint, dpi, 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    if (face)
        std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}
