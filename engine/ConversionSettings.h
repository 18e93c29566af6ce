// The user's output choices, each the index of its item in the list that
// offers it, and their persistence in option.ini (where SettingsLocation
// says).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ConversionSettings {
public:
    // Room for a path or a profile value, terminator included.
    static constexpr std::size_t TextSize = 256;

    ConversionSettings();

    // Reads version.ini from the program folder (which ends with '/') and
    // then option.ini; the output folder goes into outputFolder, a buffer of
    // TextSize characters that the main window owns.
    void load(const char* programDir, char* outputFolder);
    // Writes every key of option.ini, the folder from outputFolder. False
    // when the file could not be written; failure then names it and says why.
    bool save(const char* programDir, const char* outputFolder, std::string* failure = nullptr) const;

    // The version text read from version.ini, for the About box.
    const char* versionText() const { return version_; }

    // The folder that receives output files when option.ini names none:
    // "output video/" in the user's home folder.
    static void defaultOutputFolder(char* buffer, std::size_t size = TextSize);

    std::int32_t outputFormat;
    std::int32_t aviQuality;
    std::int32_t mpeg1Quality;
    std::int32_t mpeg2Quality;
    std::int32_t svcdQuality;
    std::int32_t dvdQuality;
    std::int32_t wmvQuality;
    std::int32_t aviVideoCodec;
    std::int32_t asfVideoCodec;
    std::int32_t aviAudioCodec;
    std::int32_t divxAudioCodec;
    std::int32_t xvidAudioCodec;
    std::int32_t dvdAudioCodec;
    std::int32_t wmvAudioCodec;
    std::int32_t asfAudioCodec;
    std::int32_t tvMode;
    std::int32_t aviResolution;
    std::int32_t mpegResolution;
    std::int32_t aviFrameRate;
    std::int32_t mpegFrameRate;
    std::int32_t mpegAspect;
    std::int32_t dvdAspect;
    std::int32_t volume;
    std::int32_t letterbox;

private:
    char version_[TextSize];
};
