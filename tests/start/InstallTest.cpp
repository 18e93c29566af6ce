// The program installed into a prefix: its desktop entry and AppStream data
// pass the desktop's own validators, its icons are in the icon theme, and
// the installed program, found on PATH, converts with its folder read-only.
#include <gtest/gtest.h>

#include "platform/kernel/Profile.h"
#include "tests/encoder/EncoderTestSupport.h"
#include "tests/start/StartSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG file's header chunk.
std::pair<int, int> pngSize(const std::string& path)
{
    // A PNG needs at least 24 bytes here: the 8 signature bytes, the first chunk's 4-byte length
    // and 4-byte type, then width at offset 16 and height at offset 20.
    const std::string data = lumotest::readFile(path);
    // Only bytes 1 to 3 of the signature are checked; a short or non-PNG file gives {0, 0}, which
    // fails the size expectations instead of reading past the end.
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // Reads a big-endian 32-bit number; each byte is cast to unsigned char first so bytes above
    // 127 do not sign-extend into the high bits, e.g. bytes 00 00 01 00 give 256.
    auto number = [&](std::size_t at) {
        return (static_cast<unsigned char>(data[at]) << 24) | (static_cast<unsigned char>(data[at + 1]) << 16) |
               (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
    };
    // Offsets 16 and 20 hold the header chunk's width and height, since PNG requires that chunk to
    // come first.
    return {number(16), number(20)};
}

// Each test installs afresh into its own temporary prefix, whose name holds a blank so installed
// paths with spaces are exercised.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefix = root.file("inst prefix");
        // A failed install ends the test here, with cmake's output shown, before any check reads
        // the prefix.
        const auto installed = lumotest::run({LUMO_CMAKE, "--install", LUMO_BUILD_DIR, "--prefix", prefix}, 300);
        ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    }

    lumotest::TempDir root;
    std::string prefix;
};

TEST_F(InstallTest, DesktopEntryMetadataAndIconsAreWhereDesktopsLookAndValid)
{
    const std::string entry = prefix + "/share/applications/lumo-converter.desktop";
    const std::string metainfo = prefix + "/share/metainfo/io.github.lumo.videoconverter.metainfo.xml";
    const auto desktop = lumotest::run({"desktop-file-validate", entry});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.err;
    // The validator must print nothing at all, so warnings fail the test as well as errors.
    EXPECT_EQ(desktop.out + desktop.err, "");
    const auto appstream = lumotest::run({"appstreamcli", "validate", "--no-net", "--pedantic", metainfo});
    EXPECT_EQ(appstream.exitCode, 0) << appstream.out << appstream.err;

    const std::string text = lumotest::readFile(entry);
    // The newlines on both sides make each key match a whole line, so a line such as
    // Exec=lumo-converter with arguments after it would not count.
    for (const char* line : {"\nExec=lumo-converter\n", "\nIcon=lumo-converter\n", "\nStartupWMClass=lumo-converter\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("video/x-msvideo;"), std::string::npos);

    for (int size : {16, 32, 48, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        // A missing icon reads as 0x0 and fails both expectations with its size name shown.
        const auto [width, height] = pngSize(prefix + "/share/icons/hicolor/" + name + "/apps/lumo-converter.png");
        EXPECT_EQ(width, size) << name;
        EXPECT_EQ(height, size) << name;
    }
}

TEST_F(InstallTest, TheInstalledProgramStartsFromPathAndConverts)
{
    std::string why;
    if (!starttest::canMakeReadOnly(&why))
        GTEST_SKIP() << why;
    const std::string programFolder = prefix + "/lib/lumo-video-converter";
    // The command in bin must resolve, through any links, to the program inside the lib folder.
    EXPECT_EQ(fs::canonical(prefix + "/bin/lumo-converter"), fs::path(programFolder) / "lumo-converter");

    starttest::Launch launch;
    launch.argv = {"lumo-converter"};
    launch.workingFolder = root.path();
    launch.driverLog = root.file("driver.log");
    launch.input = root.file("clip.avi");
    launch.outputFolder = root.file("converted/");
    launch.readOnlyFolder = programFolder;
    // PATH starts with the prefix's bin so the bare name in argv is found there; HOME and
    // XDG_CONFIG_HOME point into the temporary root, where the settings must land.
    launch.environment = {{"PATH", prefix + "/bin:/usr/bin:/bin"},
                          {"HOME", root.path()},
                          {"XDG_CONFIG_HOME", root.file("config")}};
    std::string clipWhy;
    ASSERT_TRUE(lumotest::makeClip(launch.input, 1, 96, 64, 25, &clipWhy)) << clipWhy;

    const auto outcome = starttest::runConverter(launch);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.log.find("Mission accomplished!"), std::string::npos) << outcome.log << outcome.err;
    EXPECT_GT(lumotest::fileSize(root.file("converted/clip.avi")), 0);
    // With the program folder read-only, the settings may not appear beside the program but under
    // XDG_CONFIG_HOME/lumo, holding the output folder the driver typed.
    EXPECT_FALSE(lumotest::fileExists(programFolder + "/option.ini"));
    char folder[1024] = {};
    GetPrivateProfileStringA("Destinate", "Temporary folder", "", folder, sizeof folder,
                             root.file("config/lumo/option.ini").c_str());
    EXPECT_EQ(std::string(folder), launch.outputFolder);
}

} // namespace
