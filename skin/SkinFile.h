// A parsed skin: its format version and its schemes.
#pragma once

#include "skin/SkinScheme.h"

#include <string_view>
#include <vector>

namespace lumo::skin {

class SkinFile {
public:
    explicit SkinFile(int version = 1) : version_(version) {}

    int version() const { return version_; }
    const std::vector<SkinScheme>& schemes() const { return schemes_; }

    // By name, ignoring case; null when the skin has no such scheme.
    const SkinScheme* find(std::string_view name) const;
    // The scheme of that name, made when missing: a section may come twice.
    SkinScheme& scheme(std::string_view name);

private:
    int version_;
    std::vector<SkinScheme> schemes_;
};

} // namespace lumo::skin
