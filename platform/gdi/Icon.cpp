/*
 * Holds an icon or cursor as straight-alpha pixels and produces other forms from them:
 * area-filtered copies at other sizes, pixels built from a colour bitmap and a mask, and drawing
 * into a device context. pixelsAt serves the stored pixels directly at the natural size and keeps
 * each other size in a map under a mutex, so repeated draws at one size scale only once.
 * drawPixels maps the position through the context and blends through a raster clipped to the
 * context's surface clip.
 */
#include "platform/gdi/Icon.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace lumo::gdi {

Icon::Icon(Surface&& pixels, bool isIcon, POINT hotSpot)
    : GdiObject(ObjectKind::Icon), m_pixels(std::move(pixels)), m_isIcon(isIcon), m_hotSpot(hotSpot)
{
}

std::shared_ptr<Icon> Icon::copy() const
{
    // The copy starts with an empty scaled cache and refills it on demand.
    return std::make_shared<Icon>(m_pixels.clone(), m_isIcon, m_hotSpot);
}

bool Icon::isShapePixel(std::uint32_t p)
{
    if ((p >> 24) < 128)
        return false;
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // Integer luminance with weights 30, 59 and 11. Mid grey 0x80 on every channel gives 128,
    // which is not below 128, so it is not shape; 0x7F gives 127, so it is.
    return (r * 30 + g * 59 + b * 11) / 100 < 128;
}

Surface Icon::scale(const Surface& source, int width, int height)
{
    Surface out(width, height, 0);
    if (source.isEmpty() || width <= 0 || height <= 0)
        return out;
    // Area average over premultiplied colour, so transparent pixels do not
    // darken the edges.
    for (int y = 0; y < height; ++y) {
        // Each output pixel covers the source span [sx0, sx1) x [sy0, sy1). Scaling 32 to 16, that
        // is two source pixels in each direction.
        const double sy0 = double(y) * source.height() / height;
        const double sy1 = double(y + 1) * source.height() / height;
        for (int x = 0; x < width; ++x) {
            const double sx0 = double(x) * source.width() / width;
            const double sx1 = double(x + 1) * source.width() / width;
            double a = 0, r = 0, g = 0, b = 0, total = 0;
            for (int yy = int(sy0); yy < std::min<double>(sy1, source.height()); ++yy) {
                const double wy = std::min<double>(yy + 1, sy1) - std::max<double>(yy, sy0);
                for (int xx = int(sx0); xx < std::min<double>(sx1, source.width()); ++xx) {
                    const double wx = std::min<double>(xx + 1, sx1) - std::max<double>(xx, sx0);
                    // The weight is the area where the source pixel overlaps the span, so pixels
                    // only partly inside a span count partly.
                    const double w = wx * wy;
                    const std::uint32_t p = source.pixel(xx, yy);
                    const double pa = (p >> 24) / 255.0;
                    a += pa * w;
                    r += ((p >> 16) & 0xFF) * pa * w;
                    g += ((p >> 8) & 0xFF) * pa * w;
                    b += (p & 0xFF) * pa * w;
                    total += w;
                }
            }
            // A span with no alpha stays transparent black, which also avoids a division by zero.
            if (total <= 0 || a <= 0)
                continue;
            // Colour divides the premultiplied sums by the summed alpha, while alpha divides by
            // the covered area. For a 2 x 2 span with one opaque red pixel and three fully
            // transparent ones, a = 1 and total = 4, so alpha is 64 and red stays 255. A plain
            // average would give red of about 64.
            const auto ch = [&](double v) { return static_cast<std::uint32_t>(std::clamp(v / a + 0.5, 0.0, 255.0)); };
            const auto alpha = static_cast<std::uint32_t>(std::clamp(a / total * 255.0 + 0.5, 0.0, 255.0));
            out.setPixel(x, y, (alpha << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b));
        }
    }
    return out;
}

const Surface& Icon::pixelsAt(int width, int height) const
{
    // A zero or negative size, or the natural size, needs neither scaling nor the lock.
    if (width <= 0 || height <= 0 || (width == m_pixels.width() && height == m_pixels.height()))
        return m_pixels;
    std::lock_guard lock(m_mutex);
    auto key = std::make_pair(width, height);
    auto it = m_scaled.find(key);
    // std::map does not move its elements on insert, and nothing here erases from m_scaled, so the
    // returned reference stays valid while the icon lives.
    if (it == m_scaled.end())
        it = m_scaled.emplace(key, scale(m_pixels, width, height)).first;
    return it->second;
}

// Whether a colour bitmap carries its own transparency: some alpha that is
// neither all opaque nor all zero (zero is what plain DIB sections hold).
namespace {

bool hasAlpha(const Surface& s)
{
    bool anyOpaque = false, anyClear = false;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            // A plain DIB section with every alpha at 0 gives false, so the mask decides. A bitmap
            // that mixes 0 and 255 gives true.
            const std::uint32_t a = s.pixel(x, y) >> 24;
            if (a != 0 && a != 255)
                return true;
            (a ? anyOpaque : anyClear) = true;
        }
    return anyOpaque && anyClear;
}

} // namespace

Surface Icon::fromColorAndMask(const Surface& color, const Surface* mask)
{
    Surface out(color.width(), color.height(), 0);
    const bool alpha = hasAlpha(color);
    for (int y = 0; y < color.height(); ++y)
        for (int x = 0; x < color.width(); ++x) {
            const std::uint32_t p = color.pixel(x, y);
            // Without alpha of its own, a mask pixel with any non-black colour makes the pixel
            // transparent. Pixels beyond the mask's edge stay opaque.
            std::uint32_t a = 0xFF;
            if (alpha)
                a = p >> 24;
            else if (mask && y < mask->height() && x < mask->width())
                a = (mask->pixel(x, y) & 0xFFFFFF) ? 0 : 0xFF;
            out.setPixel(x, y, (a << 24) | (p & 0xFFFFFF));
        }
    return out;
}

void Icon::drawPixels(DeviceContext& dc, const Surface& pixels, int x, int y, UINT flags)
{
    Raster raster(dc.surface(), dc.surfaceClip());
    const POINT p = dc.toSurface(x, y);
    const RECT all{0, 0, pixels.width(), pixels.height()};
    // DI_NORMAL holds both the DI_IMAGE and DI_MASK bits; only when both are set do the pixels
    // blend by their alpha.
    if ((flags & DI_NORMAL) == DI_NORMAL) {
        raster.blendImage(p.x, p.y, pixels, all, true);
        return;
    }
    // Otherwise a layer is built. DI_IMAGE makes every pixel opaque in its own colour. DI_MASK
    // alone paints black where alpha is at least 128 and leaves the rest transparent. With neither
    // bit set, the layer stays empty.
    Surface layer(pixels.width(), pixels.height(), 0);
    for (int yy = 0; yy < pixels.height(); ++yy)
        for (int xx = 0; xx < pixels.width(); ++xx) {
            const std::uint32_t s = pixels.pixel(xx, yy);
            if (flags & DI_IMAGE)
                layer.setPixel(xx, yy, s | 0xFF000000u);
            else if ((s >> 24) >= 128)
                layer.setPixel(xx, yy, 0xFF000000u); // the mask: black where the icon is
        }
    raster.blendImage(p.x, p.y, layer, all, true);
}

} // namespace lumo::gdi
