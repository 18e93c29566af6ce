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

    // Quotes one argument so that split() gives it back unchanged; plain
    // arguments stay as they are.
    static std::string quote(const std::string& argument);

    // Always wraps the argument in double quotes, escaping inner quotes and
    // the backslashes before them, so "%s" formatting stays byte for byte for
    // ordinary paths while a quote in a path can never end the argument.
    static std::string quoteAlways(const std::string& argument);

    // Joins arguments, each quoted where needed.
    static std::string join(const std::vector<std::string>& arguments);
};

} // namespace lumo
