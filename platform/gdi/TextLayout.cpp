/*
 * Lays text out and draws it by DrawTextA's rules. The constructor takes the line height and tab
 * width from the font metrics and format flags. layout() resolves mnemonic markers, then either
 * flattens the text to one line or splits it at line ends into paragraphs, which addParagraph
 * word-wraps into Line entries. draw() builds a layout from the context's font and either reports
 * the needed rectangle or clips to the rectangle, shortens lines with applyEllipsis, draws the
 * runs between tabs and underlines the prefix character. Layout and drawing both measure through
 * advance(), so tab stops and widths agree; m_face is a reference, so the face must outlive the
 * layout.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/DeviceContext.h"

#include <algorithm>

namespace lumo::gdi {

namespace {

bool isBreakSpace(char32_t c)
{
    // Only blanks and tabs are break points, so a line can end only after a run of them.
    return c == U' ' || c == U'\t';
}

// Removes mnemonic markers: "&&" stands for '&', "&x" underlines x. The
// first marked character is the one underlined.
std::u32string resolvePrefixes(std::u32string_view in, int& prefix)
{
    std::u32string out;
    prefix = -1;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != U'&') {
            out.push_back(in[i]);
            continue;
        }
        if (i + 1 >= in.size())
            break; // a trailing marker shows nothing
        if (in[i + 1] == U'&') {
            out.push_back(U'&');
            ++i;
            continue;
        }
        // Only the first marker sets the underline; a later "&x" still drops the '&' and keeps x.
        if (prefix < 0)
            prefix = static_cast<int>(out.size());
    }
    return out;
}

} // namespace

TextLayout::TextLayout(const FontFace& face, UINT format) : m_face(face), m_format(format)
{
    const FontMetrics& m = face.metrics();
    // With DT_EXTERNALLEADING the font's external leading is added to every line, not only between
    // lines.
    m_lineHeight = m.height() + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    int tabChars = 8;
    // Bits 8 to 15 of the format give the tab size in characters, for example 4 with an average
    // width of 7 gives a tab width of 28; zero there keeps the default of 8.
    if ((format & DT_TABSTOP) && ((format >> 8) & 0xFF))
        tabChars = static_cast<int>((format >> 8) & 0xFF);
    // Both lower limits keep the tab width at least 1, so advance() never divides by zero.
    m_tabWidth = std::max(1, tabChars * std::max(1, m.aveCharWidth));
}

int TextLayout::advance(char32_t c, int x) const
{
    if (c == U'\t' && (m_format & DT_EXPANDTABS))
        return (x / m_tabWidth + 1) * m_tabWidth - x;
    if (c == U'\r' || c == U'\n')
        return 0;
    return m_face.advance(c);
}

int TextLayout::measure(std::u32string_view text, int startX) const
{
    int x = startX;
    // Passing the running x makes each tab land on a stop counted from the line start, not from
    // startX.
    for (char32_t c : text)
        x += advance(c, x);
    return x - startX;
}

int TextLayout::maxWidth() const
{
    int w = 0;
    for (const Line& l : m_lines)
        w = std::max(w, l.width);
    return w;
}

void TextLayout::appendLine(std::u32string text, int prefix)
{
    Line line;
    line.width = measure(text);
    // A prefix beyond the text, as happens when text was cut, is dropped rather than kept out of
    // range.
    line.prefix = prefix >= 0 && prefix < static_cast<int>(text.size()) ? prefix : -1;
    line.text = std::move(text);
    m_lines.push_back(std::move(line));
}

void TextLayout::addParagraph(std::u32string_view para, int prefix, int width)
{
    // Without word breaking, or in single-line mode, the paragraph becomes one line even if it is
    // wider than `width`.
    if (!(m_format & DT_WORDBREAK) || (m_format & DT_SINGLELINE)) {
        appendLine(std::u32string(para), prefix);
        return;
    }
    std::size_t start = 0;
    do {
        // Take whole words while they fit; the spaces at a break vanish.
        std::size_t end = start;
        std::size_t lastFit = start;
        int x = 0;
        while (end < para.size()) {
            // Each chunk is the blanks before a word plus the word, measured at the current x so
            // tabs among the blanks expand correctly.
            std::size_t wordEnd = end;
            while (wordEnd < para.size() && isBreakSpace(para[wordEnd]))
                ++wordEnd;
            while (wordEnd < para.size() && !isBreakSpace(para[wordEnd]))
                ++wordEnd;
            const int w = measure(para.substr(end, wordEnd - end), x);
            // With width 40 and 10-pixel characters, "aa bb" takes "aa" (20), then " bb" would
            // reach 50, so the line ends as "aa" and "bb" starts the next.
            if (x + w > width && lastFit > start)
                break;
            if (x + w > width && lastFit == start) {
                // A word longer than the line: an edit control breaks it
                // between characters; otherwise it runs past the edge.
                if (m_format & DT_EDITCONTROL) {
                    std::size_t k = end;
                    int xx = x;
                    // The k == start test always takes the first character, so every line advances
                    // at least one character and the loop cannot stall.
                    while (k < wordEnd && (k == start || xx + advance(para[k], xx) <= width))
                        xx += advance(para[k++], xx);
                    lastFit = k;
                    x = xx;
                    break;
                }
            }
            x += w;
            end = wordEnd;
            lastFit = wordEnd;
            // A too-long word that is not broken ends the line at once, so it stands alone on its
            // line.
            if (x > width)
                break;
        }
        std::size_t lineEnd = lastFit;
        std::size_t trimmed = lineEnd;
        while (trimmed > start && isBreakSpace(para[trimmed - 1]))
            --trimmed;
        // The prefix is moved to the line's own index; a prefix on a trimmed blank is lost.
        const int linePrefix = prefix >= static_cast<int>(start) && prefix < static_cast<int>(trimmed)
                                   ? prefix - static_cast<int>(start)
                                   : -1;
        // An empty paragraph still appends one empty line, so blank lines count in the text
        // height.
        appendLine(std::u32string(para.substr(start, trimmed - start)), linePrefix);
        start = lineEnd;
        while (start < para.size() && isBreakSpace(para[start]))
            ++start;
    } while (start < para.size());
}

void TextLayout::layout(std::u32string_view input, int width)
{
    m_lines.clear();
    int prefix = -1;
    std::u32string text;
    // With DT_NOPREFIX every '&' stays as text and no character is underlined.
    if (m_format & DT_NOPREFIX)
        text = std::u32string(input);
    else
        text = resolvePrefixes(input, prefix);

    if (m_format & DT_SINGLELINE) {
        std::u32string flat;
        int flatPrefix = -1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The underline index is remapped while CR and LF are removed, so it still points at
            // the same character.
            if (static_cast<int>(i) == prefix)
                flatPrefix = static_cast<int>(flat.size());
            if (text[i] != U'\r' && text[i] != U'\n')
                flat.push_back(text[i]);
        }
        appendLine(std::move(flat), flatPrefix);
        return;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < text.size() && text[end] != U'\r' && text[end] != U'\n')
            ++end;
        const int paraPrefix = prefix >= static_cast<int>(start) && prefix < static_cast<int>(end)
                                   ? prefix - static_cast<int>(start)
                                   : -1;
        // The prefix is passed relative to the paragraph, or -1 when it falls in another
        // paragraph.
        addParagraph(std::u32string_view(text).substr(start, end - start), paraPrefix, width);
        if (end >= text.size())
            break;
        // CR LF, LF and CR each end one line; a line end at the very end
        // starts no further line.
        std::size_t next = end + 1;
        if (text[end] == U'\r' && next < text.size() && text[next] == U'\n')
            ++next;
        // Thus "a\r\nb\n" gives the lines "a" and "b", while "a\n\nb" gives "a", an empty line and
        // "b".
        if (next >= text.size())
            break;
        start = next;
    }
}

void TextLayout::applyEllipsis(Line& line, int width) const
{
    const UINT kinds = m_format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    if (!kinds || line.width <= width)
        return;
    const std::u32string dots = U"...";
    std::u32string head = line.text;
    std::u32string tail;
    if (kinds & DT_PATH_ELLIPSIS) {
        // Keep the last part of a path whole; take away from the middle.
        const std::size_t slash = head.find_last_of(U"/\\");
        // The last separator and everything after it form the tail; a separator at index 0 is not
        // split off, so "/name" is shortened like plain text.
        if (slash != std::u32string::npos && slash > 0) {
            tail = head.substr(slash);
            head.resize(slash);
        }
    }
    // One character goes per pass; if the head empties, the result is the dots and tail even when
    // they are still too wide.
    while (!head.empty() && measure(head + dots + tail) > width) {
        head.pop_back();
        if ((kinds & DT_WORD_ELLIPSIS) && !(kinds & DT_PATH_ELLIPSIS)) {
            // Whole words only, when there is an earlier word to fall back on.
            const std::size_t space = head.find_last_of(U' ');
            // When the cut text is still too wide, the head falls back to just after its last
            // space, so only whole words remain.
            if (space != std::u32string::npos && measure(head + dots) > width)
                head.resize(space + 1);
        }
    }
    while (!head.empty() && head.back() == U' ')
        head.pop_back();
    line.text = head + dots + tail;
    // An underline that fell in the removed part, or in the tail, is dropped, since the index no
    // longer points at that character.
    if (line.prefix >= static_cast<int>(head.size()))
        line.prefix = -1;
    line.width = measure(line.text);
}

int TextLayout::draw(DeviceContext& dc, std::u32string_view text, RECT& rect, UINT format)
{
    // FIXME: DT_MODIFYSTRING does not write the shortened text back.
    const FontFace& face = dc.font().face();
    TextLayout layout(face, format);
    const int width = rect.right - rect.left;
    layout.layout(text, width);
    // Layout always yields one line, even for empty text; clearing it gives empty text zero
    // height.
    if (text.empty())
        layout.m_lines.clear();
    const int height = layout.textHeight();

    if (format & DT_CALCRECT) {
        // Measuring empty text collapses the rectangle to its top-left corner and returns 0.
        if (text.empty()) {
            rect.right = rect.left;
            rect.bottom = rect.top;
            return 0;
        }
        rect.right = rect.left + layout.maxWidth();
        rect.bottom = rect.top + height;
        return height;
    }

    int y = rect.top;
    // Vertical centring and bottom alignment apply only to single-line text; otherwise lines start
    // at rect.top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top + ((rect.bottom - rect.top) - height) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - height;
    }

    auto& state = dc.state();
    // The previous clip is copied first so it can be restored after drawing whether or not one
    // existed.
    const std::optional<Region> savedClip = state.clip;
    if (!(format & DT_NOCLIP)) {
        // The rectangle is in logical coordinates, but the clip region is kept in device
        // coordinates.
        const POINT a = dc.toDevice(rect.left, rect.top);
        const POINT b = dc.toDevice(rect.right, rect.bottom);
        Region clip(RECT{a.x, a.y, b.x, b.y});
        if (state.clip)
            clip.intersect(*state.clip);
        state.clip = clip;
        dc.clipChanged();
    }

    const FontMetrics& m = face.metrics();
    const bool hidePrefix = format & DT_HIDEPREFIX;
    const bool prefixOnly = format & DT_PREFIXONLY;
    int lineTop = y;
    for (std::size_t i = 0; i < layout.m_lines.size(); ++i, lineTop += layout.lineHeight()) {
        Line line = layout.m_lines[i];
        // Lines are shortened on a copy, so the stored layout keeps the full text.
        layout.applyEllipsis(line, width);
        // An edit control shows no partly visible last line.
        if ((format & DT_EDITCONTROL) && i > 0 && lineTop + layout.lineHeight() > rect.bottom)
            break;
        int x = rect.left;
        // Alignment uses the width after shortening, so each line is placed by its own width.
        if (format & DT_CENTER)
            x = rect.left + (width - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        if (!prefixOnly) {
            // Runs between tabs are drawn at their tab stops.
            int pos = 0;
            std::size_t runStart = 0;
            // Running to k == size flushes the last run after the final tab; without DT_EXPANDTABS
            // tabs stay inside the run for drawString.
            for (std::size_t k = 0; k <= line.text.size(); ++k) {
                const bool tab = k < line.text.size() && line.text[k] == U'\t' && (format & DT_EXPANDTABS);
                if (k < line.text.size() && !tab)
                    continue;
                const std::u32string_view run = std::u32string_view(line.text).substr(runStart, k - runStart);
                if (!run.empty())
                    dc.drawString(x + pos, lineTop, run);
                // pos is relative to the line start, matching how tab stops were measured in
                // layout.
                pos += layout.measure(run, pos);
                if (tab)
                    pos += layout.advance(U'\t', pos);
                runStart = k + 1;
            }
        }
        // The underline is drawn even with DT_PREFIXONLY, which skips only the text.
        if (line.prefix >= 0 && !hidePrefix) {
            const std::u32string_view before = std::u32string_view(line.text).substr(0, line.prefix);
            const int ux = x + layout.measure(before);
            const int uw = layout.advance(line.text[line.prefix], ux - x);
            // The underline sits at least one pixel below the baseline, under the prefix
            // character's advance.
            const int uy = lineTop + m.ascent + std::max(1, m.underlineOffset);
            dc.fillRect({ux, uy, ux + uw, uy + 1}, state.textColor);
        }
    }

    if (!(format & DT_NOCLIP)) {
        state.clip = savedClip;
        dc.clipChanged();
    }
    // This returns the text's bottom relative to rect.top: with a 100-pixel rectangle, 20-pixel
    // text and DT_VCENTER, y is top + 40 and 60 is returned.
    if (format & (DT_VCENTER | DT_BOTTOM))
        return (y - rect.top) + height;
    return height;
}

} // namespace lumo::gdi
