// Image lists.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/ApiSupport.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/SystemMetrics.h"

using namespace lumo::gdi;

namespace {

std::shared_ptr<Icon> iconOrFail(HICON icon)
{
    // Looks the handle up as an icon; a handle of any other kind counts as failure.
    return objectOrFail<Icon>(icon, ObjectKind::Icon);
}

HICON addIcon(std::shared_ptr<Icon> icon)
{
    // Registers a new icon object in the handle table and returns the handle that now refers to
    // it.
    return static_cast<HICON>(GdiHandleTable::instance().add(std::move(icon)));
}

} // namespace


namespace {

std::shared_ptr<ImageList> listOrFail(HIMAGELIST list)
{
    // Sets ERROR_INVALID_HANDLE when the handle is missing or is not an image list; each caller
    // then returns its own failure value.
    auto object = GdiHandleTable::instance().get<ImageList>(list, ObjectKind::ImageList);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int)
{
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HIMAGELIST>(GdiHandleTable::instance().add(std::make_shared<ImageList>(width, height, flags)));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    // The handle is checked as an image list first, so this call never removes a handle of another
    // kind from the table.
    if (!listOrFail(list))
        return FALSE;
    return GdiHandleTable::instance().remove(list) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    auto object = listOrFail(list);
    return object ? object->count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height)
{
    auto object = listOrFail(list);
    if (!object || !width || !height)
        return FALSE;
    *width = object->width();
    *height = object->height();
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    auto object = listOrFail(list);
    auto& handles = GdiHandleTable::instance();
    auto bitmap = handles.get<Bitmap>(image, ObjectKind::Bitmap);
    // A mask handle that is given but is not a bitmap fails the add. The mask is used only when
    // the list was created with ILC_MASK.
    auto maskBitmap = mask ? handles.get<Bitmap>(mask, ObjectKind::Bitmap) : nullptr;
    if (!object || !bitmap || (mask && !maskBitmap))
        return -1;
    Surface strip = Icon::fromColorAndMask(bitmap->surface(), maskBitmap && object->masked() ? &maskBitmap->surface() : nullptr);
    return object->addStrip(strip);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    auto object = listOrFail(list);
    auto bitmap = GdiHandleTable::instance().get<Bitmap>(image, ObjectKind::Bitmap);
    if (!object || !bitmap)
        return -1;
    const Surface& src = bitmap->surface();
    // The strip starts all zero and is rebuilt pixel by pixel from the bitmap's colour bits.
    Surface strip(src.width(), src.height(), 0);
    // CLR_DEFAULT takes the colour of the top-left pixel.
    const std::uint32_t key = maskColor == CLR_DEFAULT ? (src.pixel(0, 0) & 0xFFFFFF) : (pixelFromColor(maskColor) & 0xFFFFFF);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const std::uint32_t p = src.pixel(x, y) & 0xFFFFFF;
            // In a masked list, pixels equal to the key keep alpha 0 and so draw as transparent;
            // for example, key 0xFF00FF leaves 0x00FF00FF. Every other pixel, and every pixel of
            // an unmasked list, gets alpha 0xFF.
            strip.setPixel(x, y, p == key && object->masked() ? p : (p | 0xFF000000u));
        }
    return object->addStrip(strip);
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    auto object = listOrFail(list);
    auto source = icon ? iconOrFail(icon) : nullptr;
    if (!object || !source)
        return -1;
    // Takes a clone of the icon's pixels at the list's own image size. Index -1 then appends it,
    // as replace does.
    Surface pixels = source->pixelsAt(object->width(), object->height()).clone();
    return object->replace(index, std::move(pixels));
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    auto object = listOrFail(list);
    return object && object->remove(index);
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT)
{
    auto object = listOrFail(list);
    if (!object || index < 0 || index >= object->count())
        return nullptr;
    // The hotspot is the image centre, e.g. (8, 8) for a 16×16 list.
    return addIcon(std::make_shared<Icon>(object->image(index).clone(), true,
                                          POINT{object->width() / 2, object->height() / 2}));
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    auto object = listOrFail(list);
    auto context = dcOrFail(dc);
    if (!object || !context || index < 0 || index >= object->count())
        return FALSE;
    const Surface& image = object->image(index);
    // Mask drawing skips both the background fill and the tinting.
    if (style & ILD_MASK) {
        Icon::drawPixels(*context, image, x, y, DI_MASK);
        return TRUE;
    }
    // The background is filled only when a colour was set and the caller did not ask for
    // transparency. The fill also happens before the blend path.
    if (object->bkColor() != CLR_NONE && !(style & ILD_TRANSPARENT)) {
        context->fillRect({x, y, x + image.width(), y + image.height()}, object->bkColor());
    }
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        // Selected images are tinted with the highlight colour.
        const std::uint32_t hi = pixelFromColor(SystemMetrics::color(COLOR_HIGHLIGHT));
        // share is out of 256: 128 mixes in half highlight and 64 a quarter. For example, a
        // channel of 200 with highlight 0 and share 64 gives (200*192)>>8 = 150. Alpha bits are
        // carried over unchanged.
        const int share = (style & ILD_BLEND50) ? 128 : 64;
        Surface tinted = image.clone();
        for (int yy = 0; yy < tinted.height(); ++yy)
            for (int xx = 0; xx < tinted.width(); ++xx) {
                const std::uint32_t p = tinted.pixel(xx, yy);
                auto mix = [&](int shift) {
                    const std::uint32_t a = (p >> shift) & 0xFF, b = (hi >> shift) & 0xFF;
                    return ((a * (256 - share) + b * share) >> 8) << shift;
                };
                tinted.setPixel(xx, yy, (p & 0xFF000000u) | mix(16) | mix(8) | mix(0));
            }
        Icon::drawPixels(*context, tinted, x, y, DI_NORMAL);
        return TRUE;
    }
    Icon::drawPixels(*context, image, x, y, DI_NORMAL);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    auto object = listOrFail(list);
    if (!object)
        return CLR_NONE;
    // Returns the colour in force before the call. A bad handle returns CLR_NONE and changes
    // nothing.
    const COLORREF previous = object->bkColor();
    object->setBkColor(color);
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    auto object = listOrFail(list);
    return object ? object->bkColor() : CLR_NONE;
}

