// The command-line splitter: any parameter string splits without harm, and
// arguments quoted by the platform come back byte for byte.
#include "platform/kernel/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)lumo::CommandLine::split(text);

    // NUL separates the arguments of the round trip; a C string holds none.
    std::vector<std::string> arguments;
    std::string current;
    for (char c : text) {
        if (c == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    arguments.push_back(current);
    if (lumo::CommandLine::split(lumo::CommandLine::join(arguments)) != arguments)
        std::abort();
    std::string always;
    for (const std::string& argument : arguments)
        always += (always.empty() ? "" : " ") + lumo::CommandLine::quoteAlways(argument);
    if (lumo::CommandLine::split(always) != arguments)
        std::abort();
    return 0;
}
