// What phones record: pictures stored sideways with a display rotation,
// variable frame rates, 10-bit 4:2:2 with a colour description, odd sizes,
// no sound. Each converted to an old and a new format and held against what
// the ffmpeg tool makes of the same source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "EncoderTestSupport.h"
#include "FormatTable.h"

using namespace lumotest;

namespace {

const FormatCase& formatCase(const std::string& name)
{
    for (const FormatCase& c : formatCases())
        if (name == c.name)
            return c;
    throw std::runtime_error("no format case " + name);
}

// Runs the ffmpeg tool quietly; true when it succeeded.
bool ffmpeg(const std::vector<std::string>& arguments, std::string* why = nullptr)
{
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-threads", "1"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const RunResult result = run(args, 120);
    if (why)
        *why = result.err;
    return result.exitCode == 0;
}

// The average PSNR in dB of two videos of the same size, frame by frame.
double psnr(const std::string& a, const std::string& b)
{
    const RunResult result = run({"ffmpeg", "-hide_banner", "-nostdin", "-i", a, "-i", b, "-lavfi", "[0:v][1:v]psnr",
                                  "-f", "null", "-"},
                                 120);
    const auto at = result.err.find("average:");
    if (at == std::string::npos)
        return 0;
    const std::string value = result.err.substr(at + 8, result.err.find(' ', at) - at - 8);
    return value == "inf" ? 100.0 : std::atof(value.c_str());
}

class EncoderPhoneSources : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempDir>();
        std::string why;
        made = makeClip(folder->file("upright.mp4"), 2.0, 160, 120, 25, &why);
        for (int degrees : {90, 180, 270})
            made = made && ffmpeg({"-i", folder->file("upright.mp4"), "-c", "copy", "-metadata:s:v",
                                   "rotate=" + std::to_string(degrees), rotated(degrees)},
                                  &why);
        // 30 frames a second for two seconds, then one picture in three.
        made = made && ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=30:d=4,select='lt(n\\,60)+not(mod(n\\,3))'",
                               "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:d=4", "-c:v", "libx264",
                               "-preset", "ultrafast", "-vsync", "vfr", "-c:a", "aac", folder->file("vfr.mkv")},
                              &why);
        if (!made)
            std::fprintf(stderr, "cannot make the test clips: %s\n", why.c_str());
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::string rotated(int degrees) { return folder->file("rotated" + std::to_string(degrees) + ".mp4"); }

    static RunResult convert(const std::string& input, const std::string& output, const std::string& clauses)
    {
        return run(encoderArgs(input, output, clauses, 0, 0), 120);
    }

    static std::unique_ptr<TempDir> folder;
    static bool made;
};

std::unique_ptr<TempDir> EncoderPhoneSources::folder;
bool EncoderPhoneSources::made = false;

// Each rotation, to DivX AVI and to H.264 MP4: the size, length and picture
// of the ffmpeg tool's output of the same source at the same rate.
TEST_F(EncoderPhoneSources, RotatedSourcesComeOutUpright)
{
    ASSERT_TRUE(made);
    for (int degrees : {90, 180, 270}) {
        for (const char* name : {"Avi_DivX_Mp3", "Mp4_H264_Aac"}) {
            const FormatCase& c = formatCase(name);
            SCOPED_TRACE(std::string(name) + " from a source turned " + std::to_string(degrees));
            const std::string ours = folder->file("ours" + std::to_string(degrees) + "." + c.extension);
            const std::string theirs = folder->file("theirs" + std::to_string(degrees) + "." + c.extension);
            const RunResult result = convert(rotated(degrees), ours, c.clauses);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            ASSERT_TRUE(ffmpeg({"-i", rotated(degrees), "-r", "25", "-q:v", "2", theirs}));
            const ProbeInfo a = probe(ours);
            const ProbeInfo b = probe(theirs);
            const auto va = a.stream("video");
            const auto vb = b.stream("video");
            const bool sideways = degrees != 180;
            EXPECT_EQ(number(va, "width"), sideways ? 120 : 160);
            EXPECT_EQ(number(va, "width"), number(vb, "width"));
            EXPECT_EQ(number(va, "height"), number(vb, "height"));
            EXPECT_NEAR(number(a.format, "duration"), number(b.format, "duration"), 0.1);
            // The same way up: a picture turned the other way differs widely.
            EXPECT_GT(psnr(ours, theirs), 25.0);
        }
    }
}

