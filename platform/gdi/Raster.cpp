/*
 * Draws pixel by pixel into a surface, restricted to a clip made of rectangles: each area
 * operation intersects its area with every clip rectangle in turn and touches only pixels inside.
 * It evaluates the ternary (pattern, source, destination) and binary raster-operation codes, with
 * shortcuts for common codes. On top of these it provides fills, pattern and bitmap blits, lines,
 * and blending of straight-alpha, premultiplied and coverage images. Every write stores opaque
 * alpha, and operations work on the low 24 colour bits.
 */
#include "platform/gdi/Raster.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdlib>

namespace lumo::gdi {

namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFFu;
constexpr std::uint32_t kOpaque = 0xFF000000u;

inline std::uint32_t blendChannel(std::uint32_t d, std::uint32_t s, std::uint32_t a)
{
    // Rounds to nearest: d 0, s 255 and a 128 give (32640 + 127) / 255 = 128.
    return (d * (255 - a) + s * a + 127) / 255;
}

inline std::uint32_t blendPixel(std::uint32_t d, std::uint32_t s, std::uint32_t a)
{
    const std::uint32_t r = blendChannel((d >> 16) & 0xFF, (s >> 16) & 0xFF, a);
    const std::uint32_t g = blendChannel((d >> 8) & 0xFF, (s >> 8) & 0xFF, a);
    const std::uint32_t b = blendChannel(d & 0xFF, s & 0xFF, a);
    return kOpaque | (r << 16) | (g << 8) | b;
}

} // namespace

std::uint32_t Raster::evaluateRop3(std::uint8_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    // Common codes are answered directly. Results may carry high bits (e.g. ~d), which callers
    // strip with kRgb.
    switch (rop) {
    case 0x00: return 0;
    case 0xFF: return kRgb;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x55: return ~d;
    case 0x33: return ~s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x5A: return p ^ d;
    case 0xB8: return ((d ^ p) & s) ^ p;
    case 0xE2: return ((d ^ p) & s) ^ d;
    default: break;
    }
    // Bit i of the code is the result for pattern, source, destination bits
    // (i >> 2, i >> 1, i) & 1.
    std::uint32_t r = 0;
    // For example, 0xC0 sets bits 6 and 7, giving p&s&~d | p&s&d = p&s.
    for (int i = 0; i < 8; ++i)
        if (rop & (1 << i))
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

std::uint32_t Raster::evaluateRop2(int rop2, std::uint32_t pen, std::uint32_t d)
{
    if (rop2 == R2_COPYPEN)
        return pen;
    // Out-of-range values are clamped, so code is 0..15. Bit i of code is the result for pen bit
    // (i >> 1) & 1 and destination bit i & 1. For example, R2_NOT gives code 5 with bits 0 and 2
    // set, which yields ~d.
    const int code = std::clamp(rop2, R2_BLACK, R2_WHITE) - 1;
    std::uint32_t r = 0;
    for (int i = 0; i < 4; ++i)
        if (code & (1 << i))
            r |= ((i & 2) ? pen : ~pen) & ((i & 1) ? d : ~d);
    return r;
}

void Raster::fill(const RECT& area, std::uint32_t pixel)
{
    for (const RECT& c : m_clip.rects()) {
        const RECT r = rectIntersection(area, c);
        if (rectIsEmpty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y)
            std::fill(m_surface.row(y) + r.left, m_surface.row(y) + r.right, pixel | kOpaque);
    }
}

void Raster::fillRop2(const RECT& area, std::uint32_t pixel, int rop2)
{
    if (rop2 == R2_COPYPEN) {
        fill(area, pixel);
        return;
    }
    for (const RECT& c : m_clip.rects()) {
        const RECT r = rectIntersection(area, c);
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* row = m_surface.row(y);
            for (int x = r.left; x < r.right; ++x)
                row[x] = kOpaque | (evaluateRop2(rop2, pixel, row[x]) & kRgb);
        }
    }
}

