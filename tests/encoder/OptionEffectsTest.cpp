// What single options do to the output: channel counts, derived sizes with
// the source's display aspect, borders, frame-rate conversion, the source's
// timing for Windows Media, volume.
#include <gtest/gtest.h>

#include <cmath>

#include "EncoderTestSupport.h"

using namespace lumotest;

namespace {

// Runs the encoder on short generated clips and checks, with ffprobe and ffmpeg filters, what one
// option does to the result. The fixture's clip makes a two-second 320x240, 25 fps test pattern
// with a 300 Hz sine through the ffmpeg tool, taking per-test codec options, and convert runs the
// encoder on it with the given option clauses into the same temporary folder. Lame is the shared
// prefix (MP3 audio, MPEG-4 video at 800 kbit/s in AVI) to which each test appends the option
// under test.
const char* const Lame = "-oac mp3lame -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800 -of lavf -lavfopts format=avi ";

class EncoderOptionEffects : public ::testing::Test {
protected:
    // Passes 0 and 0 as the last two encoderArgs values, the pair the report tests use for a plain
    // conversion with no window. A non-zero exit is recorded with the encoder's standard error,
    // but the path is still returned, so the later probe reports its own failure.
    std::string convert(const std::string& input, const std::string& name, const std::string& clauses)
    {
        const std::string output = folder.file(name);
        const RunResult result = run(encoderArgs(input, output, clauses, 0, 0));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return output;
    }
    // The extra options go after both inputs and before the output path, so they apply to the
    // output; -t 2 cuts both endless lavfi sources to two seconds.
    std::string clip(const std::string& name, const std::vector<std::string>& extra)
    {
        const std::string path = folder.file(name);
        std::vector<std::string> args = {"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                         "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
                                         "sine=frequency=300:sample_rate=48000", "-t", "2"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(path);
        EXPECT_EQ(run(args).exitCode, 0);
        return path;
    }
    // Each test gets a fresh temporary folder, and every clip, output and stats file is named
    // inside it.
    TempDir folder;
};

// mode=3 in -lameopts gives one channel from a stereo source, but a channels=2 clause in the
// volume filter overrides it.
TEST_F(EncoderOptionEffects, LameModeThreeIsMonoUnlessChannelsAreGiven)
{
    const std::string input = clip("in.avi", {"-c:v", "mpeg4", "-c:a", "mp2", "-ac", "2"});
    const auto mono = probe(convert(input, "mono.avi", std::string(Lame) + "-lameopts vbr=3:br=64:mode=3"));
    EXPECT_EQ(number(mono.stream("audio"), "channels"), 1);
    const auto stereo = probe(convert(input, "stereo.avi", std::string(Lame) + "-lameopts vbr=3:br=64:mode=3 -af volume=+0db:0:channels=2"));
    EXPECT_EQ(number(stereo.stream("audio"), "channels"), 2) << "the explicit channel count wins";
}

TEST_F(EncoderOptionEffects, SurroundSourceOnDvd)
{
    const std::string input = folder.file("surround.mkv");
    // pan copies the single sine channel into all six 5.1 positions, so the AC-3 source really has
    // six channels.
    ASSERT_EQ(run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f",
                   "lavfi", "-i", "sine=sample_rate=48000", "-t", "2", "-filter_complex", "[1:a]pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0[a]",
                   "-map", "0:v", "-map", "[a]", "-c:v", "mpeg4", "-c:a", "ac3", input})
                  .exitCode,
              0);
    // Ends with acodec= so each expectation below appends the audio codec name.
    const std::string dvd = "-oac lavc -ovc lavc -of mpeg -mpegopts format=dvd -af volume=+0db:0:lavcresample=48000 -srate 48000 "
                            "-ofps 25.000000 -vf scale=720:576,harddup -lavcopts vcodec=mpeg2video:keyint=15:vrc_buf_size=1835:"
                            "vrc_maxrate=9400:vbitrate=3000:abitrate=224:autoaspect=1:aspect=4/3:acodec=";
    // AC-3 output keeps all six channels, while MP2 output on the same settings comes out as two.
    EXPECT_EQ(number(probe(convert(input, "ac3.vob", dvd + "ac3")).stream("audio"), "channels"), 6);
    EXPECT_EQ(number(probe(convert(input, "mp2.vob", dvd + "mp2")).stream("audio"), "channels"), 2);
}

// A -3 side is derived from the other side and the 16:9 display aspect, not from the 4:3 stored
// size.
TEST_F(EncoderOptionEffects, DerivedSidesKeepTheSourceDisplayAspect)
{
    // 320x240 stored, shown 16:9 (anamorphic).
    const std::string input = clip("wide.avi", {"-c:v", "mpeg4", "-aspect", "16:9", "-c:a", "mp2"});
    // expand pads the 352x198 picture to the full 352x288 frame, giving a letterbox of the target
    // size.
    const auto letterbox = probe(convert(input, "letterbox.avi", std::string(Lame) + "-vf scale=352:-3,harddup,expand=352:288"));
    EXPECT_EQ(number(letterbox.stream("video"), "width"), 352);
    EXPECT_EQ(number(letterbox.stream("video"), "height"), 288);
    const auto scaled = probe(convert(input, "scaled.avi", std::string(Lame) + "-vf scale=352:-3"));
    EXPECT_EQ(number(scaled.stream("video"), "width"), 352);
    EXPECT_EQ(number(scaled.stream("video"), "height"), 198) << "352 / (16/9)";
    // 240 × 16/9 is 426.67, which becomes 426.
    const auto tall = probe(convert(input, "tall.avi", std::string(Lame) + "-vf scale=-3:240,harddup"));
    EXPECT_EQ(number(tall.stream("video"), "width"), 426) << "240 x 16/9, even";
    EXPECT_EQ(number(tall.stream("video"), "height"), 240);
}

