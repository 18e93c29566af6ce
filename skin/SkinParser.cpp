/*
 * Turns a block of skin text into a SkinFile, keeping going past damaged lines and listing each
 * skipped one as a warning. parse resets the parser's state, cuts the text into lines at '\n',
 * trims them and skips comments. The first other line must be the header; only then is the file
 * object created. Every later line goes to readLine, which either opens a section or stores one
 * key=value colour in the current section. section_ carries the current section from one readLine
 * call to the next, and warn uses lineNumber_ to say where each problem was.
 */
#include "skin/SkinParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace lumo::skin {

namespace {

constexpr std::string_view Magic = "LUMOSKIN";

// The unsigned char cast keeps bytes above 127 from reaching isspace as negative values. Trimming
// also drops the '\r' of CRLF line ends, and a line of only spaces becomes empty.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Called on trimmed lines, so an indented '#' or ';' line is a comment too, and an empty line is
// skipped like one.
bool isComment(std::string_view line)
{
    return line.empty() || line.front() == '#' || line.front() == ';';
}

// Returns the digit's value or -1, in either case: 'B' and 'b' both give 11, 'g' gives -1.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Only names of 1 to 64 letters, digits, '_', '-' or '.' are accepted; "[My Dialog]" fails because
// of the space.
bool isSectionName(std::string_view name)
{
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

} // namespace

// Only the exact form "#rrggbb" is read. "#abc", "1a2b3c" and "#1a2b3c " (8 characters) all give
// nothing. "#1A2b3c" gives bytes 26, 43 and 60, which go to RGB as red, green and blue.
std::optional<COLORREF> parseSkinColor(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(text[1 + 2 * i]);
        const int lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[i] = hi * 16 + lo;
    }
    return RGB(bytes[0], bytes[1], bytes[2]);
}

std::optional<SkinFile> SkinParser::parse(const void* data, std::size_t size)
{
    // Resetting all three lets one parser read several blocks without carrying over warnings, line
    // numbers or a section.
    warnings_.clear();
    lineNumber_ = 0;
    section_.clear();
    // lineNumber_ is still 0 here, so these two warnings carry no "line N:" prefix.
    if (!data || size == 0) {
        warn("no data");
        return std::nullopt;
    }
    if (size > MaximumSize) {
        warn("too large for a skin");
        return std::nullopt;
    }
    std::string_view text(static_cast<const char*>(data), size);
    // A zero byte ends the text: what follows is not ours to read.
    text = text.substr(0, std::min(text.size(), text.find('\0')));

    std::optional<SkinFile> file;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without '\n' runs to the end of the text, so text cut mid-line still gives
        // its partial line. A final '\n' adds no empty line, because start then equals the size.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before the comment check, so warning numbers match the lines of the text,
        // comments and blank lines included.
        ++lineNumber_;
        if (isComment(line))
            continue;
        // The first line that is not a comment decides everything: a bad header rejects the whole
        // block. The engaged optional also records that the header has been seen.
        if (!file) {
            if (!readHeader(line))
                return std::nullopt;
            file.emplace(Version);
            continue;
        }
        readLine(*file, line);
    }
    // Text made only of comments and blank lines ends up here, and nothing is returned.
    if (!file)
        warn("no header");
    return file;
}

bool SkinParser::readHeader(std::string_view line)
{
    if (line.substr(0, Magic.size()) != Magic) {
        warn("not a skin (no \"LUMOSKIN\" header)");
        return false;
    }
    // Whatever follows the magic word is trimmed, so "LUMOSKIN 1" and "LUMOSKIN1" both pass, while
    // "LUMOSKIN 10" is rejected.
    const std::string_view version = trim(line.substr(Magic.size()));
    if (version != "1") {
        warn("unsupported skin version \"" + std::string(version) + "\"");
        return false;
    }
    return true;
}

void SkinParser::readLine(SkinFile& file, std::string_view line)
{
    // The line is never empty here, because parse skips empty lines as comments.
    if (line.front() == '[') {
        // "[ Menu ]" gives "Menu". Without a closing ']', or with "[]", the name is empty and
        // fails the check below.
        const std::string_view name = line.back() == ']' ? trim(line.substr(1, line.size() - 2)) : std::string_view {};
        // Cleared before the check so the keys under a bad header are dropped, instead of landing
        // in the previous section.
        section_.clear();
        if (!isSectionName(name)) {
            warn("bad section header, its keys are skipped");
            return;
        }
        section_ = name;
        file.scheme(section_);
        return;
    }
    // The split is at the first '=': "face=#0=0" gives the key "face" and the value "#0=0", which
    // then fails as a colour.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        warn("neither a section nor key=value");
        return;
    }
    const std::string_view key = trim(line.substr(0, equals));
    const std::string_view value = trim(line.substr(equals + 1));
    if (section_.empty()) {
        warn("key \"" + std::string(key) + "\" outside a section");
        return;
    }
    const auto which = SkinScheme::fromKey(key);
    if (!which) {
        warn("unknown key \"" + std::string(key) + "\"");
        return;
    }
    // A bad colour leaves any earlier value of the same key as it was. Among good repeats of a
    // key, the last one wins, because setColor overwrites.
    const auto color = parseSkinColor(value);
    if (!color) {
        warn("bad colour for " + std::string(key));
        return;
    }
    file.scheme(section_).setColor(*which, *color);
}

void SkinParser::warn(const std::string& what)
{
    warnings_.push_back(lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " + what : what);
}

} // namespace lumo::skin