void Raster::fillRop2(const RECT& area, const Paint& paint, int rop2)
{
    if (!paint.tile) {
        fillRop2(area, paint.solid, rop2);
        return;
    }
    for (const RECT& c : m_clip.rects()) {
        const RECT r = rectIntersection(area, c);
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* row = m_surface.row(y);
            for (int x = r.left; x < r.right; ++x) {
                const std::uint32_t p = paint.at(x, y);
                // Tile pixels with alpha 0 leave the destination untouched, so a pattern's
                // transparent parts show through.
                if (p >> 24)
                    row[x] = kOpaque | (evaluateRop2(rop2, p, row[x]) & kRgb);
            }
        }
    }
}

void Raster::patBlt(const RECT& area, const Paint& pattern, std::uint8_t rop)
{
    // PATCOPY with a solid paint is a plain fill. Other cases evaluate the code per pixel with a
    // source of 0.
    if (rop == 0xF0 && !pattern.tile) {
        fill(area, pattern.solid);
        return;
    }
    for (const RECT& c : m_clip.rects()) {
        const RECT r = rectIntersection(area, c);
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* row = m_surface.row(y);
            for (int x = r.left; x < r.right; ++x)
                row[x] = kOpaque | (evaluateRop3(rop, pattern.at(x, y), 0, row[x]) & kRgb);
        }
    }
}

void Raster::blit(const RECT& dest, const Surface& source, const Paint& pattern, std::uint8_t rop)
{
    // The area is cut to the source's size, so the source rows and columns read stay inside the
    // source.
    const RECT area = rectIntersection(dest, {dest.left, dest.top, dest.left + source.width(),
                                              dest.top + source.height()});
    for (const RECT& c : m_clip.rects()) {
        const RECT r = rectIntersection(area, c);
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* row = m_surface.row(y);
            const std::uint32_t* src = source.row(y - dest.top);
            // SRCCOPY copies source pixels straight, ignoring the pattern and the destination.
            if (rop == 0xCC) {
                for (int x = r.left; x < r.right; ++x)
                    row[x] = src[x - dest.left] | kOpaque;
                continue;
            }
            for (int x = r.left; x < r.right; ++x)
                row[x] = kOpaque | (evaluateRop3(rop, pattern.at(x, y), src[x - dest.left], row[x]) & kRgb);
        }
    }
}

void Raster::setPixel(int x, int y, std::uint32_t pixel, int rop2)
{
    // Both the surface bounds and the clip are checked, since line also uses this per point.
    if (!m_surface.contains(x, y) || !m_clip.contains(x, y))
        return;
    std::uint32_t& d = m_surface.row(y)[x];
    d = kOpaque | (evaluateRop2(rop2, pixel, d) & kRgb);
}

