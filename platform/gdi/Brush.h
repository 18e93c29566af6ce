// A brush: solid colour or hollow. Hatched and pattern brushes are not used.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"

namespace lumo::gdi {

class Brush : public GdiObject {
public:
    Brush(UINT style, COLORREF color) : GdiObject(ObjectKind::Brush), m_style(style), m_color(color) {}
    UINT style() const { return m_style; }
    COLORREF color() const { return m_color; }
    bool isNull() const { return m_style == BS_NULL; }
    LOGBRUSH logBrush() const { return {m_style, m_color, 0}; }
    // Only the system colour brushes change colour, when the colours do.
    void setColor(COLORREF color) { m_color = color; }

private:
    UINT m_style;
    COLORREF m_color;
};

} // namespace lumo::gdi
