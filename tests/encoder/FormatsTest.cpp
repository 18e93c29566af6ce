// The ten output formats, with the clause strings the converter builds,
// from a small AVI clip: ffprobe must read each output with the
// asked codecs, size, frame rate, audio and about the source's length; the
// disc formats must have their pack structure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "EncoderTestSupport.h"
#include "FormatTable.h"

using namespace lumotest;

namespace {

class EncoderFormats : public ::testing::TestWithParam<FormatCase> {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempDir>();
        input = folder->file("source.avi");
        std::string why;
        made = makeClip(input, 3.0, 160, 120, 25, &why);
        if (!made)
            std::fprintf(stderr, "cannot make the test clip: %s\n", why.c_str());
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<TempDir> folder;
    static std::string input;
    static bool made;
};

std::unique_ptr<TempDir> EncoderFormats::folder;
std::string EncoderFormats::input;
bool EncoderFormats::made = false;

TEST_P(EncoderFormats, ConvertsWithTheConverterClauses)
{
    ASSERT_TRUE(made);
    const FormatCase& c = GetParam();
    const std::string output = folder->file(std::string("out_") + c.name + "." + c.extension);
    const RunResult result = run(encoderArgs(input, output, c.clauses, 0, 0), 120);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(fileExists(output));

    expectOutputMatches(c, output, SourceFacts{});

    if (c.packSize) {
        // Whole sectors, each one a pack: pack start code at every sector.
        const std::string data = readFile(output);
        ASSERT_GT(data.size(), 10u * c.packSize);
        EXPECT_EQ(data.size() % c.packSize, 0u) << "the file is whole packs of " << c.packSize << " bytes";
        // The VCD standard's padding sectors are all zeros (no pack header).
        const std::string zeroSector(c.packSize, '\0');
        std::size_t misplaced = 0;
        std::size_t packs = 0;
        for (std::size_t offset = 0; offset + c.packSize <= data.size(); offset += c.packSize) {
            if (data.compare(offset, 4, std::string("\x00\x00\x01\xba", 4)) == 0)
                ++packs;
            else if (c.packSize != 2324 || data.compare(offset, c.packSize, zeroSector) != 0)
                ++misplaced;
        }
        EXPECT_GT(packs, 10u);
        EXPECT_EQ(misplaced, 0u) << "sectors that do not start with a pack header";
        if (c.packSize == 2048) {
            // DVD: navigation packs (private stream 2) at the start of each VOBU.
            EXPECT_NE(data.find(std::string("\x00\x00\x01\xbf", 4)), std::string::npos) << "DVD navigation packs";
        }
    }
    // A disc-authoring tool takes the output (when the tool is installed).
    if (c.packSize == 2324 && programAvailable("vcdimager")) {
        const bool vcd = std::string(c.videoCodec) == "mpeg1video";
        const RunResult image = run({"vcdimager", "-t", vcd ? "vcd2" : "svcd", "-c", output + ".cue", "-b", output + ".bin",
                                     output},
                                    120);
        EXPECT_EQ(image.exitCode, 0) << image.out << image.err;
        EXPECT_NE(image.out.find("finished ok"), std::string::npos) << image.out << image.err;
        std::remove((output + ".cue").c_str());
        std::remove((output + ".bin").c_str());
    }
    if (c.packSize == 2048 && programAvailable("dvdauthor")) {
        const std::string standard = c.height == 480 ? "VIDEO_FORMAT=NTSC" : "VIDEO_FORMAT=PAL";
        const RunResult authored = run({"env", standard, "dvdauthor", "-o", output + ".dvd", "-t", output}, 120);
        EXPECT_EQ(authored.exitCode, 0) << authored.err;
        EXPECT_EQ(authored.err.find("ERR:"), std::string::npos) << authored.err;
        EXPECT_TRUE(fileExists(output + ".dvd/VIDEO_TS/VTS_01_1.VOB")) << authored.err;
        run({"rm", "-rf", output + ".dvd"});
    }
    // Nothing is left beside the output.
    for (const std::string& name : folder->entries())
        EXPECT_EQ(name.find(".lumoenc-part"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(TenFormats, EncoderFormats, ::testing::ValuesIn(formatCases()),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

}  // namespace
