// A pen: the colour, style and width that lines and outlines are drawn with.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"

namespace lumo::gdi {

class Pen : public GdiObject {
public:
    Pen(int style, int width, COLORREF color)
        : GdiObject(ObjectKind::Pen), m_style(style), m_width(width < 1 ? 1 : width), m_color(color)
    {
    }
    int style() const { return m_style; }
    int width() const { return m_width; }
    COLORREF color() const { return m_color; }
    bool isNull() const { return m_style == PS_NULL; }
    LOGPEN logPen() const { return {static_cast<UINT>(m_style), {m_width, 0}, m_color}; }

private:
    int m_style;
    int m_width;
    COLORREF m_color;
};

} // namespace lumo::gdi
