// Drawing operations and text.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/ApiSupport.h"
#include "platform/gdi/StylePainter.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/gdi/TextLayout.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstring>

using namespace lumo::gdi;

namespace {

// A brush handle, or a system colour index plus one as window classes use.
std::shared_ptr<Brush> brushOrFail(HBRUSH handle)
{
    // Values 1 through COLOR_COUNT_ are taken as a system colour index plus one and replaced by
    // that system brush; e.g. a value of 6 selects the brush for index 5. Any other value is
    // looked up as a real brush handle.
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value >= 1 && value <= COLOR_COUNT_)
        handle = SystemMetrics::brush(static_cast<int>(value - 1));
    return objectOrFail<Brush>(handle, ObjectKind::Brush);
}

// A negative length means a NUL-terminated string; null text counts as empty whatever the length.
std::size_t textLength(LPCSTR text, int length)
{
    if (!text)
        return 0;
    return length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
}

} // namespace

// Only moves the current position, in logical coordinates; the old position is stored first when
// previous is non-null.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    if (previous)
        *previous = context->state().position;
    context->state().position = {x, y};
    return TRUE;
}

// Draws from the current position, then moves it to the end point, so successive calls join up.
BOOL LineTo(HDC dc, int x, int y)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    const POINT from = context->state().position;
    context->drawLine(from.x, from.y, x, y);
    context->state().position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position)
{
    auto context = dcOrFail(dc);
    if (!context || !position)
        return FALSE;
    *position = context->state().position;
    return TRUE;
}

// Draws count - 1 separate segments with the pen; unlike LineTo it neither reads nor updates the
// current position.
BOOL Polyline(HDC dc, const POINT* points, int count)
{
    auto context = dcOrFail(dc);
    if (!context || !points || count < 2)
        return FALSE;
    for (int i = 1; i < count; ++i)
        context->drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    return TRUE;
}

// Two points are accepted; the context then only strokes the edge.
BOOL Polygon(HDC dc, const POINT* points, int count)
{
    auto context = dcOrFail(dc);
    if (!context || !points || count < 2)
        return FALSE;
    context->polygon(points, count);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    context->rectangle({left, top, right, bottom});
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    context->ellipse({left, top, right, bottom});
    return TRUE;
}

// Writes straight to the surface, ignoring rop2; a point outside the effective clip returns
// CLR_INVALID. Returns the colour actually stored, which on a monochrome context is black or white
// rather than the colour asked for.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    auto context = dcOrFail(dc);
    if (!context)
        return CLR_INVALID;
    const POINT p = context->toSurface(x, y);
    if (!context->surfaceClip().contains(p.x, p.y))
        return CLR_INVALID;
    const std::uint32_t pixel = context->devicePixel(color);
    context->surface().setPixel(p.x, p.y, pixel);
    return colorFromPixel(pixel);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color)
{
    return SetPixel(dc, x, y, color) != CLR_INVALID;
}

// A point outside the effective clip, not just outside the surface, returns CLR_INVALID.
COLORREF GetPixel(HDC dc, int x, int y)
{
    auto context = dcOrFail(dc);
    if (!context)
        return CLR_INVALID;
    const POINT p = context->toSurface(x, y);
    if (!context->surfaceClip().contains(p.x, p.y))
        return CLR_INVALID;
    return colorFromPixel(context->surface().pixel(p.x, p.y));
}

// Rejects raster operations that need a source, since there is none here. The rectangle is built
// from position and size, so a negative size gives a reversed rectangle that patBlt normalizes.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    if (Raster::ropUsesSource(Raster::ropIndex(rop))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    context->patBlt({x, y, x + width, y + height}, Raster::ropIndex(rop));
    return TRUE;
}

// Operations that ignore the source go to PatBlt before the source handle is checked, so a bad or
// null source is accepted for them.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    const std::uint8_t code = Raster::ropIndex(rop);
    if (!Raster::ropUsesSource(code))
        return PatBlt(dest, x, y, width, height, rop);
    auto to = dcOrFail(dest);
    auto from = dcOrFail(source);
    if (!to || !from)
        return FALSE;
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The source is first read into a separate surface, so a blit within one context reads the
    // pixels as they were before the blit.
    const Surface pixels = to->sourcePixels(*from, sx, sy, width, height);
    to->blit({x, y, x + width, y + height}, pixels, code);
    return TRUE;
}

