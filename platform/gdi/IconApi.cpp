// Icons and cursors: made from bitmaps, copied, drawn, and loaded from the
// system or from a module's PNG artwork.
#include "platform/kernel/Resources.h"
#include "platform/gdi/Gdi.h"

#include "platform/gdi/ApiSupport.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiTarget.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/SystemMetrics.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

using namespace lumo::gdi;

namespace {

// Read with load in LoadImageA and written by SetImageResourceLookup without a lock; null means
// resources come from the module's own table.
std::atomic<ImageResourceLookup> g_imageLookup{nullptr};
// Not among the kernel's error codes yet.


std::shared_ptr<Icon> iconOrFail(HICON icon)
{
    // The typed get also refuses a live handle of another kind, such as a bitmap, and then sets
    // ERROR_INVALID_HANDLE.
    auto object = GdiHandleTable::instance().get<Icon>(icon, ObjectKind::Icon);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

HICON addIcon(std::shared_ptr<Icon> icon, bool shared = false)
{
    // With shared set, the handle is stock in the table, so DestroyIcon leaves it and remove
    // refuses it.
    return static_cast<HICON>(GdiHandleTable::instance().add(std::move(icon), shared));
}


// ------------------------------------------------------- built-in artwork

Surface fromArt(const char* const* rows, int count, int width, int height)
{
    // Each row string sets pixels only as far as it reaches: 'X' is opaque black and '.' is opaque
    // white. Any other character, and every pixel past the string or the row count, stays
    // transparent. The art sits in the top-left corner, so a 19-row arrow on 32 x 32 leaves the
    // rest clear.
    Surface s(width, height, 0);
    for (int y = 0; y < count && y < height; ++y)
        for (int x = 0; rows[y][x] && x < width; ++x) {
            if (rows[y][x] == 'X')
                s.setPixel(x, y, 0xFF000000u);
            else if (rows[y][x] == '.')
                s.setPixel(x, y, 0xFFFFFFFFu);
        }
    return s;
}

// Arrow art for fromArt; its tip is at (0, 0), the hot spot it is given.
const char* const kArrow[] = {
    "X",          "XX",          "X.X",         "X..X",       "X...X",      "X....X",      "X.....X",
    "X......X",   "X.......X",   "X........X",  "X.....XXXXX", "X..X..X",   "X.X X..X",    "XX  X..X",
    "X    X..X",  "     X..X",   "      X..X",  "      X..X", "       XX",
};
// Hand art; the finger's top row starts at column 5, which matches its hot spot (5, 0).
const char* const kHand[] = {
    "     XX",           "    X..X",         "    X..X",         "    X..X",          "    X..X",
    "    X..XXX",        "    X..X..XXX",    "    X..X..X..XX",  "    X..X..X..X.X",  "XXX X........X.X",
    "X..XX...........X", " X..X...........X", "  X.............X", "  X............X",  "   X...........X",
    "   X..........X",   "    X.........X",  "    X.........X",  "     X.......X",    "     X.......X",
    "     XXXXXXXXX",
};
// I-beam art; its stem is column 3 and it is 16 rows tall, which matches its hot spot (3, 8).
const char* const kBeam[] = {
    "XXX XXX", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ",
    "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "   X   ", "XXX XXX",
};

// Message box icons: a shape with a bold sign, drawn with 4 x 4 samples.
Surface systemIcon(int id)
{
    // Every system icon is 32 x 32. An id without a case keeps the white fill and gets no sign.
    const int size = 32;
    Surface s(size, size, 0);
    std::uint32_t fill = 0xFFFFFFFFu;
    char sign = 0;
    bool triangle = false;
    switch (id) {
    case 32513: fill = 0xFFD42020u; sign = 'X'; break;
    case 32514: fill = 0xFF2050C0u; sign = '?'; break;
    case 32515: fill = 0xFFF8D820u; sign = '!'; triangle = true; break;
    case 32516: fill = 0xFF2050C0u; sign = 'i'; break;
    default: break;
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Sixteen samples per pixel at quarter-pixel centres. Alpha becomes hits * 255
                    // / 16, so an edge pixel with 8 samples inside gets alpha 127.
                    const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
                    bool inside;
                    // For 32512 the shape is a rectangle from (2, 4) to (30, 28). The triangle has
                    // its apex at y = 2 and widens by 0.55 per unit, so its base at y = 30 spans
                    // 15.4 on each side of x = 16. Every other id gets a disc of radius 14.5
                    // around (16, 16).
                    if (id == 32512)
                        inside = px >= 2 && px <= 30 && py >= 4 && py <= 28;
                    else if (triangle)
                        inside = py >= 2 && py <= 30 && std::abs(px - 16) <= (py - 2) * 0.55;
                    else
                        inside = std::hypot(px - 16, py - 16) <= 14.5;
                    hits += inside;
                }
            if (hits)
                s.setPixel(x, y, (static_cast<std::uint32_t>(hits * 255 / 16) << 24) | (fill & 0xFFFFFF));
        }
    // The window drawing has no sign, so it returns before any font is loaded.
    if (id == 32512) {
        // A window: black frame, blue title bar.
        for (int x = 2; x < 30; ++x) {
            s.setPixel(x, 4, 0xFF000000u);
            s.setPixel(x, 27, 0xFF000000u);
            for (int y = 5; y < 10; ++y)
                s.setPixel(x, y, 0xFF0A246Au);
        }
        for (int y = 4; y < 28; ++y) {
            s.setPixel(2, y, 0xFF000000u);
            s.setPixel(29, y, 0xFF000000u);
        }
        return s;
    }
    LOGFONTA lf{};
    lf.lfHeight = -22;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    auto face = FontEngine::instance().face(lf);
    if (face && sign) {
        const Glyph& g = face->glyph(static_cast<char32_t>(sign));
        const std::uint32_t ink = triangle ? 0x000000u : 0xFFFFFFu;
        const int ox = 16 - g.width / 2;
        // The glyph is centred on (16, 16), or on y = 19 inside the triangle, whose area lies
        // lower.
        const int oy = (triangle ? 19 : 16) - g.height / 2;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const int tx = ox + x, ty = oy + y;
                if (!s.contains(tx, ty))
                    continue;
                const std::uint32_t a = g.coverage[static_cast<std::size_t>(y) * g.width + x];
                const std::uint32_t d = s.pixel(tx, ty);
                auto mix = [&](int shift) {
                    const std::uint32_t dc = (d >> shift) & 0xFF, sc = (ink >> shift) & 0xFF;
                    return ((dc * (255 - a) + sc * a) / 255) << shift;
                };
                // Only the colour channels mix with the ink and the shape's alpha is kept, so
                // glyph coverage that falls outside the shape stays transparent.
                s.setPixel(tx, ty, (d & 0xFF000000u) | mix(16) | mix(8) | mix(0));
            }
    }
    return s;
}

