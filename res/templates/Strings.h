// The program's string table, handed to the framework at start-up.
#pragma once

#include "framework/StringTable.h"

#include <span>

namespace lumo::res {

std::span<const StringResource> strings();

} // namespace lumo::res
