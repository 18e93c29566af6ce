// Pixel operations on a surface inside a clip region: fills, lines, blits
// with ternary raster operations, glyph and alpha blending. All coordinates
// here are surface pixels; device contexts map to them first.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

#include <cstdint>

namespace lumo::gdi {

class Raster {
public:
    Raster(Surface& surface, const Region& clip) : m_surface(surface), m_clip(clip) {}

    // The truth table byte of a ternary operation code such as 0xE20746.
    static std::uint8_t ropIndex(std::uint32_t rop) { return static_cast<std::uint8_t>(rop >> 16); }
    // Evaluates the ternary operation bitwise on pattern, source, destination.
    static std::uint32_t evaluateRop3(std::uint8_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d);
    // Evaluates a binary (pen) mix mode, R2_BLACK .. R2_WHITE.
    static std::uint32_t evaluateRop2(int rop2, std::uint32_t pen, std::uint32_t d);
    static bool ropUsesSource(std::uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }

    // What a brush paints: one pixel, or a tile repeated from an origin in
    // surface coordinates. Tile pixels with zero alpha leave the destination.
    struct Paint {
        std::uint32_t solid = 0;
        const Surface* tile = nullptr;
        POINT origin{0, 0};
        std::uint32_t at(int x, int y) const
        {
            if (!tile)
                return solid;
            const int w = tile->width(), h = tile->height();
            return tile->pixel(((x - origin.x) % w + w) % w, ((y - origin.y) % h + h) % h);
        }
    };

    void fill(const RECT& r, std::uint32_t pixel);
    void fillRop2(const RECT& r, std::uint32_t pixel, int rop2);
    void fillRop2(const RECT& r, const Paint& paint, int rop2);
    void patBlt(const RECT& r, const Paint& pattern, std::uint8_t rop);
    // `source` holds the source pixels already converted to this surface's
    // depth; its (0, 0) lands on dest's top-left corner.
    void blit(const RECT& dest, const Surface& source, const Paint& pattern, std::uint8_t rop);
    void setPixel(int x, int y, std::uint32_t pixel, int rop2);
    // A one-pixel line that leaves out its last point, as pens draw.
    void line(int x0, int y0, int x1, int y1, std::uint32_t pixel, int rop2, int width,
              std::uint32_t dashPattern = 0xFFFFFFFFu);
    // Straight-alpha source over the destination.
    void blendImage(int x, int y, const Surface& image, const RECT& from, bool useAlpha,
                    std::uint32_t constantAlpha = 255);
    // Premultiplied-alpha source over the destination, scaled by a constant alpha.
    void blendPremultiplied(int x, int y, const Surface& image, std::uint32_t constantAlpha);
    // Coverage mask (0..255) in a colour.
    void blendCoverage(int x, int y, const std::uint8_t* coverage, int width, int height,
                       std::uint32_t pixel, bool hardEdges);

    const Region& clip() const { return m_clip; }

private:
    Surface& m_surface;
    const Region& m_clip;
};

} // namespace lumo::gdi
