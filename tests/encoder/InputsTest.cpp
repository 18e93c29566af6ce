// Inputs of every container the converter's open dialog offers: the probe
// run reports their facts (to msgwatch when it is built) and the convert run
// turns each into a DivX AVI and an MPEG-1 file.
#include <gtest/gtest.h>

#include <cmath>

#include "EncoderTestSupport.h"

using namespace lumotest;

namespace {

struct InputCase {
    const char* extension;
    int width;
    int height;
    double rate;
};

const InputCase inputs[] = {
    {"avi", 160, 120, 25}, {"mpg", 160, 120, 25}, {"dat", 352, 288, 25}, {"wmv", 160, 120, 25},
    {"asf", 160, 120, 25}, {"rm", 160, 120, 25},  {"mov", 160, 120, 30}, {"3gp", 176, 144, 15},
    {"mp4", 160, 120, 25}, {"flv", 160, 120, 25},
};

const char* const DivX =
    "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 "
    "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
    "-af volume=+0db:0:channels=2 -ofps 25.000000 -vf scale=320:240,harddup";

const char* const Mpeg1 =
    "-af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -oac lavc -ovc lavc "
    "-lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=800:vbitrate=800:vrc_maxrate=800:acodec=mp2:abitrate=128:autoaspect=1:aspect=4/3 "
    "-of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames -ofps 24000/1001 -vf scale=352:240,harddup";

void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << c.extension;
}

class InputsTest : public ::testing::TestWithParam<InputCase> {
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

TEST_P(InputsTest, ProbeReportsTheFacts)
{
    const InputCase& c = GetParam();
    MessageWatch watch;
    const RunResult result = run(encoderArgs(input, folder.file("probe.avi"), DivX, 1, watch.handle()), 60);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(fileExists(folder.file("probe.avi"))) << "a probe writes no output";
    if (!watch.started())
        GTEST_SKIP() << "msgwatch is not built";
    const auto reports = encoderReports(watch.lines());
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].first, 1u);
    EXPECT_EQ(reports[0].second, 2) << "whole seconds";
    EXPECT_EQ(reports[1], std::make_pair(2ul, static_cast<long>(c.width)));
    EXPECT_EQ(reports[2], std::make_pair(3ul, static_cast<long>(c.height)));
    EXPECT_EQ(reports[3].first, 4u);
    EXPECT_NEAR(reports[3].second / 1e7, c.rate, 0.01);
}

TEST_P(InputsTest, ConvertsToDivX)
{
    const std::string output = folder.file("out.avi");
    const RunResult result = run(encoderArgs(input, output, DivX, 0, 0), 120);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const ProbeInfo info = probe(output);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.format.at("format_name"), "avi");
    EXPECT_EQ(info.stream("video").at("codec_name"), "mpeg4");
    EXPECT_EQ(info.stream("video").at("codec_tag_string"), "DX50");
    EXPECT_EQ(number(info.stream("video"), "width"), 320);
    EXPECT_EQ(number(info.stream("video"), "height"), 240);
    EXPECT_NEAR(rateOf(info.stream("video").at("r_frame_rate")), 25, 0.01);
    EXPECT_EQ(info.stream("audio").at("codec_name"), "mp3");
    EXPECT_EQ(number(info.stream("audio"), "channels"), 2);
    EXPECT_NEAR(number(info.format, "duration"), 2.0, 0.35);
}

TEST_P(InputsTest, ConvertsToMpeg1)
{
    const std::string output = folder.file("out.mpg");
    const RunResult result = run(encoderArgs(input, output, Mpeg1, 0, 0), 120);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const ProbeInfo info = probe(output);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.format.at("format_name"), "mpeg");
    EXPECT_EQ(info.stream("video").at("codec_name"), "mpeg1video");
    EXPECT_NEAR(rateOf(info.stream("video").at("r_frame_rate")), 24000.0 / 1001, 0.01);
    EXPECT_EQ(info.stream("audio").at("codec_name"), "mp2");
    EXPECT_EQ(number(info.stream("audio"), "sample_rate"), 44100);
    EXPECT_EQ(number(info.stream("audio"), "channels"), 2);
    EXPECT_NEAR(number(info.format, "duration"), 2.0, 0.35);
}

INSTANTIATE_TEST_SUITE_P(Containers, InputsTest, ::testing::ValuesIn(inputs),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.extension == std::string("3gp") ? "ThreeGp" : info.param.extension);
                         });

}  // namespace
