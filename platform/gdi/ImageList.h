// An image list: equally sized images with transparency, drawn by index.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"

#include <vector>

namespace lumo::gdi {

class ImageList : public GdiObject {
public:
    ImageList(int width, int height, UINT flags)
        : GdiObject(ObjectKind::ImageList), m_width(width), m_height(height), m_flags(flags)
    {
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool masked() const { return m_flags & ILC_MASK; }
    int count() const { return static_cast<int>(m_images.size()); }
    const Surface& image(int index) const { return m_images[index]; }
    COLORREF bkColor() const { return m_bkColor; }
    void setBkColor(COLORREF c) { m_bkColor = c; }

    // Cuts a strip of pixels into images; returns the index of the first.
    int addStrip(const Surface& strip);
    int replace(int index, Surface&& image);
    bool remove(int index);

private:
    int m_width;
    int m_height;
    UINT m_flags;
    COLORREF m_bkColor = CLR_NONE;
    std::vector<Surface> m_images;
};

} // namespace lumo::gdi
