#include "engine/ConversionSettings.h"

#include "engine/SettingsLocation.h"
#include "platform/kernel/Kernel.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "platform/kernel/Profile.h"

namespace {

const char* const Section = "Destinate";
const char* const FolderKey = "Temporary folder";

struct NumericKey {
    const char* name;
    std::int32_t ConversionSettings::*field;
    std::int32_t defaultValue;
    std::int32_t highest;
};

// The order in which the keys stand in option.ini. The folder key sits
// between "Letterbox" and "Output format" and is handled apart.
const NumericKey LetterboxKey = {"Letterbox", &ConversionSettings::letterbox, 1, 1};
const NumericKey Keys[] = {
    {"Output format", &ConversionSettings::outputFormat, 0, 9},
    {"TV mode", &ConversionSettings::tvMode, 0, 1},
    {"MPEG aspect ratio", &ConversionSettings::mpegAspect, 2, 3},
    {"DVD aspect ratio", &ConversionSettings::dvdAspect, 1, 1},
    {"AVI quality", &ConversionSettings::aviQuality, 4, 8},
    {"MPEG1 quality", &ConversionSettings::mpeg1Quality, 3, 4},
    {"MPEG2 quality", &ConversionSettings::mpeg2Quality, 3, 5},
    {"SVCD quality", &ConversionSettings::svcdQuality, 4, 4},
    {"DVD quality", &ConversionSettings::dvdQuality, 5, 5},
    {"WMV quality", &ConversionSettings::wmvQuality, 5, 8},
    {"AVI video codec", &ConversionSettings::aviVideoCodec, 0, 1},
    {"ASF video codec", &ConversionSettings::asfVideoCodec, 2, 2},
    {"AVI audio codec", &ConversionSettings::aviAudioCodec, 0, 1},
    {"Divx audio codec", &ConversionSettings::divxAudioCodec, 0, 1},
    {"Xvid audio codec", &ConversionSettings::xvidAudioCodec, 0, 1},
    {"DVD audio codec", &ConversionSettings::dvdAudioCodec, 0, 1},
    {"WMV audio codec", &ConversionSettings::wmvAudioCodec, 1, 1},
    {"ASF audio codec", &ConversionSettings::asfAudioCodec, 1, 1},
    {"AVI resolution", &ConversionSettings::aviResolution, 0, 19},
    {"MPEG resolution", &ConversionSettings::mpegResolution, 0, 17},
    {"AVI frame rate", &ConversionSettings::aviFrameRate, 0, 7},
    {"MPEG frame rate", &ConversionSettings::mpegFrameRate, 0, 5},
    {"Volume", &ConversionSettings::volume, 20, 40},
};

std::string profilePath(const char* programDir, const char* name)
{
    // No fixed buffer here: a cut path would read or write some other file.
    return std::string(programDir ? programDir : "") + name;
}

// Decimal conversion as the runtime's atoi does it (leading blanks, a sign,
// digits up to the first non-digit, none gives 0), but saturating instead of
// overflowing; such numbers are out of range anyway.
std::int32_t toInteger(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        if (value <= INT_MAX)
            value = value * 10 + (*text - '0');
        ++text;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

void readKey(const NumericKey& key, ConversionSettings& settings, const char* file)
{
    char defaultText[16];
    std::snprintf(defaultText, sizeof defaultText, "%d", key.defaultValue);
    char text[ConversionSettings::TextSize];
    GetPrivateProfileStringA(Section, key.name, defaultText, text, sizeof text, file);
    std::int32_t value = toInteger(text);
    // A hand-edited value outside the key's list would index past the tables
    // that the command line and the dialogs use, so it falls back to the
    // key's default. An empty value is 0 and stays 0, which is in every range.
    if (value < 0 || value > key.highest)
        value = key.defaultValue;
    settings.*key.field = value;
}

bool writeKey(const NumericKey& key, const ConversionSettings& settings, const char* file)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", settings.*key.field);
    return WritePrivateProfileStringA(Section, key.name, text, file) != FALSE;
}

} // namespace

ConversionSettings::ConversionSettings()
{
    letterbox = LetterboxKey.defaultValue;
    for (const NumericKey& key : Keys)
        this->*key.field = key.defaultValue;
    std::snprintf(version_, sizeof version_, "%s", "1.00");
}

void ConversionSettings::defaultOutputFolder(char* buffer, std::size_t size)
{
    if (size == 0)
        return;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry && entry->pw_dir ? entry->pw_dir : "";
    }
    std::string folder = home;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    folder += "output video/";
    std::snprintf(buffer, size, "%s", folder.c_str());
}

void ConversionSettings::load(const char* programDir, char* outputFolder)
{
    const std::string versionFile = profilePath(programDir, "version.ini");
    GetPrivateProfileStringA("General", "Version", "1.00", version_, sizeof version_,
                             versionFile.c_str());

    const std::string file = SettingsLocation(programDir ? programDir : "").readPath();
    readKey(LetterboxKey, *this, file.c_str());
    char folderDefault[TextSize];
    defaultOutputFolder(folderDefault);
    GetPrivateProfileStringA(Section, FolderKey, folderDefault, outputFolder, TextSize,
                             file.c_str());
    for (const NumericKey& key : Keys)
        readKey(key, *this, file.c_str());
}

bool ConversionSettings::save(const char* programDir, const char* outputFolder,
                              std::string* failure) const
{
    const SettingsLocation location(programDir ? programDir : "");
    const std::string& file = location.writePath();
    std::string reason;
    bool written = location.prepareForWriting(reason);
    if (written) {
        // One failed key is enough to know; the rest are still tried.
        written = writeKey(LetterboxKey, *this, file.c_str());
        written = WritePrivateProfileStringA(Section, FolderKey, outputFolder, file.c_str()) && written;
        for (const NumericKey& key : Keys)
            written = writeKey(key, *this, file.c_str()) && written;
        if (!written)
            reason = GetLastError() == ERROR_ACCESS_DENIED ? "Permission denied" : "the file cannot be written";
    }
    if (!written && failure)
        *failure = file + ": " + reason;
    return written;
}
