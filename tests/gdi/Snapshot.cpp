/*
 * Checks a rendered surface against a golden PNG named after the test, or rewrites that PNG when
 * the environment variable LUMO_REBASELINE is exactly "1". The comparison measures each pixel by
 * its largest difference in the three low colour bytes. It fails when more pixels than the allowed
 * share exceed the tolerance. On a size mismatch or too many differing pixels, the actual image is
 * written to the temp directory and its path goes into the message.
 */
#include "tests/gdi/Snapshot.h"

#include "platform/gdi/PngCodec.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace lumo::gdi::test {

namespace {

// A pixel counts as different beyond this channel distance; at most this
// share of pixels may differ.
constexpr int kChannelTolerance = 40;
// With the 320×150 snapshot canvas, 48000 pixels give 480 allowed pixels beyond the channel
// tolerance.
constexpr double kDifferentShare = 0.01;

int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    // Only the three low bytes are compared; the top byte is ignored. For 0x00102030 against
    // 0x00153020 the per-byte distances are 16, 16 and 5, so the result is 16, within tolerance.
    for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

} // namespace

SnapshotResult compareWithGolden(const std::string& name, const Surface& surface)
{
    const std::string path = std::string(LUMO_GDI_GOLDEN_DIR) + "/" + name + ".png";
    const char* rebaseline = std::getenv("LUMO_REBASELINE");
    // Any other value, including "0" or an empty string, falls through to a normal comparison.
    if (rebaseline && std::string(rebaseline) == "1") {
        std::filesystem::create_directories(LUMO_GDI_GOLDEN_DIR);
        if (!PngCodec::writeFile(path, surface))
            return {false, "cannot write " + path};
        return {true, "rebaselined " + path};
    }
    auto golden = PngCodec::readFile(path);
    if (!golden)
        return {false, "no golden file " + path + " (run tests/gdi/rebaseline.sh)"};
    const std::string actualPath =
        (std::filesystem::temp_directory_path() / ("lumo-gdi-" + name + "-actual.png")).string();
    // Sizes must match before the loop, which reads golden pixels at the surface's coordinates.
    if (golden->width() != surface.width() || golden->height() != surface.height()) {
        PngCodec::writeFile(actualPath, surface);
        return {false, "size differs from " + path + "; actual image in " + actualPath};
    }
    int different = 0;
    int worst = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const int d = channelDistance(surface.pixel(x, y), golden->pixel(x, y));
            worst = std::max(worst, d);
            // The comparison adds 1 for each pixel beyond the tolerance.
            different += d > kChannelTolerance;
        }
    // The product is truncated, so small surfaces allow none: 6×5 gives 0.3, which becomes 0.
    const int allowed = static_cast<int>(surface.width() * surface.height() * kDifferentShare);
    if (different > allowed) {
        PngCodec::writeFile(actualPath, surface);
        std::ostringstream out;
        out << name << ": " << different << " pixels differ (allowed " << allowed << ", worst channel distance "
            << worst << "); actual image in " << actualPath;
        return {false, out.str()};
    }
    return {true, {}};
}

} // namespace lumo::gdi::test