void Raster::line(int x0, int y0, int x1, int y1, std::uint32_t pixel, int rop2, int width,
                  std::uint32_t dashPattern)
{
    // Axis-parallel one-pixel solid lines are the common case (frames, edges).
    if (width <= 1 && dashPattern == 0xFFFFFFFFu && rop2 == R2_COPYPEN && (x0 == x1 || y0 == y1)) {
        // The fast path draws half-open like the general path: the start point is drawn and the
        // end is not. For example, (5,8) to (5,2) fills rows 3 to 8.
        if (x0 == x1) {
            if (y1 > y0)
                fill({x0, y0, x0 + 1, y1}, pixel);
            else if (y1 < y0)
                fill({x0, y1 + 1, x0 + 1, y0 + 1}, pixel);
            return;
        }
        if (x1 > x0)
            fill({x0, y0, x1, y0 + 1}, pixel);
        else
            fill({x1 + 1, y0, x0 + 1, y0 + 1}, pixel);
        return;
    }
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int step = 0;
    // Wide points are filled as width×width squares around the point with plain copy, not rop2.
    // Width 4 gives half 1, covering x-1 to x+2.
    const int half = (width - 1) / 2;
    // Bresenham error stepping; the loop ends on reaching the end point, which is not drawn.
    while (!(x0 == x1 && y0 == y1)) {
        // The dash pattern repeats every 32 steps; bit n decides whether step n is drawn.
        if (dashPattern & (1u << (step++ & 31))) {
            if (width <= 1)
                setPixel(x0, y0, pixel, rop2);
            else
                fill({x0 - half, y0 - half, x0 - half + width, y0 - half + width}, pixel);
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Raster::blendImage(int x, int y, const Surface& image, const RECT& from, bool useAlpha,
                        std::uint32_t constantAlpha)
{
    const RECT area{x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
    for (const RECT& c : m_clip.rects()) {
        const RECT r = rectIntersection(area, c);
        for (int yy = r.top; yy < r.bottom; ++yy) {
            std::uint32_t* row = m_surface.row(yy);
            // from selects the part of the image that is drawn, and its top-left lands at (x, y).
            const std::uint32_t* src = image.row(from.top + yy - y) + from.left;
            for (int xx = r.left; xx < r.right; ++xx) {
                const std::uint32_t s = src[xx - x];
                std::uint32_t a = useAlpha ? (s >> 24) : 255;
                // Source alpha is scaled by constantAlpha: 128 and 128 give 128*128/255 = 64. A
                // full 255 copies the pixel, and 0 skips it.
                a = a * constantAlpha / 255;
                if (a == 255)
                    row[xx] = s | kOpaque;
                else if (a)
                    row[xx] = blendPixel(row[xx], s, a);
            }
        }
    }
}

void Raster::blendPremultiplied(int x, int y, const Surface& image, std::uint32_t constantAlpha)
{
    const RECT area{x, y, x + image.width(), y + image.height()};
    for (const RECT& c : m_clip.rects()) {
        const RECT r = rectIntersection(area, c);
        for (int yy = r.top; yy < r.bottom; ++yy) {
            std::uint32_t* row = m_surface.row(yy);
            const std::uint32_t* src = image.row(yy - y);
            for (int xx = r.left; xx < r.right; ++xx) {
                const std::uint32_t s = src[xx - x];
                const std::uint32_t d = row[xx];
                // Source colours are premultiplied, so each is only scaled by constantAlpha. It is
                // then added to the destination weighted by 255 - a, with the sum capped at 255.
                const std::uint32_t a = ((s >> 24) * constantAlpha + 127) / 255;
                auto channel = [&](int shift) {
                    const std::uint32_t sc = (((s >> shift) & 0xFF) * constantAlpha + 127) / 255;
                    const std::uint32_t dc = (((d >> shift) & 0xFF) * (255 - a) + 127) / 255;
                    return std::min<std::uint32_t>(255, sc + dc) << shift;
                };
                row[xx] = kOpaque | channel(16) | channel(8) | channel(0);
            }
        }
    }
}

void Raster::blendCoverage(int x, int y, const std::uint8_t* coverage, int width, int height,
                           std::uint32_t pixel, bool hardEdges)
{
    const RECT area{x, y, x + width, y + height};
    for (const RECT& c : m_clip.rects()) {
        const RECT r = rectIntersection(area, c);
        for (int yy = r.top; yy < r.bottom; ++yy) {
            std::uint32_t* row = m_surface.row(yy);
            // Coverage is row-major, with width bytes per row and one byte per pixel of the area.
            const std::uint8_t* cov = coverage + static_cast<std::ptrdiff_t>(yy - y) * width;
            for (int xx = r.left; xx < r.right; ++xx) {
                const std::uint32_t a = cov[xx - x];
                if (hardEdges) {
                    // Hard edges draw full colour where coverage is at least 128 and nothing
                    // elsewhere.
                    if (a >= 128)
                        row[xx] = pixel | kOpaque;
                } else if (a == 255) {
                    row[xx] = pixel | kOpaque;
                } else if (a) {
                    row[xx] = blendPixel(row[xx], pixel, a);
                }
            }
        }
    }
}

} // namespace lumo::gdi
