// Inputs of every container the converter's open dialog offers: the probe
// run reports their facts (to msgwatch when it is built) and the convert run
// turns each into every one of the ten output formats.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "EncoderTestSupport.h"
#include "FormatTable.h"

using namespace lumotest;

namespace {

// Facts of the generated clip for one container extension. Width, height and rate go to makeClip,
// while sampleRate and channels reach only SourceFacts, as what an output must keep where its
// clauses don't override them.
struct InputCase {
    const char* extension;
    int width;
    int height;
    double rate;
    int sampleRate;
    int channels;
};

// Names the parameter by its extension in gtest output.
void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << c.extension;
}

// The rm clip at 8000 Hz mono means Dvd_Ntsc_Ac3, which resamples but has no channels=, expects
// 48000 Hz and one channel.
const InputCase inputs[] = {
    {"avi", 160, 120, 25, 44100, 2}, {"mpg", 160, 120, 25, 44100, 2}, {"dat", 352, 288, 25, 44100, 2},
    {"wmv", 160, 120, 25, 44100, 2}, {"asf", 160, 120, 25, 44100, 2}, {"rm", 160, 120, 25, 8000, 1},
    {"mov", 160, 120, 30, 44100, 2}, {"3gp", 176, 144, 15, 22050, 1}, {"mp4", 160, 120, 25, 44100, 2},
    {"flv", 160, 120, 25, 44100, 2},
};

// The Avi_DivX_Mp3 clauses plus a scale to 320x240, used only for the probe runs below.
const char* const DivX =
    "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 "
    "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
    "-af volume=+0db:0:channels=2 -ofps 25.000000 -vf scale=320:240,harddup";

// TempDir is a member, so each test gets a fresh folder. A failed ASSERT in SetUp stops that test
// before its body runs.
class EncoderInputs : public ::testing::TestWithParam<InputCase> {
protected:
    void SetUp() override
    {
        const InputCase& c = GetParam();
        input = folder.file(std::string("clip.") + c.extension);
        std::string why;
        ASSERT_TRUE(makeClip(input, 2.0, c.width, c.height, c.rate, &why)) << why;
    }
    TempDir folder;
    std::string input;
};

TEST_P(EncoderInputs, ProbeReportsTheFacts)
{
    const InputCase& c = GetParam();
    MessageWatch watch;
    // Passes 1 and the watch handle where convert runs pass 0, 0; the next check then requires
    // that no output file was written.
    const RunResult result = run(encoderArgs(input, folder.file("probe.avi"), DivX, 1, watch.handle()), 60);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(fileExists(folder.file("probe.avi"))) << "a probe writes no output";
    // The exit-code and no-output checks above have already counted when the skip happens.
    if (!watch.started())
        GTEST_SKIP() << "msgwatch is not built";
    // Four reports must arrive in order. Ids 1 to 4 carry whole seconds, width, height and the
    // frame rate times 1e7, so 25 fps arrives as 250000000.
    const auto reports = encoderReports(watch.lines());
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].first, 1u);
    EXPECT_EQ(reports[0].second, 2) << "whole seconds";
    EXPECT_EQ(reports[1], std::make_pair(2ul, static_cast<long>(c.width)));
    EXPECT_EQ(reports[2], std::make_pair(3ul, static_cast<long>(c.height)));
    EXPECT_EQ(reports[3].first, 4u);
    EXPECT_NEAR(reports[3].second / 1e7, c.rate, 0.01);
}

// Two recordings joined into one transport stream, the second stamped 5000 s
// later: the probe reports the playing time, not the distance of the clocks.
TEST(EncoderInputsJoined, ProbeLeavesOutTheClockJump)
{
    TempDir folder;
    const std::string joined = folder.file("joined.ts");
    // Each part is a 3-second test pattern with sine audio. The second is stamped 5000 s later and
    // appended byte for byte after the first, so the joined stream carries a clock jump.
    for (const char* offset : {"0", "5000"}) {
        const std::string part = folder.file(std::string("part") + offset + ".ts");
        const RunResult made = run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3",
                                    "-f", "lavfi", "-i", "sine=duration=3", "-shortest", "-c:v", "mpeg2video", "-c:a", "mp2",
                                    "-output_ts_offset", offset, "-f", "mpegts", part});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        std::ifstream in(part, std::ios::binary);
        // The temporary stream opens in append mode for each part, so the second part lands after
        // the first in joined.ts.
        std::ofstream(joined, std::ios::binary | std::ios::app) << in.rdbuf();
    }
    MessageWatch watch;
    const RunResult result = run(encoderArgs(joined, folder.file("probe.avi"), DivX, 1, watch.handle()), 60);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    if (!watch.started())
        GTEST_SKIP() << "msgwatch is not built";
    const auto reports = encoderReports(watch.lines());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].first, 1u);
    EXPECT_NEAR(reports[0].second, 6, 1) << "seconds of both parts, without the gap";
}

// The clip is made in the test body, because each parameter pairs an input container with an
// output row.
class EncoderInputFormats : public ::testing::TestWithParam<std::tuple<InputCase, FormatCase>> {
protected:
    TempDir folder;
};

TEST_P(EncoderInputFormats, Converts)
{
    const auto& [in, format] = GetParam();
    const std::string input = folder.file(std::string("clip.") + in.extension);
    std::string why;
    ASSERT_TRUE(makeClip(input, 2.0, in.width, in.height, in.rate, &why)) << why;
    const std::string output = folder.file(std::string("out.") + format.extension);
    const RunResult result = run(encoderArgs(input, output, format.clauses, 0, 0), 120);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // SourceFacts takes width, height, rate, length, sample rate and channels in that order; 2.0
    // matches the length of the clip made above.
    expectOutputMatches(format, output, SourceFacts{in.width, in.height, in.rate, 2.0, in.sampleRate, in.channels});
}

// Crosses every input with every row of tenFormats, up to 100 tests named like mpg_to_Vcd_Pal.
INSTANTIATE_TEST_SUITE_P(ContainersToFormats, EncoderInputFormats,
                         ::testing::Combine(::testing::ValuesIn(inputs), ::testing::ValuesIn(tenFormats())),
                         [](const ::testing::TestParamInfo<std::tuple<InputCase, FormatCase>>& info) {
                             const std::string ext = std::get<0>(info.param).extension;
                             return (ext == "3gp" ? std::string("ThreeGp") : ext) + "_to_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Containers, EncoderInputs, ::testing::ValuesIn(inputs),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.extension == std::string("3gp") ? "ThreeGp" : info.param.extension);
                         });

}  // namespace
