// Reads the skin format: a line-based text that starts with "LUMOSKIN 1",
// followed by sections such as [Dialog] and [Menu] holding key=#rrggbb
// lines. Blank lines and lines starting with '#' or ';' are comments.
//
// The data comes from a resource and may be damaged: unknown keys and
// sections are skipped, a bad colour leaves its key unset (the painter then
// uses the classic colour), and data cut anywhere parses as far as it goes.
// Only a missing or unknown header rejects the whole skin.
#pragma once

#include "skin/SkinFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumo::skin {

class SkinParser {
public:
    static constexpr int Version = 1;
    // Larger blocks are not a skin of ours.
    static constexpr std::size_t MaximumSize = 1 << 20;

    std::optional<SkinFile> parse(const void* data, std::size_t size);
    std::optional<SkinFile> parse(std::string_view text) { return parse(text.data(), text.size()); }

    // What was skipped, one line each ("line 7: bad colour for face").
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    bool readHeader(std::string_view line);
    void readLine(SkinFile& file, std::string_view line);
    void warn(const std::string& what);

    std::vector<std::string> warnings_;
    int lineNumber_ = 0;
    std::string section_; // empty before the first section and inside a bad one
};

// "#rrggbb" as COLORREF; nothing for anything else.
std::optional<COLORREF> parseSkinColor(std::string_view text);

} // namespace lumo::skin
