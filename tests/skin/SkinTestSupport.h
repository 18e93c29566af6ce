// The shipped skin read from the source tree, so tests check what the
// program carries.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace lumo::test {

inline const std::string& veldaSkin()
{
    static const std::string text = [] {
        std::ifstream in(LUMO_VELDA_SKIN, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return text;
}

} // namespace lumo::test