// Equal sizes go to BitBlt unchanged. Otherwise each destination pixel takes the source pixel at
// xx * sw / width; e.g. stretching 4 columns to 8 maps destination columns 0 to 7 to source
// columns 0, 0, 1, 1, 2, 2, 3, 3.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop)
{
    if (width == sw && height == sh)
        return BitBlt(dest, x, y, width, height, source, sx, sy, rop);
    const std::uint8_t code = Raster::ropIndex(rop);
    if (!Raster::ropUsesSource(code))
        return PatBlt(dest, x, y, width, height, rop);
    auto to = dcOrFail(dest);
    auto from = dcOrFail(source);
    if (!to || !from)
        return FALSE;
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Nearest pixel, as the default stretch mode keeps colours exact.
    const Surface original = to->sourcePixels(*from, sx, sy, sw, sh);
    Surface scaled(width, height);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx)
            scaled.setPixel(xx, yy, original.pixel(xx * sw / width, yy * sh / height));
    to->blit({x, y, x + width, y + height}, scaled, code);
    return TRUE;
}

namespace {

// Source pixels of a blit scaled to the destination size, nearest pixel.
bool scaledSource(DeviceContext& to, DeviceContext& from, int width, int height, int sx, int sy, int sw, int sh,
                  Surface& out)
{
    // Rejects zero or negative sizes on either side; equal sizes skip the scaling loop and return
    // the converted pixels as they are.
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    Surface original = to.sourcePixels(from, sx, sy, sw, sh);
    if (sw == width && sh == height) {
        out = std::move(original);
        return true;
    }
    out = Surface(width, height);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx)
            out.setPixel(xx, yy, original.pixel(xx * sw / width, yy * sh / height));
    return true;
}

} // namespace

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                    UINT transparentColor)
{
    auto to = dcOrFail(dest);
    auto from = dcOrFail(source);
    Surface pixels;
    if (!to || !from || !scaledSource(*to, *from, width, height, sx, sy, sw, sh, pixels))
        return FALSE;
    // The key is compared on colour bits only. Matching pixels become 0 and every other pixel gets
    // full alpha before blendImage composites them.
    const std::uint32_t key = pixelFromColor(transparentColor) & 0xFFFFFF;
    for (int yy = 0; yy < pixels.height(); ++yy)
        for (int xx = 0; xx < pixels.width(); ++xx) {
            const std::uint32_t p = pixels.pixel(xx, yy) & 0xFFFFFF;
            pixels.setPixel(xx, yy, p == key ? 0 : (p | 0xFF000000u));
        }
    const POINT p = to->toSurface(x, y);
    Raster(to->surface(), to->surfaceClip()).blendImage(p.x, p.y, pixels, {0, 0, width, height}, true);
    return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend)
{
    auto to = dcOrFail(dest);
    auto from = dcOrFail(source);
    if (!to || !from)
        return FALSE;
    // Only source-over is accepted, with no format flag other than per-pixel alpha.
    if (blend.BlendOp != AC_SRC_OVER || (blend.AlphaFormat & ~AC_SRC_ALPHA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Surface pixels;
    if (!scaledSource(*to, *from, width, height, sx, sy, sw, sh, pixels))
        return FALSE;
    // Without per-pixel alpha the source counts as opaque.
    if (!(blend.AlphaFormat & AC_SRC_ALPHA))
        for (int yy = 0; yy < pixels.height(); ++yy)
            for (int xx = 0; xx < pixels.width(); ++xx)
                pixels.setPixel(xx, yy, pixels.pixel(xx, yy) | 0xFF000000u);
    const POINT p = to->toSurface(x, y);
    // The constant alpha is applied on top of the per-pixel alpha, with the pixels passed as
    // premultiplied.
    Raster(to->surface(), to->surfaceClip()).blendPremultiplied(p.x, p.y, pixels, blend.SourceConstantAlpha);
    return TRUE;
}

// Fills with the given brush or system colour index, not the selected brush, in copy mode; returns
// 1 on success and 0 on failure.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    auto context = dcOrFail(dc);
    auto object = context ? brushOrFail(brush) : nullptr;
    if (!object || !rect)
        return 0;
    context->fillWithBrush(*rect, *object);
    return 1;
}

// Draws a one-pixel border in logical units with four brush fills; an empty or reversed rectangle
// draws nothing and returns 0. Each corner is covered by both a horizontal and a vertical strip.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    auto context = dcOrFail(dc);
    auto object = context ? brushOrFail(brush) : nullptr;
    if (!object || !rect)
        return 0;
    const RECT& r = *rect;
    if (r.right <= r.left || r.bottom <= r.top)
        return 0;
    context->fillWithBrush({r.left, r.top, r.right, r.top + 1}, *object);
    context->fillWithBrush({r.left, r.bottom - 1, r.right, r.bottom}, *object);
    context->fillWithBrush({r.left, r.top, r.left + 1, r.bottom}, *object);
    context->fillWithBrush({r.right - 1, r.top, r.right, r.bottom}, *object);
    return 1;
}

