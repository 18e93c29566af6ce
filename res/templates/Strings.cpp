// The program's string table.
#include "res/templates/Strings.h"

namespace lumo::res {

// Pairs ids 101 to 104 with their text; the span views a static array, so it stays valid for the
// program's life.
std::span<const StringResource> strings()
{
    static const StringResource table[] = {
        {101, "&About Lumo Video Converter..."},
        {102, "Tips file does not exist in the prescribed directory"},
        {103, "Trouble reading the tips file"},
        {104, "Did you know..."},
    };
    return table;
}

} // namespace lumo::res
