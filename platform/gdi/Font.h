// A font object: the LOGFONT it was made from and the face it resolves to.
#pragma once

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiObject.h"

#include <memory>

namespace lumo::gdi {

class Font : public GdiObject {
public:
    explicit Font(const LOGFONTA& logFont) : GdiObject(ObjectKind::Font), m_logFont(logFont)
    {
        m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    const LOGFONTA& logFont() const { return m_logFont; }
    // Resolved on first use, so that creating fonts stays cheap.
    const FontFace& face() const
    {
        std::call_once(m_once, [this] { m_face = FontEngine::instance().face(m_logFont); });
        return *m_face;
    }

private:
    LOGFONTA m_logFont;
    mutable std::once_flag m_once;
    mutable std::shared_ptr<FontFace> m_face;
};

} // namespace lumo::gdi
