// The rules of DrawTextA: mnemonic prefixes, tabs, line ends, word breaks,
// alignment, the calculated rectangle and what is clipped.
#pragma once

#include "platform/gdi/FontEngine.h"

#include <string>
#include <vector>

namespace lumo::gdi {

class DeviceContext;

class TextLayout {
public:
    struct Line {
        std::u32string text; // prefixes resolved, tabs kept
        int width = 0;
        int prefix = -1;     // index of the underlined character, or -1
    };

    TextLayout(const FontFace& face, UINT format);

    // Breaks the text into lines for the given width.
    void layout(std::u32string_view text, int width);
    const std::vector<Line>& lines() const { return m_lines; }
    int lineHeight() const { return m_lineHeight; }
    int textHeight() const { return m_lineHeight * static_cast<int>(m_lines.size()); }
    int maxWidth() const;

    // Width of text that starts `startX` pixels after the line start (tabs
    // stop at multiples of the tab width from the line start).
    int measure(std::u32string_view text, int startX = 0) const;
    int tabWidth() const { return m_tabWidth; }

    // The whole of DrawTextA, measuring or drawing through the context.
    static int draw(DeviceContext& dc, std::u32string_view text, RECT& rect, UINT format);

    // Shortens a line that is wider than `width` by the ellipsis flags.
    void applyEllipsis(Line& line, int width) const;

private:
    int advance(char32_t c, int x) const;
    void addParagraph(std::u32string_view para, int prefix, int width);
    void appendLine(std::u32string text, int prefix);

    const FontFace& m_face;
    UINT m_format;
    int m_lineHeight;
    int m_tabWidth;
    std::vector<Line> m_lines;
};

} // namespace lumo::gdi
