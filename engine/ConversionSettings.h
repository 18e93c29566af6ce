// The user's output choices, each the index of its item in the list that
// offers it, and their persistence in option.ini (where SettingsLocation
// says).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The volume is a gain in whole decibels, stored from 0 (-20 dB) to 40 (+20 dB).
inline constexpr std::int32_t VolumeZeroDecibels = 20;
inline constexpr std::int32_t VolumeHighest = 40;

// Every numeric setting, once: member, key in section "Destinate" of
// option.ini, default, highest valid index (the lowest is 0). The order is
// the order of the keys in the file; the output folder's key stands after the
// first of them. A new setting is one more line at the end, so that files
// written before it keep their meaning.
#define LUMO_CONVERSION_SETTINGS(X)                     \
    X(letterbox, "Letterbox", 1, 1)                     \
    X(outputFormat, "Output format", 0, 13)             \
    X(tvMode, "TV mode", 0, 1)                          \
    X(mpegAspect, "MPEG aspect ratio", 2, 3)            \
    X(dvdAspect, "DVD aspect ratio", 1, 1)              \
    X(aviQuality, "AVI quality", 4, 8)                  \
    X(mpeg1Quality, "MPEG1 quality", 3, 4)              \
    X(mpeg2Quality, "MPEG2 quality", 3, 5)              \
    X(svcdQuality, "SVCD quality", 4, 4)                \
    X(dvdQuality, "DVD quality", 5, 5)                  \
    X(wmvQuality, "WMV quality", 5, 8)                  \
    X(aviVideoCodec, "AVI video codec", 0, 1)           \
    X(asfVideoCodec, "ASF video codec", 2, 2)           \
    X(aviAudioCodec, "AVI audio codec", 0, 1)           \
    X(divxAudioCodec, "Divx audio codec", 0, 1)         \
    X(xvidAudioCodec, "Xvid audio codec", 0, 1)         \
    X(dvdAudioCodec, "DVD audio codec", 0, 1)           \
    X(wmvAudioCodec, "WMV audio codec", 1, 1)           \
    X(asfAudioCodec, "ASF audio codec", 1, 1)           \
    X(aviResolution, "AVI resolution", 0, 19)           \
    X(mpegResolution, "MPEG resolution", 0, 17)         \
    X(aviFrameRate, "AVI frame rate", 0, 7)             \
    X(mpegFrameRate, "MPEG frame rate", 0, 5)           \
    X(volume, "Volume", VolumeZeroDecibels, VolumeHighest) \
    X(mp4H264Quality, "MP4 H.264 quality", 3, 5)        \
    X(mp4H265Quality, "MP4 H.265 quality", 3, 5)        \
    X(webmQuality, "WebM quality", 3, 5)                \
    X(av1Quality, "AV1 quality", 3, 5)                  \
    X(hdResolution, "HD resolution", 0, 7)              \
    X(hdFrameRate, "HD frame rate", 0, 8)

class ConversionSettings {
public:
    // Room for a path or a profile value, terminator included.
    static constexpr std::size_t TextSize = 256;

    // Reads version.ini from the program folder (which ends with '/') and
    // then option.ini; the output folder goes into outputFolder, a buffer of
    // TextSize characters that the main window owns.
    void load(const char* programDir, char* outputFolder);
    // Writes every key of option.ini, the folder from outputFolder. False
    // when the file could not be written; failure then names it and says why.
    bool save(const char* programDir, const char* outputFolder, std::string* failure = nullptr) const;

    // The version text read from version.ini, for the About box.
    const char* versionText() const { return version_.c_str(); }

    // The folder that receives output files when option.ini names none:
    // "output video/" in the user's home folder.
    static void defaultOutputFolder(char* buffer, std::size_t size = TextSize);

    bool operator==(const ConversionSettings&) const = default;

#define LUMO_SETTING_MEMBER(member, key, defaultValue, highest) std::int32_t member = defaultValue;
    LUMO_CONVERSION_SETTINGS(LUMO_SETTING_MEMBER)
#undef LUMO_SETTING_MEMBER

private:
    std::string version_ = "1.00";
};

// One numeric setting as the loader, the saver and the tests see it.
struct SettingField {
    const char* member;
    const char* key;
    std::int32_t ConversionSettings::*field;
    std::int32_t defaultValue;
    std::int32_t highest;
};

inline constexpr SettingField SettingFields[] = {
#define LUMO_SETTING_FIELD(member, key, defaultValue, highest) \
    {#member, key, &ConversionSettings::member, defaultValue, highest},
    LUMO_CONVERSION_SETTINGS(LUMO_SETTING_FIELD)
#undef LUMO_SETTING_FIELD
};
