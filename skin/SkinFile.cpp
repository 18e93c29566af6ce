/*
 * Looks up a skin's schemes by name, ignoring case. find returns the first match or null and
 * changes nothing. scheme appends a new scheme when none matches, which may move the vector and so
 * invalidate pointers and references either method returned earlier.
 */
#include "skin/SkinFile.h"

#include <strings.h>

#include <string>

namespace lumo::skin {

namespace {

// Sizes are compared first, so "Men" never matches "Menu"; equal sizes then compare every byte, so
// "menu" matches "Menu".
bool sameName(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), b.size()) == 0;
}

} // namespace

const SkinScheme* SkinFile::find(std::string_view name) const
{
    for (const auto& s : schemes_)
        if (sameName(s.name(), name))
            return &s;
    return nullptr;
}

SkinScheme& SkinFile::scheme(std::string_view name)
{
    for (auto& s : schemes_)
        if (sameName(s.name(), name))
            return s;
    // emplace_back returns a reference to the new scheme, which starts with only its name.
    return schemes_.emplace_back(std::string(name));
}

} // namespace lumo::skin
