/*
 * Converts between PNG bytes and surfaces through libpng's simplified png_image interface, in BGRA
 * byte order both ways. Decoding reads the header, sizes a surface from it and lets libpng fill
 * its rows at the surface's stride; readFile loads a whole file into memory and decodes it.
 * Encoding copies pixels into a packed buffer, learns the output size from a first write and fills
 * the output with a second. writeFile saves those bytes.
 */
#include "platform/gdi/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace lumo::gdi {

std::optional<Surface> PngCodec::decode(const void* data, std::size_t size)
{
    png_image image;
    // The struct must be zeroed, with only the version set, before the first libpng call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return std::nullopt;
    // BGRA bytes are our 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    Surface surface(static_cast<int>(image.width), static_cast<int>(image.height), 0);
    // The row stride is passed in bytes, four per pixel. On failure, libpng's state is released
    // before returning.
    if (!png_image_finish_read(&image, nullptr, surface.data(), surface.stride() * 4, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return surface;
}

std::optional<Surface> PngCodec::readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> PngCodec::encode(const Surface& surface, bool keepAlpha)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface.width()) * surface.height());
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const std::uint32_t p = surface.pixel(x, y);
            pixels[static_cast<std::size_t>(y) * surface.width() + x] = keepAlpha ? p : (p | 0xFF000000u);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // The first call, with a null buffer, only reports the size needed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    // The second call reports the final size, and the vector is trimmed to it.
    out.resize(size);
    return out;
}

bool PngCodec::writeFile(const std::string& path, const Surface& surface, bool keepAlpha)
{
    const auto bytes = encode(surface, keepAlpha);
    // An empty result means encoding failed, so no file is created.
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace lumo::gdi
