/*
 * Converts between one parameter string and an argument list. split() walks the string once,
 * tracking whether an argument has started and whether a quoted group is open, and treats
 * backslash runs before a quote specially. quoteAlways() writes each argument so split() reads it
 * back unchanged; quote() uses it only when needed, and join() quotes each argument and separates
 * them with single blanks.
 */
#include "platform/kernel/CommandLine.h"

namespace lumo {

std::vector<std::string> CommandLine::split(const std::string& parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    const std::size_t n = parameters.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = parameters[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        // Any non-blank, even an opening quote, starts an argument, so "" yields an empty argument
        // instead of nothing.
        inArgument = true;
        if (c == '\\') {
            std::size_t slashes = 0;
            while (i < n && parameters[i] == '\\') {
                ++slashes;
                ++i;
            }
            // For example, three backslashes and a quote give one backslash and a literal quote;
            // two backslashes and a quote give one backslash, and the quote then opens or closes a
            // group.
            if (i < n && parameters[i] == '"') {
                current.append(slashes / 2, '\\');
                if (slashes % 2 == 1) {
                    current.push_back('"');
                    ++i;
                }
                // An even count leaves the quote to toggle grouping below.
            } else {
                current.append(slashes, '\\');
            }
            continue;
        }
        if (c == '"') {
            // Outside a group, "" opens and closes one at once and adds nothing.
            if (quoted && i + 1 < n && parameters[i + 1] == '"') {
                current.push_back('"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current.push_back(c);
        ++i;
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

std::string CommandLine::quoteAlways(const std::string& argument)
{
    std::string out = "\"";
    std::size_t slashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            // A quote after n backslashes becomes 2n + 1 backslashes and the quote, so a\"b is
            // written as "a\\\"b".
            out.append(slashes * 2 + 1, '\\');
            out.push_back('"');
        } else {
            out.append(slashes, '\\');
            out.push_back(c);
        }
        slashes = 0;
    }
    // Backslashes before the closing quote are doubled so they stay literal.
    out.append(slashes * 2, '\\');
    out.push_back('"');
    return out;
}

std::string CommandLine::quote(const std::string& argument)
{
    // An empty argument is quoted too, since bare it would vanish when split.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    return quoteAlways(argument);
}

std::string CommandLine::join(const std::vector<std::string>& arguments)
{
    std::string out;
    for (const auto& argument : arguments) {
        if (!out.empty())
            out.push_back(' ');
        out += quote(argument);
    }
    return out;
}

} // namespace lumo