// scale=-3:480 makes the 4:3 picture 640x480, and expand centres it in 852 columns, leaving (852 −
// 640) / 2 = 106 black columns on each side.
TEST_F(EncoderOptionEffects, PillarboxKeepsThePictureCentred)
{
    // A 4:3 source on a 16:9 frame: black bars left and right.
    const std::string input = clip("four-three.avi", {"-c:v", "mpeg4", "-q:v", "2", "-c:a", "mp2"});
    const std::string output =
        convert(input, "pillar.mpg",
                "-oac lavc -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=3000:acodec=mp2:aspect=16/9 -of lavf -lavfopts format=mpg "
                "-vf scale=-3:480,harddup,expand=852:480");
    const auto info = probe(output);
    EXPECT_EQ(number(info.stream("video"), "width"), 852);
    EXPECT_EQ(number(info.stream("video"), "height"), 480);
    // The left and right borders are black, the middle is not.
    auto brightness = [&](const std::string& crop) {
        const std::string stats = folder.file("stats.txt");
        run({"ffmpeg", "-v", "error", "-nostdin", "-i", output, "-frames:v", "1", "-vf",
             crop + ",signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=" + stats, "-f", "null", "-"});
        const std::string text = readFile(stats);
        const std::size_t at = text.find("YAVG=");
        // The offset 5 skips the characters of "YAVG=".
        return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + 5);
    };
    // Both 96-column strips lie inside the 106-column bars (756 + 96 = 852), and the 320x240
    // middle crop lies inside the 640-column picture.
    const double left = brightness("crop=96:480:0:0");
    const double right = brightness("crop=96:480:756:0");
    const double middle = brightness("crop=320:240:266:120");
    EXPECT_GE(left, 0);
    EXPECT_LT(left, 20.0);
    EXPECT_GE(right, 0);
    EXPECT_LT(right, 20.0);
    EXPECT_GT(middle, 40.0);
}

TEST_F(EncoderOptionEffects, FrameRateConversionAndSourceTiming)
{
    const std::string input = clip("in25.avi", {"-c:v", "mpeg4", "-c:a", "mp2"});
    // 30000/1001 resamples the 25 fps clip to 29.97 fps, so two seconds hold 59.94 frames.
    const auto thirty = probe(convert(input, "thirty.avi", std::string(Lame) + "-ofps 30000/1001"));
    EXPECT_NEAR(rateOf(thirty.stream("video").at("r_frame_rate")), 29.97, 0.01);
    // -count_frames decodes the stream so nb_read_frames is the real count, and csv=p=0 prints it
    // as a bare number for atoi.
    const RunResult frames = run({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v", "-show_entries",
                                  "stream=nb_read_frames", "-of", "csv=p=0", folder.file("thirty.avi")});
    EXPECT_NEAR(std::atoi(frames.out.c_str()), 60, 1) << "two seconds at 29.97";
    const auto kept = probe(convert(input, "kept.wmv",
                                    "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav2:vqscale=16:abitrate=128 "
                                    "-of lavf -lavfopts format=wmv -ofps 1000.000000"));
    EXPECT_NEAR(rateOf(kept.stream("video").at("r_frame_rate")), 25, 0.01) << "1000 keeps the source's frames";
    const RunResult keptFrames = run({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v", "-show_entries",
                                      "stream=nb_read_frames", "-of", "csv=p=0", folder.file("kept.wmv")});
    // Two seconds at the kept 25 fps is exactly 50 frames.
    EXPECT_EQ(std::atoi(keptFrames.out.c_str()), 50);
}

TEST_F(EncoderOptionEffects, VolumeGain)
{
    const std::string input = clip("tone.avi", {"-c:v", "mpeg4", "-c:a", "pcm_s16le", "-af", "volume=-20dB"});
    // Reads mean_volume from volumedetect's summary on standard error; the offset 12 skips
    // "mean_volume:", and a missing summary gives 0.0.
    auto level = [&](const std::string& path) {
        const RunResult r = run({"ffmpeg", "-nostdin", "-hide_banner", "-i", path, "-vn", "-af", "volumedetect", "-f", "null", "-"});
        const std::size_t at = r.err.find("mean_volume:");
        return at == std::string::npos ? 0.0 : std::atof(r.err.c_str() + at + 12);
    };
    // All three runs pass channels=2, so only the gain differs, and comparing with the plain run
    // cancels any level change the codec itself makes.
    const double plain = level(convert(input, "plain.avi", std::string(Lame) + "-af volume=+0db:0:channels=2"));
    const double louder = level(convert(input, "louder.avi", std::string(Lame) + "-af volume=+6db:0:channels=2"));
    const double softer = level(convert(input, "softer.avi", std::string(Lame) + "-af volume=-15db:0:channels=2"));
    EXPECT_NEAR(louder - plain, 6.0, 0.5);
    EXPECT_NEAR(softer - plain, -15.0, 0.5);
}

}  // namespace
