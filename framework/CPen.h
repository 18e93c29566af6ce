/*
 * Wraps a GDI pen: the constructor and CreatePen attach a new pen through CGdiObject's Attach, and
 * FromHandle returns a temporary wrapper.
 */
#pragma once

#include "framework/CGdiObject.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN pen) { return temporary<CPen>(pen); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};