TEST_F(EncoderPhoneSources, ProbeReportsTheDisplayedSize)
{
    ASSERT_TRUE(made);
    for (int degrees : {90, 180}) {
        MessageWatch watch;
        ASSERT_TRUE(watch.started());
        const RunResult result = run(encoderArgs(rotated(degrees), folder->file("p.avi"), "", 1, watch.handle()));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto reports = encoderReports(watch.lines());
        const std::vector<std::pair<unsigned long, long>> expected = {
            {1, 2}, {2, degrees == 90 ? 120 : 160}, {3, degrees == 90 ? 160 : 120}, {4, 250000000}};
        EXPECT_EQ(reports, expected) << degrees;
    }
}

// A variable-rate source keeps its length, picture count and sound in step,
// as the ffmpeg tool converts it at a constant rate.
TEST_F(EncoderPhoneSources, VariableFrameRateKeepsLengthAndSync)
{
    ASSERT_TRUE(made);
    const std::string input = folder->file("vfr.mkv");
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Avi_DivX_Mp3", {"-r", "25", "-c:v", "mpeg4", "-c:a", "libmp3lame"}},
        {"Mp4_H264_Aac", {"-r", "25", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}},
        {"Webm_Vp9_Opus", {"-r", "25", "-c:v", "libvpx-vp9", "-cpu-used", "8", "-c:a", "libopus"}},
    };
    for (const auto& [name, tool] : cases) {
        const FormatCase& c = formatCase(name);
        SCOPED_TRACE(name);
        const std::string ours = folder->file(std::string("vfr_ours.") + c.extension);
        const std::string theirs = folder->file(std::string("vfr_theirs.") + c.extension);
        const RunResult result = convert(input, ours, c.clauses);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> args = {"-i", input};
        args.insert(args.end(), tool.begin(), tool.end());
        args.push_back(theirs);
        ASSERT_TRUE(ffmpeg(args));
        // Every picture at the constant rate: the ffmpeg tool skips the
        // repeated ones in AVI and WebM, so only the lengths compare.
        const RunResult counted = run({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v",
                                       "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", ours});
        EXPECT_NEAR(std::atoi(counted.out.c_str()), 100, 1);
        const ProbeInfo a = probe(ours);
        const ProbeInfo b = probe(theirs);
        EXPECT_NEAR(number(a.format, "duration"), number(b.format, "duration"), 0.1);
        const double video = number(a.stream("video"), "duration");
        const double audio = number(a.stream("audio"), "duration");
        if (video > 0 && audio > 0) {
            EXPECT_NEAR(video, audio, 0.1);
        }
    }
}

