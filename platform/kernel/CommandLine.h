// Splitting and quoting of command lines by the original platform's rules, so
// that a path with blanks, quotes or backslashes stays one argument.
#pragma once

#include <string>
#include <vector>

namespace lumo {

class CommandLine {
public:
    // Splits a parameter string: blanks separate arguments; double quotes
    // group; 2n backslashes before a quote give n backslashes and the quote
    // toggles grouping, 2n+1 give n backslashes and a literal quote; a doubled
    // quote inside a group gives one quote.
    static std::vector<std::string> split(const std::string& parameters);

    // Quotes one argument so that split() gives it back unchanged.
    static std::string quote(const std::string& argument);

    // Joins arguments, each quoted where needed.
    static std::string join(const std::vector<std::string>& arguments);
};

} // namespace lumo