HICON systemImage(LPCSTR name, bool cursor)
{
    // Only integer ids name system images; a string name gives null.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const int id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    static std::mutex mutex;
    static std::map<std::pair<int, bool>, HICON> cache;
    // The lock is held through creation, so each (id, cursor) pair makes one handle and later
    // calls return that same handle.
    std::lock_guard lock(mutex);
    auto key = std::make_pair(id, cursor);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::shared_ptr<Icon> icon;
    if (cursor) {
        switch (id) {
        case 32649: icon = std::make_shared<Icon>(fromArt(kHand, 21, 32, 32), false, POINT{5, 0}); break;
        case 32513: icon = std::make_shared<Icon>(fromArt(kBeam, 16, 32, 32), false, POINT{3, 8}); break;
        case 32512:
        case 32514:
        case 32515:
        case 32644:
        case 32645:
        case 32646:
        case 32648:
        case 32650:
            // FIXME: the wait, cross, sizing and "no" cursors show the arrow.
            icon = std::make_shared<Icon>(fromArt(kArrow, 19, 32, 32), false, POINT{0, 0});
            break;
        default: return nullptr;
        }
    } else {
        // Only icon ids 32512 to 32517 are accepted, and 32517 draws the same as 32512.
        if (id < 32512 || id > 32517)
            return nullptr;
        icon = std::make_shared<Icon>(systemIcon(id == 32517 ? 32512 : id), true, POINT{16, 16});
    }
    // Added as stock, so these handles survive DestroyIcon and the cache never holds a removed
    // handle.
    HICON handle = addIcon(icon, true);
    cache[key] = handle;
    return handle;
}

} // namespace

