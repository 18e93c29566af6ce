/*
 * Tests that ConversionSettings loads option.ini and version.ini from a folder, fills in defaults
 * for missing files or keys, converts values the way atoi does and falls back to each key's
 * default outside its levels, and saves every key in a fixed order while keeping the rest of the
 * file. The fixture points HOME at a fixed path so the default output folder is predictable, and
 * it gives each test a fresh TempFolder. Its load helper seeds sentinel values first, so a load
 * that leaves fields untouched is caught. sectionOf and iniText read and write one section as
 * ordered key/value pairs, so comparisons check key order as well as values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ConversionSettings.h"
#include "tests/engine/SettingsPrinter.h"
#include "tests/support/TempFolder.h"

using lumo::test::TempFolder;

namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Strips spaces, tabs and carriage returns from both ends, so files with CRLF line ends compare
// like LF ones; a blank or all-whitespace line gives "".
std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t\r");
    // For "  a=b \r", first is 2 and last is 4, so substr(2, 3) gives "a=b".
    return text.substr(first, last - first + 1);
}

// The keys of one section as they stand in the file, in file order.
KeyValues sectionOf(const std::string& fileText, const std::string& section)
{
    KeyValues keys;
    std::istringstream in(fileText);
    std::string line;
    // Each header line resets this flag, so keys are collected only until the next section starts;
    // lines before any header are never collected.
    bool inside = false;
    while (std::getline(in, line)) {
        line = trim(line);
        // Headers are checked before looking for '=', so a header is never taken as a key; comment
        // and blank lines have no '=' and are skipped, and a repeated key is kept twice, which
        // makes a save that duplicates keys fail the comparison.
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        const auto equals = line.find('=');
        if (inside && equals != std::string::npos)
            keys.emplace_back(trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
    }
    return keys;
}

// DefaultKeys builds its "Temporary folder" from this home plus "output video/", so the two must
// change together.
const char* const HomeForTests = "/home/lumo-tester";

// What a missing option.ini gives, in file order.
const KeyValues DefaultKeys = {
    {"Letterbox", "1"},          {"Temporary folder", "/home/lumo-tester/output video/"},
    {"Output format", "0"},      {"TV mode", "0"},
    {"MPEG aspect ratio", "2"},  {"DVD aspect ratio", "1"},
    {"AVI quality", "4"},        {"MPEG1 quality", "3"},
    {"MPEG2 quality", "3"},      {"SVCD quality", "4"},
    {"DVD quality", "5"},        {"WMV quality", "5"},
    {"AVI video codec", "0"},    {"ASF video codec", "2"},
    {"AVI audio codec", "0"},    {"Divx audio codec", "0"},
    {"Xvid audio codec", "0"},   {"DVD audio codec", "0"},
    {"WMV audio codec", "1"},    {"ASF audio codec", "1"},
    {"AVI resolution", "0"},     {"MPEG resolution", "0"},
    {"AVI frame rate", "0"},     {"MPEG frame rate", "0"},
    {"Volume", "20"},            {"MP4 H.264 quality", "3"},
    {"MP4 H.265 quality", "3"},  {"WebM quality", "3"},
    {"AV1 quality", "3"},        {"HD resolution", "0"},
    {"HD frame rate", "0"},
};

// Every key away from its default, and inside its levels.
const KeyValues ChangedKeys = {
    {"Letterbox", "0"},          {"Temporary folder", "/srv/videos out/"},
    {"Output format", "13"},     {"TV mode", "1"},
    {"MPEG aspect ratio", "3"},  {"DVD aspect ratio", "0"},
    {"AVI quality", "8"},        {"MPEG1 quality", "4"},
    {"MPEG2 quality", "5"},      {"SVCD quality", "1"},
    {"DVD quality", "2"},        {"WMV quality", "7"},
    {"AVI video codec", "1"},    {"ASF video codec", "1"},
    {"AVI audio codec", "1"},    {"Divx audio codec", "1"},
    {"Xvid audio codec", "1"},   {"DVD audio codec", "1"},
    {"WMV audio codec", "0"},    {"ASF audio codec", "0"},
    {"AVI resolution", "19"},    {"MPEG resolution", "17"},
    {"AVI frame rate", "7"},     {"MPEG frame rate", "5"},
    {"Volume", "40"},            {"MP4 H.264 quality", "5"},
    {"MP4 H.265 quality", "0"},  {"WebM quality", "1"},
    {"AV1 quality", "2"},        {"HD resolution", "7"},
    {"HD frame rate", "8"},
};

std::string iniText(const KeyValues& keys)
{
    // Writes only the [Destinate] section, keys in the given order, with no spaces around '='.
    std::string text = "[Destinate]\n";
    for (const auto& [key, value] : keys)
        text += key + "=" + value + "\n";
    return text;
}

class ConversionSettingsTest : public ::testing::Test {
protected:
    // Overwrite is 1 so that a HOME from the environment, or one changed by an earlier test, is
    // replaced before each test.
    void SetUp() override { setenv("HOME", HomeForTests, 1); }

    ConversionSettings load()
    {
        ConversionSettings settings;
        // -7 lies outside every level, so the tests see it if load skips a field.
        settings.outputFormat = -7; // must be overwritten by load
        settings.volume = -7;
        load(settings);
        return settings;
    }
    // The folder is passed with a trailing slash; load writes the temporary folder into
    // outputFolder, which starts as "unchanged" so a load that never writes it shows up.
    void load(ConversionSettings& settings) { settings.load(folder.withSlash().c_str(), outputFolder); }

    TempFolder folder;
    char outputFolder[ConversionSettings::TextSize] = "unchanged";
};

TEST_F(ConversionSettingsTest, MissingFilesGiveDefaultsAndSaveWritesAllKeysInOrder)
{
    ConversionSettings settings = load();
    EXPECT_STREQ(settings.versionText(), "1.00");
    EXPECT_STREQ(outputFolder, "/home/lumo-tester/output video/");
    EXPECT_EQ(settings.outputFormat, 0);
    EXPECT_EQ(settings.aviQuality, 4);
    EXPECT_EQ(settings.mpeg1Quality, 3);
    EXPECT_EQ(settings.mpeg2Quality, 3);
    EXPECT_EQ(settings.svcdQuality, 4);
    EXPECT_EQ(settings.dvdQuality, 5);
    EXPECT_EQ(settings.wmvQuality, 5);
    EXPECT_EQ(settings.asfVideoCodec, 2);
    EXPECT_EQ(settings.wmvAudioCodec, 1);
    EXPECT_EQ(settings.asfAudioCodec, 1);
    EXPECT_EQ(settings.mpegAspect, 2);
    EXPECT_EQ(settings.dvdAspect, 1);
    EXPECT_EQ(settings.volume, 20);
    EXPECT_EQ(settings.letterbox, 1);

    // Save writes every key, defaults included, in DefaultKeys order, even though no option.ini
    // existed.
    settings.save(folder.withSlash().c_str(), outputFolder);
    EXPECT_EQ(sectionOf(folder.read("option.ini"), "Destinate"), DefaultKeys);
}

TEST_F(ConversionSettingsTest, HomeWithTrailingSlashGivesOneSlash)
{
    // HOME ends in a slash here, yet the expected folder has no double slash.
    setenv("HOME", "/home/lumo-tester/", 1);
    load();
    EXPECT_STREQ(outputFolder, "/home/lumo-tester/output video/");
}

TEST_F(ConversionSettingsTest, LoadThenSaveKeepsEveryValueAndOtherSections)
{
    // A comment and a section before [Destinate] and a [Tail] section after it check that save
    // rewrites the section in place and keeps text on both sides.
    const std::string other = "; kept comment\n[Other]\nName=Value\n\n";
    folder.write("option.ini", other + iniText(ChangedKeys) + "[Tail]\nx=1\n");
    folder.write("version.ini", "[General]\nVersion=2.31 beta\n");

    ConversionSettings settings = load();
    EXPECT_STREQ(settings.versionText(), "2.31 beta");
    EXPECT_STREQ(outputFolder, "/srv/videos out/");
    EXPECT_EQ(settings.outputFormat, 13);
    EXPECT_EQ(settings.aviResolution, 19);
    EXPECT_EQ(settings.volume, 40);
    EXPECT_EQ(settings.letterbox, 0);

    settings.save(folder.withSlash().c_str(), outputFolder);
    const std::string saved = folder.read("option.ini");
    EXPECT_EQ(sectionOf(saved, "Destinate"), ChangedKeys);
    EXPECT_EQ(sectionOf(saved, "Other"), (KeyValues{{"Name", "Value"}}));
    EXPECT_EQ(sectionOf(saved, "Tail"), (KeyValues{{"x", "1"}}));
    EXPECT_NE(saved.find("; kept comment"), std::string::npos);
    // version.ini is only read.
    EXPECT_EQ(folder.read("version.ini"), "[General]\nVersion=2.31 beta\n");

    // The saved file loads and saves to the same values again.
    ConversionSettings again = load();
    // Loading the saved file and saving again must give the same keys, so the file format
    // round-trips.
    again.save(folder.withSlash().c_str(), outputFolder);
    EXPECT_EQ(sectionOf(folder.read("option.ini"), "Destinate"), ChangedKeys);
}

// The member pointer lets one loop check a different field for each key.
struct ValueCase {
    const char* key;
    const char* text;
    std::int32_t ConversionSettings::*field;
    std::int32_t expected;
};

// The cases cover atoi-style parsing ("7abc" gives 7, "abc" and "" give 0, "+6" gives 6) and
// ranges: 40 is accepted for Volume but 41 and -1 give its default 20; 13 is the highest Output
// format and 14 gives 0.
TEST_F(ConversionSettingsTest, ValuesConvertLikeAtoiAndOutOfRangeFallsBackToDefault)
{
    const ValueCase cases[] = {
        // A present but empty value is 0, not the default.
        {"Volume", "", &ConversionSettings::volume, 0},
        {"Letterbox", "", &ConversionSettings::letterbox, 0},
        {"MPEG aspect ratio", "", &ConversionSettings::mpegAspect, 0},
        {"Output format", "7abc", &ConversionSettings::outputFormat, 7},
        {"Output format", "abc", &ConversionSettings::outputFormat, 0},
        {"AVI quality", "+6", &ConversionSettings::aviQuality, 6},
        {"Volume", "0", &ConversionSettings::volume, 0},
        {"Volume", "40", &ConversionSettings::volume, 40},
        {"AVI resolution", "19", &ConversionSettings::aviResolution, 19},
        {"MPEG resolution", "17", &ConversionSettings::mpegResolution, 17},
        // Outside the levels: the key's default.
        {"Volume", "41", &ConversionSettings::volume, 20},
        {"Volume", "-1", &ConversionSettings::volume, 20},
        {"Output format", "13", &ConversionSettings::outputFormat, 13},
        {"Output format", "14", &ConversionSettings::outputFormat, 0},
        {"HD resolution", "8", &ConversionSettings::hdResolution, 0},
        {"AVI resolution", "20", &ConversionSettings::aviResolution, 0},
        {"MPEG resolution", "18", &ConversionSettings::mpegResolution, 0},
        {"ASF video codec", "3", &ConversionSettings::asfVideoCodec, 2},
        {"WMV quality", "9", &ConversionSettings::wmvQuality, 5},
        {"DVD aspect ratio", "2", &ConversionSettings::dvdAspect, 1},
        {"Letterbox", "2", &ConversionSettings::letterbox, 1},
        {"TV mode", "99999999999999999999", &ConversionSettings::tvMode, 0},
        {"MPEG frame rate", "-99999999999999999999", &ConversionSettings::mpegFrameRate, 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // Each case writes a file holding only its one key, so every other field takes its default
        // and cannot affect the checked one.
        folder.write("option.ini", std::string("[Destinate]\n") + c.key + "=" + c.text + "\n");
        const ConversionSettings settings = load();
        EXPECT_EQ(settings.*c.field, c.expected);
    }
}

// A file of the version with ten formats (its 25 keys) loads unchanged; the
// keys of today's formats take their defaults and are appended on saving.
TEST_F(ConversionSettingsTest, FileOfTheTenFormatsLoadsWithDefaultsForTheNewKeys)
{
    // The first 25 keys run from "Letterbox" to "Volume"; index 2 is "Output format".
    const KeyValues oldKeys(ChangedKeys.begin(), ChangedKeys.begin() + 25);
    KeyValues tenFormats = oldKeys;
    tenFormats[2].second = "9";  // "Output format": ASF
    folder.write("option.ini", iniText(tenFormats));
    ConversionSettings settings = load();
    EXPECT_EQ(settings.outputFormat, 9);
    EXPECT_EQ(settings.aviResolution, 19);
    EXPECT_EQ(settings.mp4H264Quality, 3);
    EXPECT_EQ(settings.av1Quality, 3);
    EXPECT_EQ(settings.hdResolution, 0);

    settings.save(folder.withSlash().c_str(), outputFolder);
    KeyValues expected = tenFormats;
    // DefaultKeys from index 25 on are the six keys from "MP4 H.264 quality" to "HD frame rate",
    // which save appends after the old keys.
    expected.insert(expected.end(), DefaultKeys.begin() + 25, DefaultKeys.end());
    EXPECT_EQ(sectionOf(folder.read("option.ini"), "Destinate"), expected);
}

// Holds for every setting in the description, the ones added later too.
TEST_F(ConversionSettingsTest, EverySettingKeepsItsLevelsAndRejectsTheRest)
{
    std::string everyHighest = "[Destinate]\n";
    // SettingFields gives key, member pointer, default and highest level for each setting; for
    // each one, 0 and highest must load as written, while highest + 1 and -1 give the default.
    for (const SettingField& setting : SettingFields) {
        SCOPED_TRACE(setting.key);
        EXPECT_GE(setting.defaultValue, 0);
        EXPECT_LE(setting.defaultValue, setting.highest);
        // A default-built ConversionSettings must already hold each key's default, matching what a
        // missing file loads.
        EXPECT_EQ(ConversionSettings().*setting.field, setting.defaultValue);
        const std::string highest = std::to_string(setting.highest);
        everyHighest += std::string(setting.key) + "=" + highest + "\n";
        const struct {
            std::string text;
            std::int32_t expected;
        } cases[] = {
            {"0", 0},
            {highest, setting.highest},
            {std::to_string(setting.highest + 1), setting.defaultValue},
            {"-1", setting.defaultValue},
        };
        for (const auto& c : cases) {
            folder.write("option.ini", "[Destinate]\n" + std::string(setting.key) + "=" + c.text + "\n");
            EXPECT_EQ(load().*setting.field, c.expected) << c.text;
        }
    }

    // All at once, through a save and a load: nothing is lost or mixed up.
    folder.write("option.ini", everyHighest);
    // Every key is set to its highest level at once, so a key read into the wrong field shows up
    // as a wrong value.
    const ConversionSettings loaded = load();
    for (const SettingField& setting : SettingFields)
        EXPECT_EQ(loaded.*setting.field, setting.highest) << setting.key;
    loaded.save(folder.withSlash().c_str(), outputFolder);
    EXPECT_EQ(load(), loaded);
    // Checks that the loaded values differ from a default-built object, so the equality above does
    // not pass trivially.
    EXPECT_NE(load(), ConversionSettings());
}

TEST_F(ConversionSettingsTest, LongFolderLoadsAsItsFirst255Characters)
{
    // 1 + 298 + 1 gives 300 characters.
    const std::string longFolder = "/" + std::string(298, 'f') + "/";
    ASSERT_EQ(longFolder.size(), 300u);
    folder.write("option.ini", "[Destinate]\nTemporary folder=" + longFolder + "\n");
    load();
    // Only the first 255 characters of the folder are kept.
    EXPECT_EQ(std::string(outputFolder), longFolder.substr(0, 255));
}

} // namespace
