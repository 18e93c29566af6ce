/*
 * Reduces a failed lumoenc run to one readable line. reason first tests whether the exit status
 * stands for a signal. Otherwise it splits the captured standard error into trimmed, non-empty
 * lines with linesOf and picks the last line that starts with the encoder's prefix. withoutInput
 * then takes the input path out of that line, and clipped bounds its length.
 */
#include "engine/EncoderFailure.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Compared only at the very start of a line; a line that holds it further in is not taken.
constexpr std::string_view Prefix = "lumoenc: ";
// Longer would not fit a line of a message box.
constexpr std::size_t ReasonLength = 160;

// For "a \r\n\n b\t" the result is "a" and " b": only trailing CR, space and tab are cut, leading
// blanks stay and empty lines vanish.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The report names the file already; its path again would crowd the line.
std::string withoutInput(std::string_view line, const std::string& input)
{
    if (input.empty())
        return std::string(line);
    // With input "/x.avi", the line "/x.avi: no stream" becomes "no stream"; otherwise each
    // occurrence of the path becomes "the file".
    if (line.substr(0, input.size()) == input && line.substr(input.size(), 2) == ": ")
        return std::string(line.substr(input.size() + 2));
    std::string text(line);
    // The search resumes 8 characters on, the length of "the file", so the inserted text is never
    // searched again.
    for (auto at = text.find(input); at != std::string::npos; at = text.find(input, at + 8))
        text.replace(at, input.size(), "the file");
    return text;
}

std::string clipped(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    // A 200-character text keeps its first 157 characters plus "...", exactly ReasonLength.
    if (text.size() > ReasonLength)
        text = text.substr(0, ReasonLength - 3) + "...";
    return text;
}

} // namespace

std::string EncoderFailure::reason(DWORD exitCode, const std::string& errorOutput, const std::string& inputPath)
{
    // Statuses 129 to 192 are read as 128 plus a signal number from 1 to 64; 137, for example,
    // gives signal 9.
    if (exitCode > 128 && exitCode < 128 + 65) {
        const int signal = static_cast<int>(exitCode - 128);
        const char* name = strsignal(signal);
        return "lumoenc was ended by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : "");
    }
    const std::vector<std::string_view> lines = linesOf(errorOutput);
    // Walks back from the end, so the latest prefixed line wins over earlier ones.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->substr(0, Prefix.size()) == Prefix)
            return clipped(withoutInput(it->substr(Prefix.size()), inputPath));
    }
    // Something else spoke last (the C++ runtime, the loader).
    if (!lines.empty())
        return clipped(std::string(lines.back()));
    // Reached only when the error output held no line with text.
    return "lumoenc exit status " + std::to_string(exitCode);
}
