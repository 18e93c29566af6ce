// Our own services: icons and bitmaps from PNG data, PNG snapshots, the screen size.
#include "platform/gdi/GdiExtensions.h"

#include "platform/gdi/ApiSupport.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/SystemMetrics.h"

using namespace lumo::gdi;

namespace {

// Registers the new icon in the process-wide handle table and returns its handle.
HICON addIcon(std::shared_ptr<Icon> icon)
{
    return static_cast<HICON>(GdiHandleTable::instance().add(std::move(icon)));
}

} // namespace


HICON LumoCreateIconFromPng(const void* data, std::size_t size, int width, int height, BOOL isIcon, DWORD hotX,
                            DWORD hotY)
{
    auto decoded = PngCodec::decode(data, size);
    if (!decoded) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    // The decoded image is rescaled only when width and height are both positive and at least one
    // of them differs; otherwise the decoded size stands.
    Surface pixels = (width > 0 && height > 0 && (width != decoded->width() || height != decoded->height()))
                         ? Icon::scale(*decoded, width, height)
                         : std::move(*decoded);
    // Icons get a centred hot spot, e.g. (16, 16) for a 32 by 32 image; cursors take hotX and hotY
    // as given.
    const POINT hot = isIcon ? POINT{pixels.width() / 2, pixels.height() / 2}
                             : POINT{static_cast<LONG>(hotX), static_cast<LONG>(hotY)};
    return addIcon(std::make_shared<Icon>(std::move(pixels), isIcon != FALSE, hot));
}

HBITMAP LumoCreateBitmapFromPng(const void* data, std::size_t size)
{
    auto decoded = PngCodec::decode(data, size);
    if (!decoded) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    // The bitmap keeps the decoded pixels with a depth of 32 bits.
    return static_cast<HBITMAP>(GdiHandleTable::instance().add(std::make_shared<Bitmap>(std::move(*decoded), 32)));
}

BOOL LumoWriteBitmapPng(HBITMAP handle, const char* path)
{
    auto bitmap = GdiHandleTable::instance().get<Bitmap>(handle, ObjectKind::Bitmap);
    // A null path is reported as an invalid handle too.
    if (!bitmap || !path) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return PngCodec::writeFile(path, bitmap->surface());
}

BOOL LumoWriteDCPng(HDC dc, const char* path)
{
    auto context = dcOrFail(dc);
    if (!context || !path)
        return FALSE;
    return PngCodec::writeFile(path, context->surface());
}

void LumoSetScreenSize(int width, int height)
{
    SystemMetrics::setScreenSize(width, height);
}



BOOL LumoGetFontBaseUnits(HFONT font, int* width, int* height)
{
    if (!width || !height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null font means the stock system font.
    if (!font)
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    auto object = objectOrFail<Font>(font, ObjectKind::Font);
    if (!object)
        return FALSE;
    const FontFace& face = object->face();
    static const char32_t letters[] = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The widths of all 52 letters are summed, and (total / 26 + 1) / 2 rounds their average to
    // the nearest pixel: a total of 390 gives 15, then 8, so 7.5 rounds up.
    const int total = face.textWidth(std::u32string_view(letters, 52));
    *width = (total / 26 + 1) / 2;
    *height = face.metrics().height();
    return TRUE;
}
