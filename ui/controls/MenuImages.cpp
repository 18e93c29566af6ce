/*
 * Keeps one process-wide image list and, beside it, a vector whose entry i names the command that
 * owns image i. Register adds a command's image, and with threeD its faded and shadow forms, at
 * the end of the list, or overwrites them in place; SlotOf finds a command's first slot. recolour
 * paints an image onto a button-face canvas and rewrites its non-face pixels; MakeFaded,
 * MakeShadow and ToBitmap differ only in the colour function they pass. LoadInto adds those two
 * forms after the image it loads, and Register later reads them back as the last two images of its
 * source list.
 */
#include "ui/controls/MenuImages.h"

#include "ui/controls/OwnerDrawMenu.h"

#include <functional>
#include <memory>
#include <utility>

namespace {

// ids must stay the same length as the list, in the same order, because SlotOf's index into ids is
// used directly as an image index.
struct SharedImages {
    HIMAGELIST list = nullptr;
    std::vector<UINT_PTR> ids;

    ~SharedImages()
    {
        if (list)
            ImageList_Destroy(list);
    }
};

// The function-local static is built on first call and lives until the process exits. Its
// destructor frees the list then.
SharedImages& shared()
{
    static SharedImages images;
    return images;
}

// A colour bitmap selected into a memory context of its own.
class Canvas {
public:
    // A 32-bit bitmap selected into a memory context compatible with the screen. ok() is true only
    // when both were made and the selection succeeded, because only then is old_ set.
    Canvas(int width, int height)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(width, height, 1, 32, nullptr)),
          width_(width), height_(height)
    {
        if (dc_ && bitmap_)
            old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas()
    {
        if (dc_ && old_)
            SelectObject(dc_, old_);
        if (dc_)
            DeleteDC(dc_);
        if (bitmap_)
            DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const { return old_ != nullptr; }
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Hands the bitmap over; the canvas is unusable afterwards.
    HBITMAP release()
    {
        // Putting the old object back deselects the bitmap so the caller can use it elsewhere.
        // With old_ and bitmap_ null, the destructor then deletes only the context.
        SelectObject(dc_, old_);
        old_ = nullptr;
        return std::exchange(bitmap_, nullptr);
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_ = nullptr;
    int width_;
    int height_;
};

// Draws the image over the button face and rewrites every pixel that is
// not the face colour.
HBITMAP recolour(HIMAGELIST list, int index, const std::function<COLORREF(COLORREF)>& change)
{
    // The face colour marks the background. Any image pixel that is exactly the face colour is
    // also left as it is.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    Canvas canvas(OwnerDrawMenu::iconX, OwnerDrawMenu::iconY);
    if (!canvas.ok())
        return nullptr;
    RECT all {0, 0, canvas.width(), canvas.height()};
    HBRUSH faceBrush = CreateSolidBrush(face);
    FillRect(canvas.dc(), &all, faceBrush);
    DeleteObject(faceBrush);
    // On any failure the Canvas destructor frees the bitmap, so a null return leaks nothing.
    if (!ImageList_Draw(list, index, canvas.dc(), 0, 0, ILD_TRANSPARENT))
        return nullptr;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const COLORREF pixel = GetPixel(canvas.dc(), x, y);
            if (pixel != face)
                SetPixelV(canvas.dc(), x, y, change(pixel));
        }
    // The caller owns the returned bitmap and must delete it, as LoadInto and DrawEmbossed do.
    return canvas.release();
}

} // namespace

HIMAGELIST MenuImages::Shared()
{
    auto& images = shared();
    // The list is created lazily and grows four images at a time. ILC_MASK keeps the transparency
    // of the icons that Register copies in.
    if (!images.list)
        images.list = ImageList_Create(OwnerDrawMenu::iconX, OwnerDrawMenu::iconY, ILC_COLOR24 | ILC_MASK, 4, 4);
    return images.list;
}

const std::vector<UINT_PTR>& MenuImages::SharedIds()
{
    return shared().ids;
}

// A linear search that returns the first match. For a threeD command this is the plain image; the
// faded and shadow forms sit at slot+1 and slot+2.
int MenuImages::SlotOf(UINT_PTR commandId)
{
    const auto& ids = shared().ids;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == commandId)
            return static_cast<int>(i);
    return -1;
}

