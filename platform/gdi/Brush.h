// A brush: solid, hollow, hatched, or a pattern bitmap. Hatched and
// monochrome pattern brushes take their other colours from the context at
// drawing time, so they are turned into pixels by the context (see
// DeviceContext::brushTile).
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Surface.h"

#include <memory>

namespace lumo::gdi {

class Brush : public GdiObject {
public:
    Brush(UINT style, COLORREF color, int hatch = 0)
        : GdiObject(ObjectKind::Brush), m_style(style), m_color(color), m_hatch(hatch)
    {
    }
    Brush(Surface&& pattern, bool monochrome)
        : GdiObject(ObjectKind::Brush), m_style(BS_PATTERN), m_color(0),
          m_pattern(std::make_shared<Surface>(std::move(pattern))), m_monochrome(monochrome)
    {
    }
    UINT style() const { return m_style; }
    COLORREF color() const { return m_color; }
    int hatch() const { return m_hatch; }
    bool isNull() const { return m_style == BS_NULL; }
    bool isSolid() const { return m_style == BS_SOLID; }
    const Surface* pattern() const { return m_pattern.get(); }
    bool monochromePattern() const { return m_monochrome; }
    LOGBRUSH logBrush() const { return {m_style, m_color, static_cast<ULONG_PTR>(m_hatch)}; }
    // Only the system colour brushes change colour, when the colours do.
    void setColor(COLORREF color) { m_color = color; }

private:
    UINT m_style;
    COLORREF m_color;
    int m_hatch = 0;
    std::shared_ptr<const Surface> m_pattern;
    bool m_monochrome = false;
};

} // namespace lumo::gdi
