// An INI file held as its lines, so that a change keeps every other section,
// key, comment and blank line as it was. Names compare without regard to case.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumo {

class IniFile {
public:
    // A missing or unreadable file, or anything that is not a regular file,
    // reads as empty.
    static IniFile load(const std::string& path);
    static IniFile parse(const std::string& text);

    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(const std::string& section) const;

    void setValue(const std::string& section, const std::string& key, const std::string& value);
    void removeKey(const std::string& section, const std::string& key);
    void removeSection(const std::string& section);

    std::string text() const;
    bool save(const std::string& path) const;

private:
    struct Range {
        std::size_t header;
        std::size_t end; // one past the section's last line
    };
    std::optional<Range> findSection(const std::string& section) const;
    std::optional<std::size_t> findKey(const Range& range, const std::string& key) const;

    std::vector<std::string> lines_;
    // Each line's own ending as read, so that saving changes only what was
    // changed; empty for new lines and a last line without one, which get
    // the file's usual ending.
    std::vector<std::string> endings_;
    std::string newline_ = "\n";
    bool byteOrderMark_ = false;
};

} // namespace lumo
