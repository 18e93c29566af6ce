// Drawing objects: stock objects, pens, brushes, fonts, bitmaps and their bits.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/ApiSupport.h"
#include "platform/gdi/StockObjects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace lumo::gdi;

// ---------------------------------------------------------------- objects

HGDIOBJ GetStockObject(int index)
{
    return StockObjects::get(index);
}

BOOL DeleteObject(HGDIOBJ object)
{
    // Contexts, icons and image lists are refused with ERROR_INVALID_HANDLE; image lists are freed
    // by ImageList_Destroy instead.
    auto found = GdiHandleTable::instance().get(object);
    if (!found || found->kind() == ObjectKind::DC || found->kind() == ObjectKind::MemoryDC
        || found->kind() == ObjectKind::Icon || found->kind() == ObjectKind::ImageList) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects ignore deletion and report success, as on the original.
    if (GdiHandleTable::instance().isStock(object))
        return TRUE;
    // Returns FALSE only if the table fails to remove the entry.
    return GdiHandleTable::instance().remove(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    auto found = GdiHandleTable::instance().get(object);
    // Icons and image lists are not reported as drawing objects. Any other kind is returned as the
    // numeric value of its ObjectKind.
    if (!found || found->kind() == ObjectKind::Icon || found->kind() == ObjectKind::ImageList) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(found->kind());
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
{
    auto object = GdiHandleTable::instance().get(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // With a null buffer, returns the size the structure needs. Otherwise copies min(size, needed)
    // bytes and returns that count, so a short buffer gets a cut-off structure and a size of 0 or
    // below copies nothing.
    auto copyOut = [&](const auto& value) -> int {
        const int needed = static_cast<int>(sizeof value);
        if (!buffer)
            return needed;
        const int n = std::min(size, needed);
        if (n <= 0)
            return 0;
        std::memcpy(buffer, &value, n);
        return n;
    };
    switch (object->kind()) {
    case ObjectKind::Pen: return copyOut(std::static_pointer_cast<Pen>(object)->logPen());
    case ObjectKind::Brush: return copyOut(std::static_pointer_cast<Brush>(object)->logBrush());
    case ObjectKind::Font: return copyOut(std::static_pointer_cast<Font>(object)->logFont());
    case ObjectKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<Bitmap>(object);
        BITMAP bm{};
        bm.bmWidth = bitmap->width();
        bm.bmHeight = bitmap->height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(bitmap->bitsPerPixel());
        // Monochrome rows are padded to whole 16-bit words, e.g. width 20 gives ((20+15)/16)*2 = 4
        // bytes. 32-bit rows are width*4 bytes.
        bm.bmWidthBytes = bitmap->isMonochrome() ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
        // FIXME: DIB sections do not report their bits here; callers keep the
        // pointer CreateDIBSection gave them.
        bm.bmBits = nullptr;
        return copyOut(bm);
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Only styles from PS_SOLID through PS_INSIDEFRAME are accepted; Pen itself raises widths
    // below 1 to 1.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the low 24 bits of the colour are kept, as in the solid and hatch brush creators below.
    return static_cast<HPEN>(GdiHandleTable::instance().add(std::make_shared<Pen>(style, width, color & 0xFFFFFF)));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the x part of lopnWidth is used as the width.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(GdiHandleTable::instance().add(std::make_shared<Brush>(BS_SOLID, color & 0xFFFFFF)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBRUSH>(
        GdiHandleTable::instance().add(std::make_shared<Brush>(BS_HATCHED, color & 0xFFFFFF, hatch)));
}

HBRUSH CreatePatternBrush(HBITMAP handle)
{
    auto bitmap = objectOrFail<Bitmap>(handle, ObjectKind::Bitmap);
    if (!bitmap)
        return nullptr;
    // The brush is built from a clone of the bitmap's surface and its monochrome flag, not from
    // the bitmap handle.
    return static_cast<HBRUSH>(GdiHandleTable::instance().add(
        std::make_shared<Brush>(bitmap->surface().clone(), bitmap->isMonochrome())));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Hatched and pattern brushes go through their own creators so that those checks apply. For a
    // pattern, lbHatch carries the bitmap handle.
    switch (brush->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
        return static_cast<HBRUSH>(
            GdiHandleTable::instance().add(std::make_shared<Brush>(brush->lbStyle, brush->lbColor & 0xFFFFFF)));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HFONT>(GdiHandleTable::instance().add(std::make_shared<Font>(*font)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    // Every field not set below, lfFaceName included, starts zeroed.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed field, so the last byte stays
    // 0 and the name is always terminated. Longer names are cut.
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits)
{
    // Only single-plane bitmaps of 1 or 32 bits per pixel are supported.
    if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero width or height returns the shared default stock bitmap instead of a new object.
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(StockObjects::defaultBitmap());
    auto bitmap = std::make_shared<Bitmap>(width, height, static_cast<int>(bitsPerPixel));
    if (bits) {
        const auto* bytes = static_cast<const std::uint8_t*>(bits);
        Surface& s = bitmap->surface();
        if (bitsPerPixel == 1) {
            // Input rows are padded to 16-bit words, and bit 7 of each byte is the leftmost pixel.
            // For example, width 10 gives 2 bytes per row, and x = 9 reads bit 6 of byte 1. Set
            // bits become opaque white and clear bits opaque black.
            const int rowBytes = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool set = bytes[y * rowBytes + x / 8] & (0x80 >> (x % 8));
                    s.setPixel(x, y, set ? 0xFFFFFFFFu : 0xFF000000u);
                }
        } else {
            // 32-bit input is read as packed rows of width*4 bytes with no padding, in surface row
            // order.
            for (int y = 0; y < height; ++y)
                std::memcpy(s.row(y), bytes + static_cast<std::size_t>(y) * width * 4, static_cast<std::size_t>(width) * 4);
        }
    }
    return static_cast<HBITMAP>(GdiHandleTable::instance().add(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    auto context = dcOrFail(dc);
    if (!context)
        return nullptr;
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A memory context holding a monochrome bitmap makes monochrome bitmaps.
    return CreateBitmap(width, height, 1, context->isMonochrome() ? 1 : 32, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Only uncompressed 32-bit RGB bitmaps with a positive width, a nonzero height and no
    // file-mapping section are created.
    if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biBitCount != 32
        || info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biWidth <= 0
        || info->bmiHeader.biHeight == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A positive height asks for rows bottom-up in memory.
    const int width = info->bmiHeader.biWidth;
    const int height = std::abs(info->bmiHeader.biHeight);
    Surface pixels = info->bmiHeader.biHeight > 0 ? Surface::bottomUp(width, height, 0) : Surface(width, height, 0);
    auto bitmap = std::make_shared<Bitmap>(std::move(pixels), 32);
    // *bits receives the surface's memory, the pointer through which the caller reads and writes
    // the bitmap's pixels.
    if (bits)
        *bits = bitmap->surface().memory();
    return static_cast<HBITMAP>(GdiHandleTable::instance().add(bitmap));
}

namespace {

// Rows `start` .. `start + lines` counted from the bottom for bottom-up
// layouts and from the top for top-down ones, as the original counts them.
bool dibRowsValid(const BITMAPINFO* info)
{
    return info && info->bmiHeader.biBitCount == 32 && info->bmiHeader.biCompression == BI_RGB;
}

} // namespace

int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    auto bitmap = objectOrFail<Bitmap>(handle, ObjectKind::Bitmap);
    if (!dcOrFail(dc) || !bitmap || !info || usage != DIB_RGB_COLORS)
        return 0;
    const Surface& s = bitmap->surface();
    if (!bits) {
        // Only the format is asked for.
        info->bmiHeader.biWidth = s.width();
        info->bmiHeader.biHeight = s.height();
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 32;
        info->bmiHeader.biCompression = BI_RGB;
        info->bmiHeader.biSizeImage = static_cast<DWORD>(s.width() * s.height() * 4);
        return s.height();
    }
    // The caller's width must match exactly; the sign of its height picks the row order.
    if (!dibRowsValid(info) || info->bmiHeader.biWidth != s.width()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool bottomUp = info->bmiHeader.biHeight > 0;
    auto* out = static_cast<std::uint32_t*>(bits);
    UINT copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int index = static_cast<int>(start + i);
        if (index >= s.height())
            break;
        // For bottom-up, index 0 is the last surface row: with height 10 and start 0, row 9 is
        // copied first. Output rows are packed at width*4 bytes.
        const int y = bottomUp ? s.height() - 1 - index : index;
        std::memcpy(out + static_cast<std::size_t>(i) * s.width(), s.row(y), static_cast<std::size_t>(s.width()) * 4);
        ++copied;
    }
    return static_cast<int>(copied);
}

int SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPCVOID bits, const BITMAPINFO* info, UINT usage)
{
    auto bitmap = objectOrFail<Bitmap>(handle, ObjectKind::Bitmap);
    // The context is optional here and checked only when given. Monochrome bitmaps cannot be
    // written.
    if ((dc && !dcOrFail(dc)) || !bitmap || !bits || usage != DIB_RGB_COLORS || !dibRowsValid(info)
        || info->bmiHeader.biWidth != bitmap->width() || bitmap->isMonochrome()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Surface& s = bitmap->surface();
    const bool bottomUp = info->bmiHeader.biHeight > 0;
    const auto* in = static_cast<const std::uint32_t*>(bits);
    UINT copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int index = static_cast<int>(start + i);
        if (index >= s.height())
            break;
        // Rows are placed as in GetDIBits: bottom-up input counts the index from the last surface
        // row.
        const int y = bottomUp ? s.height() - 1 - index : index;
        std::memcpy(s.row(y), in + static_cast<std::size_t>(i) * s.width(), static_cast<std::size_t>(s.width()) * 4);
        ++copied;
    }
    return static_cast<int>(copied);
}

LONG GetBitmapBits(HBITMAP handle, LONG size, LPVOID bits)
{
    auto bitmap = objectOrFail<Bitmap>(handle, ObjectKind::Bitmap);
    if (!bitmap || !bits || size < 0)
        return 0;
    const Surface& s = bitmap->surface();
    const LONG total = static_cast<LONG>(s.width()) * s.height() * 4;
    // Copies whole pixels only, in row order, and returns the byte count rounded down to a
    // multiple of 4. For example, size 10 copies 2 pixels and returns 8.
    const LONG n = std::min(size, total);
    for (LONG i = 0; i < n / 4; ++i)
        static_cast<std::uint32_t*>(bits)[i] = s.pixel(i % s.width(), i / s.width());
    return n - n % 4;
}