// Goes through patBlt with the DSTINVERT operation, which inverts the destination without using
// the selected brush.
BOOL InvertRect(HDC dc, const RECT* rect)
{
    auto context = dcOrFail(dc);
    if (!context || !rect)
        return FALSE;
    context->patBlt(*rect, Raster::ropIndex(DSTINVERT));
    return TRUE;
}

// Fills each rectangle of the region separately through fillWithBrush, which converts it from
// logical coordinates.
BOOL FillRgn(HDC dc, HRGN handle, HBRUSH brush)
{
    auto context = dcOrFail(dc);
    auto region = objectOrFail<Region>(handle, ObjectKind::Region);
    auto object = brushOrFail(brush);
    if (!context || !region || !object)
        return FALSE;
    // Region coordinates are logical here.
    for (const RECT& r : region->rects())
        context->fillWithBrush(r, *object);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    auto context = dcOrFail(dc);
    if (!context || !rect)
        return FALSE;
    // The focus rectangle, edges and frame controls are all drawn by the current StylePainter.
    StylePainter::current().drawFocusRect(*context, *rect);
    return TRUE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    auto context = dcOrFail(dc);
    if (!context || !rect)
        return FALSE;
    return StylePainter::current().drawEdge(*context, *rect, edge, flags) ? TRUE : FALSE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state)
{
    auto context = dcOrFail(dc);
    if (!context || !rect)
        return FALSE;
    return StylePainter::current().drawFrameControl(*context, *rect, type, state) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- text

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx)
{
    // Measures the text, using the sum of dx if given and the face width otherwise. It then
    // applies the current position and the alignment to find the top-left cell corner, sets an
    // optional temporary clip, draws, and restores the clip. With TA_UPDATECP the position moves
    // on by the width only for left alignment.
    auto context = dcOrFail(dc);
    if (!context)
        return FALSE;
    const std::u32string chars = lumo::gdi::decodeText(text ? text : "", text ? length : 0);
    const FontFace& face = context->font().face();
    const FontMetrics& m = face.metrics();
    auto& state = context->state();

    int width = 0;
    if (dx)
        for (std::size_t i = 0; i < chars.size(); ++i)
            width += dx[i];
    else
        width = face.textWidth(chars);

    const bool updateCp = state.textAlign & TA_UPDATECP;
    if (updateCp) {
        x = state.position.x;
        y = state.position.y;
    }
    // TA_CENTER includes the TA_RIGHT bit, so masking with it yields left, right or centre.
    switch (state.textAlign & TA_CENTER) {
    case TA_CENTER: x -= width / 2; break;
    case TA_RIGHT: x -= width; break;
    default: break;
    }
    // TA_BASELINE shares a bit with TA_BOTTOM, so the full mask is compared first; baseline
    // alignment moves y up by the ascent.
    if ((state.textAlign & TA_BASELINE) == TA_BASELINE)
        y -= m.ascent;
    else if (state.textAlign & TA_BOTTOM)
        y -= m.height();

    // Saved so that the ETO_CLIPPED rectangle narrows the clip for this call only.
    const std::optional<Region> savedClip = state.clip;
    if ((options & ETO_CLIPPED) && rect) {
        // The state clip is kept in device coordinates, so the rectangle is converted with
        // toDevice rather than toSurface.
        const POINT a = context->toDevice(rect->left, rect->top);
        const POINT b = context->toDevice(rect->right, rect->bottom);
        Region clip(RECT{a.x, a.y, b.x, b.y});
        if (state.clip)
            clip.intersect(*state.clip);
        state.clip = clip;
        context->clipChanged();
    }
    const RECT* opaque = (options & ETO_OPAQUE) && rect ? rect : nullptr;
    // With per-character advances each character is drawn as its own string at its dx position.
    // The opaque rectangle is filled once here and not passed to drawString, which would refill it
    // for every character.
    if (dx) {
        if (opaque)
            context->fillRect(*opaque, state.bkColor);
        int pen = x;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            context->drawString(pen, y, std::u32string_view(&chars[i], 1));
            pen += dx[i];
        }
    } else {
        context->drawString(x, y, chars, opaque);
    }
    if ((options & ETO_CLIPPED) && rect) {
        state.clip = savedClip;
        context->clipChanged();
    }
    if (updateCp && (state.textAlign & TA_CENTER) == TA_LEFT)
        state.position.x += width;
    return TRUE;
}

