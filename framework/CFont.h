#pragma once

#include "framework/CGdiObject.h"

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT font) { return temporary<CFont>(font); }
    BOOL CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }
    // Height in tenths of a point at the screen's resolution.
    BOOL CreatePointFont(int tenthsOfPoint, LPCSTR face);
    int GetLogFont(LOGFONTA* font) const { return GetObject(sizeof(LOGFONTA), font); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
