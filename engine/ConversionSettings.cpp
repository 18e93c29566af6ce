#include "engine/ConversionSettings.h"

#include "engine/SettingsLocation.h"
#include "platform/kernel/Kernel.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include "platform/kernel/Profile.h"

namespace {

const char* const Section = "Destinate";
const char* const FolderKey = "Temporary folder";
// The folder key stands between "Letterbox" and "Output format".
constexpr std::size_t FolderKeyPosition = 1;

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

void readKey(const SettingField& setting, ConversionSettings& settings, const char* file)
{
    char defaultText[16];
    std::snprintf(defaultText, sizeof defaultText, "%d", setting.defaultValue);
    char text[ConversionSettings::TextSize];
    GetPrivateProfileStringA(Section, setting.key, defaultText, text, sizeof text, file);
    std::int32_t value = toInteger(text);
    // A hand-edited value outside the setting's list would index past the tables
    // that the command line and the dialogs use, so it falls back to the
    // setting's default. An empty value is 0 and stays 0, which is in every range.
    if (value < 0 || value > setting.highest)
        value = setting.defaultValue;
    settings.*setting.field = value;
}

bool writeKey(const SettingField& setting, const ConversionSettings& settings, const char* file)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", settings.*setting.field);
    return WritePrivateProfileStringA(Section, setting.key, text, file) != FALSE;
}

} // namespace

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
    char version[TextSize];
    GetPrivateProfileStringA("General", "Version", "1.00", version, sizeof version, versionFile.c_str());
    version_ = version;

    const std::string file = SettingsLocation(programDir ? programDir : "").readPath();
    char folderDefault[TextSize];
    defaultOutputFolder(folderDefault);
    for (std::size_t i = 0; i < std::size(SettingFields); ++i) {
        if (i == FolderKeyPosition)
            GetPrivateProfileStringA(Section, FolderKey, folderDefault, outputFolder, TextSize,
                                     file.c_str());
        readKey(SettingFields[i], *this, file.c_str());
    }
}

bool ConversionSettings::save(const char* programDir, const char* outputFolder,
                              std::string* failure) const
{
    const SettingsLocation location(programDir ? programDir : "");
    const std::string& file = location.writePath();
    std::string reason;
    bool written = location.prepareForWriting(reason);
    // A key that cannot be written means the file cannot be; the rest
    // would fail the same way.
    for (std::size_t i = 0; written && i < std::size(SettingFields); ++i) {
        if (i == FolderKeyPosition)
            written = WritePrivateProfileStringA(Section, FolderKey, outputFolder, file.c_str()) != FALSE;
        written = written && writeKey(SettingFields[i], *this, file.c_str());
    }
    if (!written && reason.empty())
        reason = GetLastError() == ERROR_ACCESS_DENIED ? "Permission denied" : "the file cannot be written";
    if (!written && failure)
        *failure = file + ": " + reason;
    return written;
}