int MenuImages::Register(UINT_PTR commandId, HIMAGELIST source, int index, bool threeD)
{
    HIMAGELIST list = Shared();
    if (!list)
        return -1;
    HICON icon = ImageList_GetIcon(source, index, ILD_NORMAL);
    if (!icon)
        return -1;
    // The variants are the last two images of a list loaded with them.
    const int count = ImageList_GetImageCount(source);
    // Variants are read only when the source holds more than two images. For a one-image bitmap
    // loaded with threeD there are 3 images, so faded is 3-2=1 and shadow is 3-1=2.
    HICON faded = threeD && count > 2 ? ImageList_GetIcon(source, count - 2, ILD_NORMAL) : nullptr;
    HICON shadow = threeD && count > 2 ? ImageList_GetIcon(source, count - 1, ILD_NORMAL) : nullptr;
    auto& ids = shared().ids;
    int slot = SlotOf(commandId);
    if (slot >= 0) {
        // Replacing in place keeps the slot number that records already hold in sharedImageIndex.
        ImageList_ReplaceIcon(list, slot, icon);
        const auto j = static_cast<std::size_t>(slot);
        // The variants are overwritten only when the next two ids belong to this command. A
        // command first registered flat keeps its single slot, and the new variants are dropped.
        if (faded && shadow && j + 2 < ids.size() && ids[j + 1] == commandId && ids[j + 2] == commandId) {
            ImageList_ReplaceIcon(list, slot + 1, faded);
            ImageList_ReplaceIcon(list, slot + 2, shadow);
        }
    } else {
        // Index -1 appends and returns the new index. The id is pushed only after the image is
        // added.
        slot = ImageList_ReplaceIcon(list, -1, icon);
        if (slot >= 0) {
            ids.push_back(commandId);
            if (faded && shadow) {
                ImageList_ReplaceIcon(list, -1, faded);
                ImageList_ReplaceIcon(list, -1, shadow);
                ids.push_back(commandId);
                ids.push_back(commandId);
            }
        }
    }
    // ImageList_ReplaceIcon copies the icon, so every icon taken above is destroyed here whichever
    // branch ran.
    DestroyIcon(icon);
    if (faded)
        DestroyIcon(faded);
    if (shadow)
        DestroyIcon(shadow);
    return slot;
}

bool MenuImages::LoadInto(HIMAGELIST list, HINSTANCE instance, UINT resourceId, COLORREF mask, bool threeD)
{
    // Artwork is PNG here, so there is no 16-colour palette to map onto the
    // system colours: every bitmap loads plain.
    auto bitmap = static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, 0));
    if (!bitmap)
        return false;
    // The mask colour marks which pixels of the loaded bitmap become transparent in the list.
    const int added = ImageList_AddMasked(list, bitmap, mask);
    DeleteObject(bitmap);
    if (added < 0)
        return false;
    if (threeD) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // The variants are made from image 0 of the list.
        for (HBITMAP variant : {MakeFaded(list, 0), MakeShadow(list, 0)}) {
            if (!variant)
                continue;
            // recolour left the background in the face colour, so masking on the face colour makes
            // that background transparent.
            ImageList_AddMasked(list, variant, face);
            DeleteObject(variant);
        }
    }
    return true;
}

HBITMAP MenuImages::MakeFaded(HIMAGELIST list, int index)
{
    // Each channel moves 30% of the way toward 255. For example 100 becomes 100+0.3*155=146.5,
    // which truncates to 146.
    return recolour(list, index, [](COLORREF pixel) { return OwnerDrawMenu::Lighten(pixel, 0.3); });
}

HBITMAP MenuImages::MakeShadow(HIMAGELIST list, int index)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // Every non-face pixel becomes the shadow colour, which leaves a flat silhouette of the image.
    return recolour(list, index, [shadow](COLORREF) { return shadow; });
}

HBITMAP MenuImages::ToBitmap(HIMAGELIST list, int index)
{
    // The identity function only flattens the image onto the face colour.
    return recolour(list, index, [](COLORREF pixel) { return pixel; });
}

void MenuImages::DrawEmbossed(HDC dc, HIMAGELIST list, int index, int x, int y, COLORREF background)
{
    // The shape is every pixel that is neither face nor highlight once the
    // image sits on the face, so light edges of an image do not emboss.
    // Pixel by pixel, this is what the DSPDxax blit of a mask does.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    HBITMAP image = ToBitmap(list, index);
    if (!image)
        return;
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, image);
    const int w = OwnerDrawMenu::iconX, h = OwnerDrawMenu::iconY;
    // Indexed as yy*w+xx. For the 16×15 icon there are 240 entries, and pixel (3,2) is entry 35.
    std::vector<bool> shape(static_cast<std::size_t>(w * h));
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            const COLORREF p = GetPixel(source, xx, yy);
            shape[static_cast<std::size_t>(yy * w + xx)] = p != face && p != highlight;
        }
    // The bitmap is deselected before the context and the bitmap are deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(image);
    RECT area {x, y, x + w, y + h};
    HBRUSH back = CreateSolidBrush(background);
    FillRect(dc, &area, back);
    DeleteObject(back);
    // The highlight pass runs first, so wherever it overlaps the shadow pass the shadow wins. Its
    // one-pixel offset reaches one column and one row past the filled area.
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (shape[static_cast<std::size_t>(yy * w + xx)])
                SetPixelV(dc, x + xx + 1, y + yy + 1, highlight);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (shape[static_cast<std::size_t>(yy * w + xx)])
                SetPixelV(dc, x + xx, y + yy, shadow);
}