// A negative length is rejected here rather than taken to mean NUL-terminated text.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    if (length < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

// A negative length means NUL-terminated text; layout and format flags are left to
// TextLayout::draw, whose result is returned.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format)
{
    auto context = dcOrFail(dc);
    if (!context || !rect) {
        if (context)
            SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u32string chars = lumo::gdi::decodeText(text ? text : "", textLength(text, length));
    return TextLayout::draw(*context, chars, *rect, format);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    auto context = dcOrFail(dc);
    // Null text is allowed only with length 0; the height reported is the font's full height
    // whatever the text.
    if (!context || !size || length < 0 || (!text && length > 0)) {
        if (context)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FontFace& face = context->font().face();
    size->cx = face.textWidth(lumo::gdi::decodeText(text ? text : "", static_cast<std::size_t>(length)));
    size->cy = face.metrics().height();
    return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    // Same as the 32-bit variant.
    return GetTextExtentPoint32A(dc, text, length, size);
}

BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int length, int maxExtent, INT* fit, INT* partial, LPSIZE size)
{
    auto context = dcOrFail(dc);
    if (!context || !size || length < 0 || (!text && length > 0)) {
        if (context)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Positions count characters, which are bytes unless the text is UTF-8.
    const FontFace& face = context->font().face();
    const std::u32string chars = lumo::gdi::decodeText(text ? text : "", static_cast<std::size_t>(length));
    // partial receives the running width after each character, and fit counts characters up to the
    // last position within maxExtent; e.g. advances 5, 5, 5 with maxExtent 12 give partial 5, 10,
    // 15 and fit 2.
    int x = 0, fitting = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        x += face.advance(chars[i]);
        if (partial)
            partial[i] = x;
        if (x <= maxExtent)
            fitting = static_cast<int>(i) + 1;
    }
    if (fit)
        *fit = fitting;
    size->cx = x;
    size->cy = face.metrics().height();
    return TRUE;
}

BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths)
{
    auto context = dcOrFail(dc);
    // Only single-byte codes up to 0xFF are accepted; each code is decoded as one byte to find the
    // character whose advance is reported.
    if (!context || !widths || first > last || last > 0xFF) {
        if (context)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FontFace& face = context->font().face();
    for (UINT c = first; c <= last; ++c) {
        const char byte = static_cast<char>(c);
        const std::u32string one = lumo::gdi::decodeText(&byte, 1);
        widths[c - first] = face.advance(one[0]);
    }
    return TRUE;
}

// Fills the structure from the face metrics and the LOGFONT after zeroing it; fields with no
// source in the face get fixed values.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm)
{
    auto context = dcOrFail(dc);
    if (!context || !tm)
        return FALSE;
    const Font& font = context->font();
    const FontMetrics& m = font.face().metrics();
    *tm = {};
    tm->tmHeight = m.height();
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = font.logFont().lfItalic ? 1 : 0;
    tm->tmUnderlined = font.logFont().lfUnderline ? 1 : 0;
    tm->tmStruckOut = font.logFont().lfStrikeOut ? 1 : 0;
    // Scalable outline font; bit 0 set means a variable pitch.
    const bool fixed = (font.logFont().lfPitchAndFamily & 3) == FIXED_PITCH;
    // The LOGFONT's low pitch bits choose fixed or variable, and its family bits in the high
    // nibble are copied.
    tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 0x06 | (font.logFont().lfPitchAndFamily & 0xF0));
    tm->tmCharSet = font.logFont().lfCharSet;
    return TRUE;
}

// Falls back to the face's family name when the LOGFONT names none. With a null buffer it returns
// the length plus one for the NUL. Otherwise it copies at most size - 1 characters, terminates the
// string and returns the copied count plus one; e.g. a 5-character name into size 4 copies 3 and
// returns 4.
int GetTextFaceA(HDC dc, int size, LPSTR name)
{
    auto context = dcOrFail(dc);
    if (!context)
        return 0;
    const Font& font = context->font();
    std::string face = font.logFont().lfFaceName;
    if (face.empty())
        face = font.face().familyName();
    if (!name)
        return static_cast<int>(face.size()) + 1;
    if (size <= 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(face.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(name, face.data(), n);
    name[n] = '\0';
    return static_cast<int>(n) + 1;
}
