// Compares a surface with a golden PNG under tests/gdi/golden. Text is
// rendered by FreeType, whose versions may move a pixel's shade a little,
// so a few pixels may differ by a small amount. With LUMO_REBASELINE=1 the
// golden file is written instead.
#pragma once

#include "platform/gdi/Surface.h"

#include <string>

namespace lumo::gdi::test {

struct SnapshotResult {
    bool ok = false;
    std::string message;
};

SnapshotResult compareWithGolden(const std::string& name, const Surface& surface);

} // namespace lumo::gdi::test
