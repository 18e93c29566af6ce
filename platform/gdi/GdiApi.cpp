// Objects, regions, device contexts and their state.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiTarget.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

using namespace lumo::gdi;

namespace {

// The window surface provider shared by all callers. It is atomic so SetWindowSurfaceProvider can
// replace it while GetDC, GetWindowDC and DeleteDC load it. While it is null, GetDC and
// GetWindowDC can only build the screen context for a null window.
std::atomic<WindowSurfaceProvider*> g_provider{nullptr};

// Resolves a context handle. On a miss it sets ERROR_INVALID_HANDLE and returns null, so callers
// only test the pointer and return their own failure value.
std::shared_ptr<DeviceContext> dcOrFail(HDC dc)
{
    auto object = DeviceContext::fromHandle(dc);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// Same pattern as dcOrFail for any table object, filtered by kind. A handle of the wrong kind
// counts as a miss and also sets ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> objectOrFail(const void* handle, ObjectKind kind)
{
    auto object = GdiHandleTable::instance().get<T>(handle, kind);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// Registers a new context and stores the handle back into it, so the context knows its own handle.
// A null context from a failed creation yields a null HDC and leaves the table untouched.
HDC addDC(std::shared_ptr<DeviceContext> dc)
{
    if (!dc)
        return nullptr;
    HDC handle = static_cast<HDC>(GdiHandleTable::instance().add(dc));
    dc->setHandle(handle);
    return handle;
}

// A screen context for measuring when no display is there.
std::shared_ptr<Surface> screenStandIn()
{
    // Built once on first call and kept for the life of the program. Every screen context made
    // without a provider target shares this single 1x1 surface, filled with 0xFFFFFFFF.
    static auto surface = std::make_shared<Surface>(1, 1, 0xFFFFFFFFu);
    return surface;
}

} // namespace

namespace lumo::gdi {

// Stores the pointer without taking ownership. Passing null detaches the provider, after which
// only null-window contexts can be obtained.
void SetWindowSurfaceProvider(WindowSurfaceProvider* provider)
{
    g_provider = provider;
}

// Returns null when createForTarget gives no context, because addDC passes a null context through.
HDC CreateTargetDC(const DeviceContextTarget& target)
{
    return addDC(DeviceContext::createForTarget(target));
}

// Only window and screen contexts have a target. Memory contexts and unknown handles return false
// without setting a last error and leave target unchanged.
bool GetTargetOfDC(HDC dc, DeviceContextTarget& target)
{
    auto object = DeviceContext::fromHandle(dc);
    if (!object || object->isMemory())
        return false;
    target = object->target();
    return true;
}

} // namespace lumo::gdi

// ---------------------------------------------------------------- objects

HGDIOBJ GetStockObject(int index)
{
    // The index is handed straight to StockObjects::get, which decides what an unknown index
    // yields.
    return StockObjects::get(index);
}

// Contexts, icons and image lists are refused here, so contexts must be freed with DeleteDC or
// ReleaseDC. The kind check comes first, so a stock object of an allowed kind reports TRUE and
// stays in the table.
BOOL DeleteObject(HGDIOBJ object)
{
    auto found = GdiHandleTable::instance().get(object);
    if (!found || found->kind() == ObjectKind::DC || found->kind() == ObjectKind::MemoryDC
        || found->kind() == ObjectKind::Icon || found->kind() == ObjectKind::ImageList) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects ignore deletion and report success, as on the original.
    if (GdiHandleTable::instance().isStock(object))
        return TRUE;
    return GdiHandleTable::instance().remove(object) ? TRUE : FALSE;
}

// Icons and image lists are reported as invalid handles even though the table holds them.
DWORD GetObjectType(HGDIOBJ object)
{
    auto found = GdiHandleTable::instance().get(object);
    if (!found || found->kind() == ObjectKind::Icon || found->kind() == ObjectKind::ImageList) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The numeric ObjectKind value is returned as the object type, so that enum's numbering is
    // what callers compare with the OBJ_ constants.
    return static_cast<DWORD>(found->kind());
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
{
    auto object = GdiHandleTable::instance().get(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // With a null buffer this returns the full size needed. Otherwise it copies min(size, sizeof
    // value) bytes and returns that count. For example, an 8-byte buffer receives the first 8
    // bytes of a LOGPEN and the call returns 8. A size of zero or less copies nothing and returns
    // 0.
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
    // Only pens, brushes, fonts and bitmaps can be described. Regions, contexts and other kinds
    // fail with ERROR_INVALID_HANDLE.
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
        // Monochrome rows are padded to 16-bit words, so a width of 17 gives ((17+15)/16)*2 = 4
        // bytes. 32-bit rows take 4 bytes per pixel, so the same width gives 68. bmBits stays null
        // because pixels are not exposed through this call.
        bm.bmWidthBytes = bitmap->isMonochrome() ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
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
    // Only the contiguous style range PS_SOLID..PS_INSIDEFRAME is accepted. The width is passed on
    // unchecked, and the colour keeps only its low 24 bits.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(GdiHandleTable::instance().add(std::make_shared<Pen>(style, width, color & 0xFFFFFF)));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only lopnWidth.x is used as the width. Style validation happens in CreatePen.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    // The high byte of the COLORREF is dropped, as for pens.
    return static_cast<HBRUSH>(GdiHandleTable::instance().add(std::make_shared<Brush>(BS_SOLID, color & 0xFFFFFF)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    // Only solid and null brushes are accepted. Any other lbStyle, including hatched and pattern
    // brushes, fails with ERROR_INVALID_PARAMETER.
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBRUSH>(
        GdiHandleTable::instance().add(std::make_shared<Brush>(brush->lbStyle, brush->lbColor & 0xFFFFFF)));
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The Font receives a copy of the whole LOGFONTA. Nothing beyond the null check is validated.
    return static_cast<HFONT>(GdiHandleTable::instance().add(std::make_shared<Font>(*font)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    // Zero-initialising keeps lfFaceName terminated. strncpy copies at most LF_FACESIZE-1
    // characters, and the last byte stays zero from lf{}. The BYTE casts keep only the low byte,
    // so 0x1FF becomes 0xFF.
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
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits)
{
    // Only single-plane bitmaps of 1 or 32 bits per pixel with non-negative sizes are accepted.
    if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero width or height returns the stock default bitmap instead of a new object. Deleting
    // that handle therefore reports success without removing anything.
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(StockObjects::defaultBitmap());
    auto bitmap = std::make_shared<Bitmap>(width, height, static_cast<int>(bitsPerPixel));
    if (bits) {
        const auto* bytes = static_cast<const std::uint8_t*>(bits);
        Surface& s = bitmap->surface();
        if (bitsPerPixel == 1) {
            // Source rows are padded to an even byte count: width 10 gives ((10+15)/16)*2 = 2
            // bytes per row, and width 17 gives 4. Bit 7 of a byte is the leftmost pixel. Set bits
            // become 0xFFFFFFFF and clear bits become 0xFF000000.
            const int rowBytes = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool set = bytes[y * rowBytes + x / 8] & (0x80 >> (x % 8));
                    s.setPixel(x, y, set ? 0xFFFFFFFFu : 0xFF000000u);
                }
        } else {
            // 32-bit source rows are packed with no padding, width*4 bytes each, and are copied
            // top row first.
            for (int y = 0; y < height; ++y)
                std::memcpy(s.row(y), bytes + static_cast<std::size_t>(y) * width * 4, static_cast<std::size_t>(width) * 4);
        }
    }
    return static_cast<HBITMAP>(GdiHandleTable::instance().add(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    // A zero size still ends in the stock default bitmap through CreateBitmap. The depth follows
    // the context, so only a monochrome context yields 1-bit bitmaps.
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
    // Only uncompressed 32-bit RGB pixels are supported, with no section handle, a positive width
    // and a nonzero height. The context and offset arguments are ignored.
    if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biBitCount != 32
        || info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biWidth <= 0
        || info->bmiHeader.biHeight == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A positive height asks for rows bottom-up in memory.
    const int width = info->bmiHeader.biWidth;
    const int height = std::abs(info->bmiHeader.biHeight);
    // The sign of biHeight picks the layout. For example, biHeight 100 gives a bottom-up surface
    // of 100 rows, and -100 gives a top-down one of 100 rows. Both start zero-filled.
    Surface pixels = info->bmiHeader.biHeight > 0 ? Surface::bottomUp(width, height, 0) : Surface(width, height, 0);
    auto bitmap = std::make_shared<Bitmap>(std::move(pixels), 32);
    // The caller receives the surface's memory() pointer, so the bitmap's pixels can be written
    // directly.
    if (bits)
        *bits = bitmap->surface().memory();
    return static_cast<HBITMAP>(GdiHandleTable::instance().add(bitmap));
}

namespace {

// Rows `start` .. `start + lines` counted from the bottom for bottom-up
// layouts and from the top for top-down ones, as the original counts them.
bool dibRowsValid(const BITMAPINFO* info)
{
    // Checks only the pixel format; a null info fails. Callers separately require biWidth to equal
    // the bitmap's width.
    return info && info->bmiHeader.biBitCount == 32 && info->bmiHeader.biCompression == BI_RGB;
}

} // namespace

int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    // Unlike SetDIBits, this needs a valid context. A null info or a wrong usage returns 0 without
    // setting any error code.
    auto bitmap = objectOrFail<Bitmap>(handle, ObjectKind::Bitmap);
    if (!dcOrFail(dc) || !bitmap || !info || usage != DIB_RGB_COLORS)
        return 0;
    const Surface& s = bitmap->surface();
    // The header is filled with a positive height, describing a bottom-up layout, and the line
    // count is returned. start and lines are ignored on this path. For example, a 10x4 bitmap
    // reports biSizeImage 160 and returns 4.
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
    if (!dibRowsValid(info) || info->bmiHeader.biWidth != s.width()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool bottomUp = info->bmiHeader.biHeight > 0;
    auto* out = static_cast<std::uint32_t*>(bits);
    UINT copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int index = static_cast<int>(start + i);
        // Copying stops at the bitmap's last line, so the return counts the lines actually moved.
        // A start at or past the height returns 0.
        if (index >= s.height())
            break;
        const int y = bottomUp ? s.height() - 1 - index : index;
        std::memcpy(out + static_cast<std::size_t>(i) * s.width(), s.row(y), static_cast<std::size_t>(s.width()) * 4);
        ++copied;
    }
    return static_cast<int>(copied);
}

int SetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPCVOID bits, const BITMAPINFO* info, UINT usage)
{
    auto bitmap = objectOrFail<Bitmap>(handle, ObjectKind::Bitmap);
    // A null context is allowed here. Monochrome bitmaps are refused because rows are written as
    // raw 32-bit pixels. Every failure sets ERROR_INVALID_PARAMETER, replacing any invalid-handle
    // code set just before.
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
        // Rows map as in GetDIBits, so a positive biHeight fills the bitmap from its bottom row
        // upward.
        const int y = bottomUp ? s.height() - 1 - index : index;
        std::memcpy(s.row(y), in + static_cast<std::size_t>(i) * s.width(), static_cast<std::size_t>(s.width()) * 4);
        ++copied;
    }
    return static_cast<int>(copied);
}

LONG GetBitmapBits(HBITMAP handle, LONG size, LPVOID bits)
{
    // A null buffer returns 0 rather than the needed size.
    auto bitmap = objectOrFail<Bitmap>(handle, ObjectKind::Bitmap);
    if (!bitmap || !bits || size < 0)
        return 0;
    const Surface& s = bitmap->surface();
    const LONG total = static_cast<LONG>(s.width()) * s.height() * 4;
    const LONG n = std::min(size, total);
    // Pixels go out as 32-bit values in row order with no padding, and the return drops any
    // partial pixel. For example, size 10 on a 2x2 bitmap gives total 16 and n 10, copies 2 pixels
    // and returns 8.
    for (LONG i = 0; i < n / 4; ++i)
        static_cast<std::uint32_t*>(bits)[i] = s.pixel(i % s.width(), i / s.width());
    return n - n % 4;
}

// ---------------------------------------------------------------- regions

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners are normalised, so swapped coordinates describe the same rectangle: (10,20,0,5)
    // becomes {0,5,10,20}.
    return static_cast<HRGN>(GdiHandleTable::instance().add(
        std::make_shared<Region>(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                      std::max(top, bottom)})));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    if (!region)
        return FALSE;
    // The region is updated in place, so its handle and any copies taken earlier stay as they
    // were.
    region->setRect({std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode)
{
    auto d = objectOrFail<Region>(dest, ObjectKind::Region);
    auto a = objectOrFail<Region>(source1, ObjectKind::Region);
    // The destination and first source must both be valid. RGN_COPY is handled before source2 is
    // looked up, so source2 may be null for a copy.
    if (!d || !a)
        return ERROR;
    if (mode == RGN_COPY) {
        *d = *a;
        return d->complexity();
    }
    auto b = objectOrFail<Region>(source2, ObjectKind::Region);
    // Modes outside RGN_AND..RGN_DIFF return ERROR without setting an error code.
    if (!b || mode < RGN_AND || mode > RGN_DIFF)
        return ERROR;
    // Working on a copy and assigning at the end lets the destination be the same region as either
    // source.
    Region result = *a;
    switch (mode) {
    case RGN_AND: result.intersect(*b); break;
    case RGN_OR: result.unite(*b); break;
    case RGN_XOR: result.exclusiveOr(*b); break;
    case RGN_DIFF: result.subtract(*b); break;
    }
    *d = result;
    return d->complexity();
}

int OffsetRgn(HRGN handle, int dx, int dy)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    if (!region)
        return ERROR;
    // The region is moved in place and its complexity is reported afterwards.
    region->offset(dx, dy);
    return region->complexity();
}

int GetRgnBox(HRGN handle, LPRECT rect)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    if (!region || !rect)
        return ERROR;
    *rect = region->bounds();
    return region->complexity();
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    // An invalid handle returns FALSE, the same answer as a point outside the region, but
    // objectOrFail also sets ERROR_INVALID_HANDLE.
    return region && region->contains(x, y);
}

BOOL RectInRegion(HRGN handle, const RECT* rect)
{
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    return region && rect && region->intersects(*rect);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    auto ra = objectOrFail<Region>(a, ObjectKind::Region);
    auto rb = objectOrFail<Region>(b, ObjectKind::Region);
    return ra && rb && ra->equals(*rb);
}

// ---------------------------------------------------------- device contexts

HDC CreateCompatibleDC(HDC dc)
{
    // A null source context is allowed; a non-null one must be valid. The new memory context is
    // built by createMemory() with no arguments, so it takes nothing from dc.
    if (dc && !dcOrFail(dc))
        return nullptr;
    return addDC(DeviceContext::createMemory());
}

BOOL DeleteDC(HDC dc)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    // The window and the memory flag are read before the local reference is dropped and the handle
    // removed. Only contexts not made from memory notify the provider, using whatever provider is
    // installed at deletion time.
    HWND window = context->window();
    const bool fromWindow = !context->isMemory();
    context.reset();
    GdiHandleTable::instance().remove(dc);
    if (fromWindow)
        if (WindowSurfaceProvider* provider = g_provider.load())
            provider->released(window);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto context = dcOrFail(dc);
    if (!context)
        return nullptr;
    auto found = GdiHandleTable::instance().get(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Regions are not kept as selected objects; they change the clip instead.
    if (found->kind() == ObjectKind::Region) {
        // Selecting a region sets a copy of it as the clip region.
        const int result = SelectClipRgn(dc, static_cast<HRGN>(object));
        // For a region, the result is the clip complexity disguised as a handle, or GDI_ERROR on
        // failure, rather than a previously selected object.
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(result == ERROR ? GDI_ERROR : result));
    }
    return context->select(object);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    auto context = dcOrFail(dc);
    if (!context)
        return nullptr;
    // Only the pen, brush, font and bitmap slots are exposed. Any other type fails with
    // ERROR_INVALID_PARAMETER.
    const auto& s = context->state();
    switch (type) {
    case OBJ_PEN: return s.pen;
    case OBJ_BRUSH: return s.brush;
    case OBJ_FONT: return s.font;
    case OBJ_BITMAP: return s.bitmap;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

int SaveDC(HDC dc)
{
    auto context = dcOrFail(dc);
    // An invalid context gives 0; otherwise the value comes from save().
    return context ? context->save() : 0;
}

BOOL RestoreDC(HDC dc, int savedDc)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    // The DeviceContext decides which saved indices are valid. A rejected one fails with
    // ERROR_INVALID_PARAMETER.
    if (!context->restore(savedDc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

HDC GetDC(HWND window)
{
    DeviceContextTarget target;
    WindowSurfaceProvider* provider = g_provider.load();
    // The provider is asked first for the client area (false). A non-null window it cannot resolve
    // fails with ERROR_INVALID_WINDOW_HANDLE.
    if (provider && provider->targetFor(window, false, target))
        return CreateTargetDC(target);
    if (window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    target.surface = screenStandIn();
    target.visible = Region(target.surface->bounds());
    return CreateTargetDC(target);
}

HDC GetWindowDC(HWND window)
{
    DeviceContextTarget target;
    WindowSurfaceProvider* provider = g_provider.load();
    // Passing true asks the provider for the whole window rather than its client area.
    if (provider && provider->targetFor(window, true, target))
        return CreateTargetDC(target);
    if (window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // For a null window this falls back to GetDC, which asks the provider again for the client
    // area.
    return GetDC(nullptr);
}

int ReleaseDC(HWND, HDC dc)
{
    // The window argument is ignored. Memory contexts are refused and must be freed with DeleteDC.
    // Success returns 1.
    auto context = DeviceContext::fromHandle(dc);
    if (!context || context->isMemory())
        return 0;
    context.reset();
    return DeleteDC(dc) ? 1 : 0;
}

HWND WindowFromDC(HDC dc)
{
    auto context = DeviceContext::fromHandle(dc);
    return context ? context->window() : nullptr;
}

// ---------------------------------------------------------------- clipping

namespace {

int clipResult(DeviceContext& dc)
{
    // Without a clip, the result is SIMPLEREGION.
    return dc.state().clip ? dc.state().clip->complexity() : SIMPLEREGION;
}

// The clip as a region in device coordinates, the whole surface when unset.
Region currentClip(DeviceContext& dc)
{
    // A stored clip is already in device units. Without one, the surface clip is shifted by the
    // target origin: with an origin of (50,30), a surface clip starting at (50,30) becomes a
    // region starting at (0,0).
    if (dc.state().clip)
        return *dc.state().clip;
    Region all = dc.surfaceClip();
    all.offset(-dc.target().origin.x, -dc.target().origin.y);
    return all;
}

RECT logicalToDevice(DeviceContext& dc, int left, int top, int right, int bottom)
{
    // Both corners are mapped and then re-sorted, so swapped input corners still give a
    // well-ordered device rectangle.
    const POINT a = dc.toDevice(left, top);
    const POINT b = dc.toDevice(right, bottom);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN handle, int mode)
{
    auto context = dcOrFail(dc);
    if (!context)
        return ERROR;
    auto& clip = context->state().clip;
    // A null region is allowed only with RGN_COPY, and it removes the clip. Any other mode with a
    // null region is an error.
    if (!handle) {
        if (mode != RGN_COPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        clip.reset();
    } else {
        auto region = objectOrFail<Region>(handle, ObjectKind::Region);
        if (!region)
            return ERROR;
        // Clip regions are in device units, not moved by the origins.
        Region current = currentClip(*context);
        // Combining starts from the effective clip, so RGN_AND with no clip set intersects with
        // the whole surface. The context stores the combined value, not the caller's region.
        switch (mode) {
        case RGN_COPY: current = *region; break;
        case RGN_AND: current.intersect(*region); break;
        case RGN_OR: current.unite(*region); break;
        case RGN_XOR: current.exclusiveOr(*region); break;
        case RGN_DIFF: current.subtract(*region); break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
        }
        clip = current;
    }
    // Every path that changes the clip calls clipChanged before reporting the result.
    context->clipChanged();
    return clipResult(*context);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    auto context = dcOrFail(dc);
    if (!context)
        return ERROR;
    Region current = currentClip(*context);
    // The rectangle arrives in logical units and is converted to device units first, unlike
    // regions in ExtSelectClipRgn, which are used as given.
    current.intersect(logicalToDevice(*context, left, top, right, bottom));
    context->state().clip = current;
    context->clipChanged();
    return clipResult(*context);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    auto context = dcOrFail(dc);
    if (!context)
        return ERROR;
    Region current = currentClip(*context);
    // This uses the same logical-to-device conversion as IntersectClipRect, and then cuts the
    // rectangle out of the effective clip.
    current.subtract(logicalToDevice(*context, left, top, right, bottom));
    context->state().clip = current;
    context->clipChanged();
    return clipResult(*context);
}

int GetClipBox(HDC dc, LPRECT rect)
{
    auto context = dcOrFail(dc);
    if (!context || !rect)
        return ERROR;
    // The result comes from surfaceClip, not the stored clip. Its bounds are shifted from surface
    // to device coordinates by the target origin, then mapped to logical units.
    Region visible = context->surfaceClip();
    const RECT b = visible.bounds();
    const POINT o = context->target().origin;
    const POINT a = context->toLogical(b.left - o.x, b.top - o.y);
    const POINT c = context->toLogical(b.right - o.x, b.bottom - o.y);
    *rect = {a.x, a.y, c.x, c.y};
    return visible.complexity();
}

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    auto context = dcOrFail(dc);
    if (!context)
        return ERROR;
    // Without a clip nothing moves, but the call still succeeds with SIMPLEREGION.
    if (context->state().clip) {
        context->state().clip->offset(dx, dy);
        context->clipChanged();
    }
    return clipResult(*context);
}

int GetClipRgn(HDC dc, HRGN handle)
{
    auto context = dcOrFail(dc);
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    // Returns -1 for a bad handle, 0 when there is no clip (the region is untouched), and 1 after
    // copying the clip.
    if (!context || !region)
        return -1;
    if (!context->state().clip)
        return 0;
    *region = *context->state().clip;
    return 1;
}

BOOL PtVisible(HDC dc, int x, int y)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    // The logical point is converted to surface coordinates and tested against the surface clip.
    const POINT p = context->toSurface(x, y);
    return context->surfaceClip().contains(p.x, p.y);
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    auto context = dcOrFail(dc);
    if (!context || !rect)
        return FALSE;
    // The whole rectangle is converted to surface coordinates before the overlap test.
    RECT r = context->toSurface(*rect);
    return context->surfaceClip().intersects(r);
}

// ---------------------------------------------------------------- state

namespace {

// Shared body for the origin functions. It validates the context, then lets change write the
// current value to the out pointer before modifying it, so previous always reports the value from
// before the call.
template <class F>
BOOL withOrigin(HDC dc, LPPOINT previous, F change)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    change(*context, previous);
    return TRUE;
}

} // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return withOrigin(dc, previous, [&](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().windowOrg;
        c.state().windowOrg = {x, y};
    });
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT origin)
{
    return withOrigin(dc, origin, [](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().windowOrg;
    });
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    return withOrigin(dc, previous, [&](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().windowOrg;
        // Offsets are relative: an origin of (5,5) moved by (2,-1) becomes (7,4).
        c.state().windowOrg.x += dx;
        c.state().windowOrg.y += dy;
    });
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return withOrigin(dc, previous, [&](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().viewportOrg;
        c.state().viewportOrg = {x, y};
    });
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin)
{
    return withOrigin(dc, origin, [](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().viewportOrg;
    });
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    return withOrigin(dc, previous, [&](DeviceContext& c, LPPOINT p) {
        if (p)
            *p = c.state().viewportOrg;
        c.state().viewportOrg.x += dx;
        c.state().viewportOrg.y += dy;
    });
}

int SetMapMode(HDC dc, int mode)
{
    if (!dcOrFail(dc))
        return 0;
    if (mode != MM_TEXT) {
        // FIXME: scaled mapping modes are not needed by the program and not drawn.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // No other mode can ever be set, so the previous mode is always MM_TEXT.
    return MM_TEXT;
}

int GetMapMode(HDC dc)
{
    return dcOrFail(dc) ? MM_TEXT : 0;
}

BOOL SetBrushOrgEx(HDC dc, int, int, LPPOINT previous)
{
    // Solid brushes look the same at any origin.
    if (!dcOrFail(dc))
        return FALSE;
    // The new origin is discarded and the previous one is always reported as (0,0).
    if (previous)
        *previous = {0, 0};
    return TRUE;
}

int SetStretchBltMode(HDC dc, int mode)
{
    // Stretching always takes the nearest pixel.
    if (!dcOrFail(dc) || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    // The mode is only range-checked and is not stored, so the previous mode is always reported as
    // COLORONCOLOR.
    return COLORONCOLOR;
}

COLORREF GetNearestColor(HDC dc, COLORREF color)
{
    auto context = dcOrFail(dc);
    if (!context)
        return CLR_INVALID;
    // The colour goes through the context's devicePixel and back through colorFromPixel, so the
    // answer is whatever the context can store.
    return colorFromPixel(context->devicePixel(color & 0xFFFFFF));
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count)
{
    auto context = dcOrFail(dc);
    // A null array with a count of zero or less succeeds and changes nothing.
    if (!context || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = context->toLogical(points[i].x, points[i].y);
    return TRUE;
}

BOOL LPtoDP(HDC dc, LPPOINT points, int count)
{
    auto context = dcOrFail(dc);
    if (!context || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = context->toDevice(points[i].x, points[i].y);
    return TRUE;
}

// The setter stores the value unvalidated and returns the old one; the getter returns the field.
// Both return failValue for a bad context.
#define LUMO_DC_SETTER(name, type, field, failValue)    \
    type name(HDC dc, type value)                        \
    {                                                    \
        auto context = dcOrFail(dc);                     \
        if (!context)                                    \
            return failValue;                            \
        const type previous = context->state().field;    \
        context->state().field = value;                  \
        return previous;                                 \
    }
#define LUMO_DC_GETTER(name, type, field, failValue) \
    type name(HDC dc)                                 \
    {                                                 \
        auto context = dcOrFail(dc);                  \
        return context ? context->state().field : failValue; \
    }

// Colours set here keep their high byte, unlike pen and brush colours, which are masked.
LUMO_DC_SETTER(SetTextColor, COLORREF, textColor, CLR_INVALID)
LUMO_DC_GETTER(GetTextColor, COLORREF, textColor, CLR_INVALID)
LUMO_DC_SETTER(SetBkColor, COLORREF, bkColor, CLR_INVALID)
LUMO_DC_GETTER(GetBkColor, COLORREF, bkColor, CLR_INVALID)
LUMO_DC_SETTER(SetDCBrushColor, COLORREF, dcBrushColor, CLR_INVALID)
LUMO_DC_SETTER(SetDCPenColor, COLORREF, dcPenColor, CLR_INVALID)
LUMO_DC_GETTER(GetBkMode, int, bkMode, 0)
LUMO_DC_GETTER(GetROP2, int, rop2, 0)
LUMO_DC_SETTER(SetTextAlign, UINT, textAlign, GDI_ERROR)
LUMO_DC_GETTER(GetTextAlign, UINT, textAlign, GDI_ERROR)

int SetBkMode(HDC dc, int mode)
{
    auto context = dcOrFail(dc);
    if (!context)
        return 0;
    // Only TRANSPARENT and OPAQUE are accepted; the previous mode is returned.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = context->state().bkMode;
    context->state().bkMode = mode;
    return previous;
}

int SetROP2(HDC dc, int mode)
{
    auto context = dcOrFail(dc);
    if (!context)
        return 0;
    // Modes outside R2_BLACK..R2_WHITE are refused; the previous mode is returned.
    if (mode < R2_BLACK || mode > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = context->state().rop2;
    context->state().rop2 = mode;
    return previous;
}

int GetDeviceCaps(HDC dc, int index)
{
    auto context = dcOrFail(dc);
    if (!context)
        return 0;
    const bool mono = context->isMonochrome();
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Memory contexts report their surface size, and all others report the screen metrics.
    case HORZRES: return context->isMemory() ? context->surface().width() : SystemMetrics::metric(SM_CXSCREEN);
    case VERTRES: return context->isMemory() ? context->surface().height() : SystemMetrics::metric(SM_CYSCREEN);
    // Millimetres at 96 pixels per inch: pixels*25.4/96 = pixels*254/960. For example, 1920 pixels
    // gives 508.
    case HORZSIZE: return SystemMetrics::metric(SM_CXSCREEN) * 254 / 960;
    case VERTSIZE: return SystemMetrics::metric(SM_CYSCREEN) * 254 / 960;
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    // -1 is the value that indicates more than 256 colours.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
    }
}

BOOL GdiFlush()
{
    // This file batches no drawing, so flushing has nothing to do.
    return TRUE;
}

// ---------------------------------------------------------------- rectangles

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    // Coordinates are stored as given, without normalisation.
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dest, const RECT* source)
{
    if (!dest || !source)
        return FALSE;
    *dest = *source;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect)
{
    // A null pointer counts as empty, as does zero or negative width or height.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // Rectangles exclude their right and bottom edges, so {0,0,10,10} and {10,0,20,10} do not
    // overlap. dest is cleared and the call returns FALSE.
    if (IsRectEmpty(a) || IsRectEmpty(b) || a->left >= b->right || b->left >= a->right || a->top >= b->bottom
        || b->top >= a->bottom) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = {std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
             std::min(a->bottom, b->bottom)};
    return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    // Empty inputs are skipped, so {0,0,0,0} united with {5,5,8,8} gives {5,5,8,8} and not
    // {0,0,8,8}.
    if (IsRectEmpty(a)) {
        if (IsRectEmpty(b)) {
            SetRectEmpty(dest);
            return FALSE;
        }
        *dest = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *dest = *a;
        return TRUE;
    }
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT i;
    // For example, a {0,0,10,10} minus b {0,0,4,10} gives {4,0,10,10}, while b {3,3,6,6} leaves a
    // unchanged. If b covers all of a, left becomes right, the result is empty and the call
    // returns FALSE.
    if (IntersectRect(&i, a, b)) {
        // Only a cut that spans a whole side shrinks the rectangle.
        if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        } else if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        }
    }
    *dest = r;
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT p)
{
    // Right and bottom edges are excluded, so (10,5) is not in {0,0,10,10}.
    return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

int MulDiv(int number, int numerator, int denominator)
{
    // A zero denominator returns -1.
    if (denominator == 0)
        return -1;
    // The 64-bit product avoids overflow: MulDiv(100000, 100000, 1000000) has a product of 1e10
    // but returns 10000.
    const long long product = static_cast<long long>(number) * numerator;
    // Rounds half away from zero, as the original does.
    long long q = (std::llabs(product) + std::llabs(static_cast<long long>(denominator)) / 2)
                  / std::llabs(static_cast<long long>(denominator));
    if ((product < 0) != (denominator < 0))
        q = -q;
    // A quotient outside the int range returns -1, the same value as a zero denominator.
    if (q > 0x7FFFFFFF || q < -0x7FFFFFFFLL - 1)
        return -1;
    return static_cast<int>(q);
}
