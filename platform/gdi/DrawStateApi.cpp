// DrawStateA: images and text in the normal, disabled (embossed) and mono looks.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/ApiSupport.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/StylePainter.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace lumo::gdi;

namespace {

// Looks the handle up with the icon kind; a null result makes DrawStateA return FALSE without
// setting an error code of its own.
std::shared_ptr<Icon> iconOrFail(HICON icon)
{
    return objectOrFail<Icon>(icon, ObjectKind::Icon);
}

} // namespace

// Draws an icon, bitmap, string or callback output at (x, y), taking natural sizes for a zero cx
// or cy. Without DSS_DISABLED or DSS_MONO it draws straight onto the DC. Otherwise it renders into
// a white offscreen canvas, extracts the dark pixels as a shape, and then embosses or inks that
// shape.
BOOL DrawStateA(HDC dc, HBRUSH foreground, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x, int y, int cx,
                int cy, UINT flags)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    // The low four bits pick the content type and the remaining bits carry the state, so one value
    // holds both, e.g. DST_ICON together with DSS_DISABLED.
    const UINT type = flags & 0x000F;
    const UINT state = flags & 0xFFF0;

    // Natural sizes when none is given.
    std::shared_ptr<Icon> icon;
    std::shared_ptr<Bitmap> bitmap;
    std::string text;
    if (type == DST_ICON) {
        // For icons and bitmaps, data holds the handle; a zero cx or a zero cy independently takes
        // that image's own width or height.
        icon = iconOrFail(reinterpret_cast<HICON>(data));
        if (!icon)
            return FALSE;
        if (!cx)
            cx = icon->width();
        if (!cy)
            cy = icon->height();
    } else if (type == DST_BITMAP) {
        // Unlike the icon path, a missing bitmap sets ERROR_INVALID_HANDLE here.
        bitmap = GdiHandleTable::instance().get<Bitmap>(reinterpret_cast<HBITMAP>(data), ObjectKind::Bitmap);
        if (!bitmap) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (!cx)
            cx = bitmap->width();
        if (!cy)
            cy = bitmap->height();
    } else if (type == DST_TEXT || type == DST_PREFIXTEXT) {
        const char* s = reinterpret_cast<const char*>(data);
        if (!s)
            return FALSE;
        // A nonzero wData is the character count, so the string need not be terminated; zero means
        // the length runs up to the terminator.
        text.assign(s, wData ? wData : std::strlen(s));
        // Text is measured with the DC's current font only when a dimension is missing; a given cx
        // is kept even if the text is wider.
        if (!cx || !cy) {
            SIZE size{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
            if (!cx)
                cx = size.cx;
            if (!cy)
                cy = size.cy;
        }
    } else if (type != DST_COMPLEX || !callback) {
        // Any other type, and DST_COMPLEX without a callback, is rejected.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // DST_TEXT draws ampersands literally; DST_PREFIXTEXT underlines the prefixed character, or
    // only hides the markers when DSS_HIDEPREFIX is set.
    const UINT textFormat = type == DST_TEXT ? DT_NOPREFIX : ((state & DSS_HIDEPREFIX) ? DT_HIDEPREFIX : 0);

    // FIXME: DSS_UNION (the dithered selection look) draws as normal.
    if (!(state & (DSS_DISABLED | DSS_MONO))) {
        switch (type) {
        case DST_ICON: Icon::drawPixels(*context, icon->pixelsAt(cx, cy), x, y, DI_NORMAL); break;
        case DST_BITMAP: {
            Raster raster(context->surface(), context->surfaceClip());
            const POINT p = context->toSurface(x, y);
            // Only the area inside both cx by cy and the bitmap's own size is copied, so a larger
            // cx never reads past the bitmap.
            raster.blendImage(p.x, p.y, bitmap->surface(),
                              {0, 0, std::min(cx, bitmap->width()), std::min(cy, bitmap->height())}, false);
            break;
        }
        case DST_TEXT:
        case DST_PREFIXTEXT: {
            RECT r{x, y, x + cx, y + cy};
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, textFormat);
            break;
        }
        default: {
            // The callback draws relative to (x, y): the viewport origin is moved there and put
            // back by restoring the saved DC state.
            const int saved = SaveDC(dc);
            OffsetViewportOrgEx(dc, x, y, nullptr);
            callback(dc, data, wData, cx, cy);
            RestoreDC(dc, saved);
        }
        }
        return TRUE;
    }

    // Disabled and mono looks work on the shape: the image drawn over white,
    // whatever stays dark is the shape.
    HDC memory = CreateCompatibleDC(dc);
    // The canvas is a top-down 32-bit DIB (negative height) of at least 1 by 1 pixel, so a zero
    // size still creates a section.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = std::max(cx, 1);
    bi.bmiHeader.biHeight = -std::max(cy, 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HBITMAP canvas = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, canvas);
    const RECT all{0, 0, cx, cy};
    // White background: anything the content leaves white or light drops out of the shape.
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    auto memoryDc = DeviceContext::fromHandle(memory);
    switch (type) {
    case DST_ICON: Icon::drawPixels(*memoryDc, icon->pixelsAt(cx, cy), 0, 0, DI_NORMAL); break;
    case DST_BITMAP:
        Raster(memoryDc->surface(), memoryDc->surfaceClip())
            .blendImage(0, 0, bitmap->surface(), {0, 0, std::min(cx, bitmap->width()), std::min(cy, bitmap->height())},
                        false);
        break;
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        // The memory DC gets the target DC's font and a transparent background, so only the glyphs
        // darken the canvas.
        SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
        SetBkMode(memory, TRANSPARENT);
        RECT r = all;
        DrawTextA(memory, text.c_str(), static_cast<int>(text.size()), &r, textFormat);
        break;
    }
    // The canvas already starts at the origin, so the callback needs no viewport shift here.
    default: callback(memory, data, wData, cx, cy); break;
    }
    Surface shape(cx, cy, 0);
    const Surface& drawn = memoryDc->surface();
    for (int yy = 0; yy < cy; ++yy)
        for (int xx = 0; xx < cx; ++xx) {
            const std::uint32_t p = drawn.pixel(xx, yy);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Integer luma with weights of 30, 59 and 11 percent; pixels below 128 join the shape.
            // Pure red gives 255 * 30 / 100 = 76 and joins, while mid grey 128 gives exactly 128
            // and stays out.
            if ((r * 30 + g * 59 + b * 11) / 100 < 128)
                shape.setPixel(xx, yy, 0xFF000000u);
        }
    // The context wrapper is released before its DC and bitmap are destroyed; the shape has
    // already been built from its pixels.
    memoryDc.reset();
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);

    if (state & DSS_DISABLED) {
        // The disabled look hands the shape to the current style painter; the foreground brush is
        // not used.
        StylePainter::current().drawEmbossedShape(*context, x, y, shape);
        return TRUE;
    }
    // Mono ink is the window text colour unless the foreground handle resolves to a brush; an
    // unknown handle falls back to that colour without failing.
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    if (foreground)
        if (auto brush = GdiHandleTable::instance().get<Brush>(foreground, ObjectKind::Brush))
            ink = brush->color();
    const std::uint32_t pixel = pixelFromColor(ink);
    // Every shape pixel is repainted in the ink colour, and the rest stay zero.
    for (int yy = 0; yy < cy; ++yy)
        for (int xx = 0; xx < cx; ++xx)
            if (shape.pixel(xx, yy))
                shape.setPixel(xx, yy, pixel);
    const POINT p = context->toSurface(x, y);
    Raster(context->surface(), context->surfaceClip()).blendImage(p.x, p.y, shape, all, true);
    return TRUE;
}