// 10-bit 4:2:2 at an odd size with a wide-gamut colour description: 8-bit
// 4:2:0 at the even size below, the description kept where the container
// carries it.
TEST_F(EncoderPhoneSources, TenBitOddSizedSourceBecomesWhatTheTargetTakes)
{
    ASSERT_TRUE(made);
    const std::string input = folder->file("hdr.mkv");
    std::string why;
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=161x121:rate=25:d=1", "-f", "lavfi", "-i",
                        "sine=sample_rate=22050:d=1", "-c:v", "ffv1", "-pix_fmt",
                        "yuv422p10le", "-color_primaries", "bt2020", "-color_trc", "smpte2084", "-colorspace",
                        "bt2020nc", "-c:a", "pcm_s16le", input},
                       &why))
        << why;
    for (const char* name : {"Mp4_H264_Aac", "Mp4_H265_Aac", "Webm_Vp9_Opus", "Mkv_Av1_Opus", "Avi_DivX_Mp3"}) {
        const FormatCase& c = formatCase(name);
        SCOPED_TRACE(name);
        const std::string output = folder->file(std::string("hdr_") + name + "." + c.extension);
        const RunResult result = convert(input, output, c.clauses);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const ProbeInfo info = probe(output);
        const auto video = info.stream("video");
        EXPECT_EQ(video.at("pix_fmt"), "yuv420p");
        const bool scaled = std::string(c.clauses).find("-vf ") != std::string::npos;
        EXPECT_EQ(number(video, "width"), scaled ? c.width : 160);
        EXPECT_EQ(number(video, "height"), scaled ? c.height : 120);
        if (*c.profile) {
            EXPECT_EQ(video.at("profile"), c.profile);
            EXPECT_EQ(video.at("color_primaries"), "bt2020");
            EXPECT_EQ(video.at("color_transfer"), "smpte2084");
            EXPECT_EQ(video.at("color_space"), "bt2020nc");
        }
        EXPECT_EQ(info.count("audio"), 1);
    }
}

// No sound: every format gets a silent track as long as the picture.
TEST_F(EncoderPhoneSources, SilentSourceGetsASilentTrack)
{
    ASSERT_TRUE(made);
    const std::string input = folder->file("mute.mp4");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=2", "-c:v", "libx264", "-preset",
                        "ultrafast", input}));
    for (const char* name : {"Mp4_H264_Aac", "Webm_Vp9_Opus"}) {
        const FormatCase& c = formatCase(name);
        SCOPED_TRACE(name);
        const std::string output = folder->file(std::string("mute_out.") + c.extension);
        const RunResult result = convert(input, output, c.clauses);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const ProbeInfo info = probe(output);
        ASSERT_EQ(info.count("audio"), 1);
        EXPECT_EQ(info.stream("audio").at("codec_name"), c.audioCodec);
        EXPECT_NEAR(number(info.format, "duration"), 2.0, 0.1);
    }
}

// A tiny RGB picture: VP9 takes it as BT.601 YUV; AV1 cannot go below
// 64x64 and says so, leaving no file.
TEST_F(EncoderPhoneSources, TinyRgbSource)
{
    ASSERT_TRUE(made);
    const std::string input = folder->file("tiny.mkv");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=25:d=1", "-c:v", "ffv1", input}));
    const RunResult vp9 = convert(input, folder->file("tiny.webm"), formatCase("Webm_Vp9_Opus").clauses);
    ASSERT_EQ(vp9.exitCode, 0) << vp9.err;
    const auto video = probe(folder->file("tiny.webm")).stream("video");
    EXPECT_EQ(number(video, "width"), 32);
    EXPECT_EQ(video.at("color_space"), "smpte170m");
    const RunResult av1 = convert(input, folder->file("tiny_av1.mkv"), "-oac opus -ovc svtav1 -of lavf -lavfopts format=mkv");
    EXPECT_EQ(av1.exitCode, 1);
    EXPECT_NE(av1.err.find("AV1 needs a picture of at least 64x64; the output would be 32x32"), std::string::npos)
        << av1.err;
    for (const std::string& entry : folder->entries())
        EXPECT_EQ(entry.find("tiny_av1"), std::string::npos) << entry;
}

// A container that cannot hold the codec is refused before anything is
// written.
TEST_F(EncoderPhoneSources, ContainerRefusesAForeignCodec)
{
    ASSERT_TRUE(made);
    const std::string output = folder->file("foreign.mp4");
    const RunResult result = convert(folder->file("upright.mp4"), output,
                                     "-oac lavc -ovc x264 -lavcopts acodec=wmav2 -of lavf -lavfopts format=mp4");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("the mp4 format cannot hold wmav2"), std::string::npos) << result.err;
    for (const std::string& entry : folder->entries())
        EXPECT_EQ(entry.find("foreign"), std::string::npos) << entry;
}

}  // namespace
