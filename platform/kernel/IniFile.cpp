/*
 * Parses INI text into a vector of lines with a parallel vector of each line's ending, and answers
 * every query by scanning those lines again, so there is no index to keep in step after an edit.
 * findSection gives the span from a header to the next header, and findKey searches inside that
 * span. value, setValue and both removals go through these two, so they act on the first matching
 * section and the first matching key in it. Each edit inserts into or erases from lines_ and
 * endings_ together, so index i in both is always the same line. text joins the lines back,
 * putting the byte-order mark first when one was read.
 */
#include "platform/kernel/IniFile.h"

#include "platform/kernel/AtomicFile.h"

#include <strings.h>

namespace lumo {

namespace {

// Space, tab and carriage return count as blank, so "  Port = 80 \r" trims to "Port = 80"; an
// all-blank line gives an empty string.
std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const std::string& b)
{
    // The size check returns early for names of different lengths; strcasecmp then compares the
    // rest ignoring letter case.
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<std::string> sectionOf(const std::string& line)
{
    const std::string t = trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    // Anything after the first ']' is ignored: "[ Net ] ; note" names "Net". With no ']' the rest
    // of the line is the name, so "[Net" also names "Net", and "[]" names the empty string.
    const auto close = t.find(']');
    return trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

bool isComment(const std::string& t)
{
    return !t.empty() && (t.front() == ';' || t.front() == '#');
}

// The key of a "key=value" line, or nothing.
std::optional<std::string> keyOf(const std::string& line)
{
    const std::string t = trim(line);
    // Comment lines, section headers and lines without '=' are not keys. For "a=b=c" the key is
    // "a".
    if (t.empty() || isComment(t) || t.front() == '[')
        return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return trim(t.substr(0, eq));
}

} // namespace

IniFile IniFile::load(const std::string& path)
{
    std::string text;
    if (!AtomicFile::read(path, text))
        return IniFile {};
    return parse(text);
}

IniFile IniFile::parse(const std::string& text)
{
    IniFile file;
    // Editors that save UTF-8 with a byte-order mark put it before the first
    // section's name; it is kept for the next save.
    static constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
    std::size_t start = 0;
    // A text shorter than three bytes compares unequal here, so it is read as having no mark.
    if (text.compare(0, 3, ByteOrderMark) == 0) {
        file.byteOrderMark_ = true;
        start = 3;
    }
    // One CRLF anywhere in the text makes CRLF the ending for new lines.
    if (text.find("\r\n") != std::string::npos)
        file.newline_ = "\r\n";
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // A '\r' is stripped only before a '\n'; on a last line with no newline it stays in the
        // line, where trim still treats it as blank.
        std::string ending = end < text.size() ? "\n" : "";
        if (!ending.empty() && !line.empty() && line.back() == '\r') {
            line.pop_back();
            ending = "\r\n";
        }
        file.lines_.push_back(std::move(line));
        file.endings_.push_back(std::move(ending));
        // A text ending in '\n' yields no empty last line: for "a\n", start becomes 2, which is
        // the size, and the loop stops.
        start = end + 1;
    }
    return file;
}

std::optional<IniFile::Range> IniFile::findSection(const std::string& section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionOf(lines_[i]);
        if (!name || !sameName(*name, section))
            continue;
        // The section runs to the next header or to the end of the file, so comments and blank
        // lines before the next header belong to it.
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionOf(lines_[end]))
            ++end;
        return Range {i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Range& range, const std::string& key) const
{
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = keyOf(lines_[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::value(const std::string& section, const std::string& key) const
{
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const auto line = findKey(*range, key);
    if (!line)
        return std::nullopt;
    const std::string& text = lines_[*line];
    // findKey only matches lines that contain '=', so find cannot fail here. Everything after the
    // first '=' is the value, so "a=b=c" gives "b=c".
    std::string v = trim(text.substr(text.find('=') + 1));
    // A value wrapped in a pair of matching quotes reads without them.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& line : lines_)
        if (auto name = sectionOf(line))
            names.push_back(*name);
    return names;
}

std::vector<std::string> IniFile::keyNames(const std::string& section) const
{
    std::vector<std::string> names;
    if (const auto range = findSection(section))
        for (std::size_t i = range->header + 1; i < range->end; ++i)
            if (auto name = keyOf(lines_[i]))
                names.push_back(*name);
    return names;
}

void IniFile::setValue(const std::string& section, const std::string& key, const std::string& value)
{
    const auto range = findSection(section);
    if (!range) {
        // A missing section is appended at the end of the file. The resize gives the two new lines
        // empty endings, which text() writes as newline_.
        lines_.push_back("[" + section + "]");
        lines_.push_back(key + "=" + value);
        endings_.resize(lines_.size());
        return;
    }
    if (const auto line = findKey(*range, key)) {
        // The key keeps its stored spelling and case, but the spaces around '=' are lost: "  Port
        // = 80" becomes "Port=8080". The value is written without quotes.
        lines_[*line] = *keyOf(lines_[*line]) + "=" + value;
        return;
    }
    // New keys go after the section's last non-blank line.
    std::size_t at = range->end;
    // With header 0, "a=1" at 1, a blank line at 2 and the next header at 3, at steps back from 3
    // to 2 and stops, so the new key lands before the blank line.
    while (at > range->header + 1 && trim(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
    endings_.insert(endings_.begin() + static_cast<std::ptrdiff_t>(at), std::string {});
}

void IniFile::removeKey(const std::string& section, const std::string& key)
{
    if (const auto range = findSection(section))
        if (const auto line = findKey(*range, key)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
            endings_.erase(endings_.begin() + static_cast<std::ptrdiff_t>(*line));
        }
}

void IniFile::removeSection(const std::string& section)
{
    if (const auto range = findSection(section)) {
        // end is one past the last line, so the header, its keys and the comments and blank lines
        // that follow it are all erased, up to the next header.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
        endings_.erase(endings_.begin() + static_cast<std::ptrdiff_t>(range->header),
                       endings_.begin() + static_cast<std::ptrdiff_t>(range->end));
    }
}

std::string IniFile::text() const
{
    std::string out = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        out += endings_[i].empty() ? newline_ : endings_[i];
    }
    return out;
}

bool IniFile::save(const std::string& path) const
{
    // The result of AtomicFile::write is returned as it is.
    return AtomicFile::write(path, text());
}

} // namespace lumo
