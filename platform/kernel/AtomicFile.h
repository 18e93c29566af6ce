// Whole-file reads and crash-safe writes: a write goes to a file beside the
// target and is renamed over it, so readers see the old or the new content,
// never half of it.
#pragma once

#include <string>

namespace lumo {

class AtomicFile {
public:
    static bool read(const std::string& path, std::string& content);
    static bool write(const std::string& path, const std::string& content);
};

} // namespace lumo