namespace lumo::gdi {

// Null returns loading to the module's own resource table.
void SetImageResourceLookup(ImageResourceLookup lookup)
{
    g_imageLookup = lookup;
}

} // namespace lumo::gdi

HICON CreateIconIndirect(const ICONINFO* info)
{
    // The mask is required; the colour bitmap is optional.
    if (!info || !info->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& handles = GdiHandleTable::instance();
    auto mask = handles.get<Bitmap>(info->hbmMask, ObjectKind::Bitmap);
    auto color = info->hbmColor ? handles.get<Bitmap>(info->hbmColor, ObjectKind::Bitmap) : nullptr;
    // A colour handle that is given but does not resolve fails the call instead of falling back to
    // a monochrome icon.
    if (!mask || (info->hbmColor && !color)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Surface pixels;
    if (color) {
        pixels = Icon::fromColorAndMask(color->surface(), &mask->surface());
    } else {
        // A monochrome icon: the mask's upper half is the AND mask, the
        // lower half the image.
        const int h = mask->height() / 2;
        // A 32 x 64 mask, for example, yields a 32 x 32 icon. fromColorAndMask then reads the mask
        // only in its upper 32 rows, because it walks the image's size.
        Surface image(mask->width(), h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < mask->width(); ++x)
                image.setPixel(x, y, mask->surface().pixel(x, y + h));
        pixels = Icon::fromColorAndMask(image, &mask->surface());
    }
    // Icons get their centre as hot spot and ignore xHotspot and yHotspot; cursors take them as
    // given.
    const POINT hot = info->fIcon ? POINT{pixels.width() / 2, pixels.height() / 2}
                                  : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return addIcon(std::make_shared<Icon>(std::move(pixels), info->fIcon != FALSE, hot));
}

HICON CopyIcon(HICON icon)
{
    auto object = iconOrFail(icon);
    // The copy is a new handle that is never stock, even when it is copied from a shared system
    // icon.
    return object ? addIcon(object->copy()) : nullptr;
}

BOOL DestroyIcon(HICON icon)
{
    // Checked first, so an unknown handle sets ERROR_INVALID_HANDLE.
    if (!iconOrFail(icon))
        return FALSE;
    // Shared system icons stay.
    if (GdiHandleTable::instance().isStock(icon))
        return TRUE;
    return GdiHandleTable::instance().remove(icon) ? TRUE : FALSE;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

BOOL GetIconInfo(HICON icon, PICONINFO info)
{
    auto object = iconOrFail(icon);
    // An invalid icon has already set ERROR_INVALID_HANDLE; a valid icon with a null info sets
    // ERROR_INVALID_PARAMETER.
    if (!object || !info) {
        if (object)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Surface& px = object->pixels();
    Surface color = px.clone();
    // The mask is black where alpha is at least 128 and white elsewhere, the form in which
    // fromColorAndMask reads a mask.
    Surface mask(px.width(), px.height());
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x)
            mask.setPixel(x, y, (px.pixel(x, y) >> 24) >= 128 ? 0xFF000000u : 0xFFFFFFFFu);
    auto& handles = GdiHandleTable::instance();
    info->fIcon = object->isIcon() ? TRUE : FALSE;
    info->xHotspot = static_cast<DWORD>(object->hotSpot().x);
    info->yHotspot = static_cast<DWORD>(object->hotSpot().y);
    // Both bitmaps are new handles on every call, and nothing here deletes them. The colour bitmap
    // keeps the straight alpha in 32 bits.
    info->hbmColor = static_cast<HBITMAP>(handles.add(std::make_shared<Bitmap>(std::move(color), 32)));
    info->hbmMask = static_cast<HBITMAP>(handles.add(std::make_shared<Bitmap>(std::move(mask), 1)));
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flickerFreeBrush, UINT flags)
{
    auto context = dcOrFail(dc);
    auto object = iconOrFail(icon);
    if (!context || !object)
        return FALSE;
    // A zero size takes the system metric when DI_DEFAULTSIZE is set, and the icon's own size
    // otherwise. A 48 x 48 icon drawn with width 0 and no flag stays 48 wide.
    if (width == 0)
        width = (flags & DI_DEFAULTSIZE) ? SystemMetrics::metric(object->isIcon() ? SM_CXICON : SM_CXCURSOR)
                                         : object->width();
    if (height == 0)
        height = (flags & DI_DEFAULTSIZE) ? SystemMetrics::metric(object->isIcon() ? SM_CYICON : SM_CYCURSOR)
                                          : object->height();
    if (flickerFreeBrush) {
        const RECT r{x, y, x + width, y + height};
        // The brush fills the target rectangle before the icon is drawn, so transparent parts of
        // the icon show the brush.
        FillRect(dc, &r, flickerFreeBrush);
    }
    // With neither DI_IMAGE nor DI_MASK set, the icon draws normally. Every other flag bit is
    // dropped before drawPixels.
    if (!(flags & DI_NORMAL))
        flags |= DI_NORMAL;
    // pixelsAt gives the stored pixels at the natural size and otherwise a scaled copy cached on
    // the icon.
    Icon::drawPixels(*context, object->pixelsAt(width, height), x, y, flags & DI_NORMAL);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    // Zero sizes together with DI_DEFAULTSIZE draw at the system icon or cursor size.
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

namespace {

std::optional<Surface> decodeAt(const void* data, std::size_t size, int width, int height)
{
    auto decoded = PngCodec::decode(data, size);
    if (!decoded)
        return std::nullopt;
    // Scales only when both sizes are positive and one of them differs; a zero in either keeps the
    // decoded size.
    if (width > 0 && height > 0 && (width != decoded->width() || height != decoded->height()))
        return Icon::scale(*decoded, width, height);
    return decoded;
}

} // namespace

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    // Types above IMAGE_CURSOR, and a null name, are refused.
    if (type > IMAGE_CURSOR || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // LR_DEFAULTSIZE fills only the zero dimensions, and never for bitmaps. Without it, a zero
    // keeps the natural size.
    if ((flags & LR_DEFAULTSIZE) && type != IMAGE_BITMAP) {
        if (!width)
            width = SystemMetrics::metric(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR);
        if (!height)
            height = SystemMetrics::metric(type == IMAGE_ICON ? SM_CYICON : SM_CYCURSOR);
    }
    // With no module and no file, the built-in images are used; there is no built-in bitmap.
    if (!instance && !(flags & LR_LOADFROMFILE)) {
        if (type == IMAGE_BITMAP) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        HICON shared = systemImage(name, type == IMAGE_CURSOR);
        if (!shared) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        auto object = GdiHandleTable::instance().get<Icon>(shared, ObjectKind::Icon);
        // When each dimension is zero or matches, the shared stock handle itself is returned. With
        // width 16 and height 0 on a 32 x 32 icon, the copy below is 16 x 32.
        if ((!width || width == object->width()) && (!height || height == object->height()))
            return shared;
        // Another size is a private copy.
        return addIcon(std::make_shared<Icon>(Icon::scale(object->pixels(), width ? width : object->width(),
                                                          height ? height : object->height()),
                                              object->isIcon(), object->hotSpot()));
    }

    // Shared icons and cursors of a module are made once and never destroyed.
    static std::mutex sharedMutex;
    // Keyed by module, name, type and size, so one resource loaded at two sizes gives two shared
    // handles. An integer id becomes '#' followed by the number, so two loads of
    // MAKEINTRESOURCE(5) share a key without comparing pointers.
    static std::map<std::tuple<HINSTANCE, std::string, UINT, int, int>, HANDLE> sharedImages;
    // Bitmaps and files are never shared, so each such call makes a new handle.
    const bool shared = (flags & LR_SHARED) && type != IMAGE_BITMAP && !(flags & LR_LOADFROMFILE);
    const auto key = std::make_tuple(instance,
                                     IS_INTRESOURCE(name) ? "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)))
                                                          : std::string(name),
                                     type, width, height);
    if (shared) {
        // The lock covers only the lookup; the load below runs without it.
        std::lock_guard lock(sharedMutex);
        if (auto it = sharedImages.find(key); it != sharedImages.end())
            return it->second;
    }

    std::optional<Surface> pixels;
    POINT hotSpot{0, 0};
    if (flags & LR_LOADFROMFILE) {
        auto file = PngCodec::readFile(name);
        if (!file) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        // A file is scaled only when both sizes are positive, even when they equal the file's own
        // size; otherwise the file keeps its size.
        pixels = (width > 0 && height > 0) ? Icon::scale(*file, width, height) : std::move(*file);
    } else {
        ImageResourceLookup lookup = g_imageLookup.load();
        ImageResource found;
        if (lookup) {
            // A registered lookup fully replaces the module's table, and its refusal ends the
            // call.
            if (!lookup(instance, name, type, found)) {
                SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                return nullptr;
            }
        } else {
            // The module's own table: of artwork in several sizes, the one
            // that fits the asked size best.
            LPCSTR resourceType = type == IMAGE_BITMAP ? RT_BITMAP : type == IMAGE_ICON ? RT_ICON : RT_CURSOR;
            const auto* entry = lumo::FindSizedResource(instance, resourceType, name, width, height);
            if (!entry) {
                SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                return nullptr;
            }
            found.data = entry->data;
            found.size = entry->size;
            found.hotSpot = entry->hotSpot;
        }
        // Bitmaps always decode at their natural size; icons and cursors decode at the asked size
        // when both sizes are positive.
        pixels = decodeAt(found.data, found.size, type == IMAGE_BITMAP ? 0 : width, type == IMAGE_BITMAP ? 0 : height);
        hotSpot = found.hotSpot;
        if (!pixels) {
            SetLastError(ERROR_BAD_FORMAT);
            return nullptr;
        }
    }
    if (type == IMAGE_BITMAP)
        return GdiHandleTable::instance().add(std::make_shared<Bitmap>(std::move(*pixels), 32));
    if (type == IMAGE_ICON)
        hotSpot = {pixels->width() / 2, pixels->height() / 2};
    HICON icon = addIcon(std::make_shared<Icon>(std::move(*pixels), type == IMAGE_ICON, hotSpot), shared);
    if (shared) {
        std::lock_guard lock(sharedMutex);
        // emplace keeps any entry already present under the same key.
        sharedImages.emplace(key, icon);
    }
    return icon;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    // LR_DEFAULTSIZE makes the icon load at the system icon size.
    return static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Without LR_DEFAULTSIZE, a cursor loads at its natural size.
    return static_cast<HCURSOR>(LoadImageA(instance, name, IMAGE_CURSOR, 0, 0, LR_SHARED));
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    // Not shared, so each call makes a new bitmap handle.
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

