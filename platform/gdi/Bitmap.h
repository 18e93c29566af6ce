// A bitmap: a surface with a colour depth. Monochrome bitmaps keep their
// pixels as black or white in the same 32-bit layout; the depth decides how
// colours convert on the way in and out (see Raster).
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"

#include <memory>

namespace lumo::gdi {

class Bitmap : public GdiObject {
public:
    Bitmap(int width, int height, int bitsPerPixel)
        : GdiObject(ObjectKind::Bitmap),
          m_surface(std::make_shared<Surface>(width, height, bitsPerPixel == 1 ? 0xFF000000u : 0xFF000000u)),
          m_bitsPerPixel(bitsPerPixel == 1 ? 1 : 32)
    {
    }
    Bitmap(Surface&& surface, int bitsPerPixel)
        : GdiObject(ObjectKind::Bitmap), m_surface(std::make_shared<Surface>(std::move(surface))),
          m_bitsPerPixel(bitsPerPixel == 1 ? 1 : 32)
    {
    }

    int width() const { return m_surface->width(); }
    int height() const { return m_surface->height(); }
    int bitsPerPixel() const { return m_bitsPerPixel; }
    bool isMonochrome() const { return m_bitsPerPixel == 1; }
    Surface& surface() { return *m_surface; }
    const Surface& surface() const { return *m_surface; }
    const std::shared_ptr<Surface>& sharedSurface() const { return m_surface; }

    // A bitmap is selected into at most one memory DC at a time.
    HDC selectedInto() const { return m_selectedInto; }
    void setSelectedInto(HDC dc) { m_selectedInto = dc; }

private:
    std::shared_ptr<Surface> m_surface;
    int m_bitsPerPixel;
    HDC m_selectedInto = nullptr;
};

} // namespace lumo::gdi
