// PNG files in and out of surfaces: artwork for icons and bitmaps, and the
// snapshots tests compare. Pixels keep straight (not premultiplied) alpha.
#pragma once

#include "platform/gdi/Surface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo::gdi {

class PngCodec {
public:
    static std::optional<Surface> decode(const void* data, std::size_t size);
    static std::optional<Surface> readFile(const std::string& path);
    // `keepAlpha` false writes every pixel opaque, as a screen shows it.
    static std::vector<std::uint8_t> encode(const Surface& surface, bool keepAlpha);
    static bool writeFile(const std::string& path, const Surface& surface, bool keepAlpha = false);
};

} // namespace lumo::gdi
