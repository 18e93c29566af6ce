// An icon or cursor: straight-alpha colour pixels and a hot spot. Icons
// made from a colour bitmap and a monochrome mask turn the mask into alpha.
// Drawing at another size scales once and keeps the result.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"

#include <map>
#include <memory>
#include <mutex>

namespace lumo::gdi {

class DeviceContext;

class Icon : public GdiObject {
public:
    Icon(Surface&& pixels, bool isIcon, POINT hotSpot);

    int width() const { return m_pixels.width(); }
    int height() const { return m_pixels.height(); }
    bool isIcon() const { return m_isIcon; }
    POINT hotSpot() const { return m_hotSpot; }
    const Surface& pixels() const { return m_pixels; }
    // The pixels at a size, scaled with an area filter; the natural size
    // when width or height is 0.
    const Surface& pixelsAt(int width, int height) const;
    std::shared_ptr<Icon> copy() const;

    // Pixels that count as the shape of the disabled look: opaque enough and
    // dark enough to stay black on a monochrome device.
    static bool isShapePixel(std::uint32_t argb);

    static Surface scale(const Surface& source, int width, int height);
    // Straight-alpha pixels from a colour bitmap and an optional monochrome
    // mask (white: transparent). A colour bitmap with alpha of its own keeps it.
    static Surface fromColorAndMask(const Surface& color, const Surface* mask);
    // Draws pixels as DrawIconEx does: DI_NORMAL blends, DI_IMAGE copies the
    // colours, DI_MASK blackens where the image is opaque.
    static void drawPixels(DeviceContext& dc, const Surface& pixels, int x, int y, UINT flags);

private:
    Surface m_pixels;
    bool m_isIcon;
    POINT m_hotSpot;
    mutable std::mutex m_mutex;
    mutable std::map<std::pair<int, int>, Surface> m_scaled;
};

} // namespace lumo::gdi
