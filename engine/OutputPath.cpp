/*
 * Builds the output path for one input: the output folder, the input's stem and the format's
 * extension. The plain name is used when no file has it. Otherwise the name gets the input's
 * extension as a suffix, and that name is taken even when it exists, unless it is one of the
 * listed inputs. Only then are numbered names from 2 to 9999 tried, each needing to be both absent
 * and unlisted. deliver copies the result into the caller's fixed buffer or empties it.
 */
#include "engine/OutputPath.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/OutputFormat.h"
#include "platform/kernel/Kernel.h"

namespace {

bool exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isListed(const std::string& path, const std::vector<std::string>& listedInputs)
{
    for (const std::string& input : listedInputs)
        if (isSameFile(path, input))
            return true;
    return false;
}

int deliver(const std::string& path, char* outPath)
{
    // A path as long as the buffer leaves no room for the terminator: 256 characters need 257
    // bytes.
    if (path.size() >= OutputPathSize) {
        outPath[0] = '\0';
        return -1;
    }
    std::memcpy(outPath, path.c_str(), path.size() + 1);
    return 0;
}

} // namespace

const char* outputExtension(int outputFormat)
{
    switch (outputFormat) {
    case Mpeg1:
    case Mpeg2:
    case Vcd:
    case Svcd:
        return "mpeg";
    case Dvd:
        return "vob";
    case Wmv:
        return "wmv";
    case Asf:
        return "asf";
    case Mp4H264:
    case Mp4H265:
        return "mp4";
    case WebmVp9:
        return "webm";
    case MkvAv1:
        return "mkv";
    default:
        return "avi";
    }
}

bool isSameFile(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    std::error_code error;
    // This overload reports failure through error instead of throwing, so a path that does not
    // exist simply compares as a different file.
    return std::filesystem::equivalent(first, second, error) && !error;
}

int outputPathFor(const char* inputPath, char* outPath, const char* outputFolder, int outputFormat,
                  const std::vector<std::string>& listedInputs)
{
    std::string folder = outputFolder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';

    const char* slash = std::strrchr(inputPath, '/');
    const std::string name = slash ? slash + 1 : inputPath;
    // Only a '.' inside the file name starts its extension; a leading one
    // belongs to the name of a hidden file.
    const std::size_t dot = name.rfind('.');
    // Example: "clip.tar.gz" gives stem "clip.tar" and extension "gz"; ".hidden" has its dot at 0,
    // so it has no extension and keeps its whole name as the stem.
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string inputExtension = hasExtension ? name.substr(dot + 1) : std::string();
    const std::string extension = outputExtension(outputFormat);

    const std::string plain = folder + stem + "." + extension;
    if (!exists(plain))
        return deliver(plain, outPath);

    // Example: "/in/clip.mp4" to AVI with "out/clip.avi" present gives "out/clip_mp4.avi"; an
    // input without an extension gives "clip_.avi".
    const std::string base = folder + stem + "_" + inputExtension;
    const std::string suffixed = base + "." + extension;
    if (!isListed(suffixed, listedInputs))
        return deliver(suffixed, outPath);
    for (int number = 2; number < 10000; ++number) {
        const std::string numbered = base + "_" + std::to_string(number) + "." + extension;
        // Names only get longer as the number grows, so once one does not fit, none of the later
        // ones will.
        if (numbered.size() >= OutputPathSize)
            break;
        if (!exists(numbered) && !isListed(numbered, listedInputs))
            return deliver(numbered, outPath);
    }
    outPath[0] = '\0';
    return -1;
}
