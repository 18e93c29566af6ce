// Bad inputs and bad requests end with a clear message and a non-zero exit,
// never a crash or a hang, and leave no file behind.
#include <gtest/gtest.h>

#include "EncoderTestSupport.h"

using namespace lumotest;

namespace {

// One converter clause string shared by the runs in this file, passed as the clause argument of
// encoderArgs.
const char* const DivX =
    "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 "
    "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
    "-af volume=+0db:0:channels=2 -ofps 25.000000";

// Each test gets its own TempDir through the folder member, so output and leftover part files are
// checked per test.
class EncoderBadInputs : public ::testing::Test {
protected:
    // Runs a probe (to msgwatch when built) and a conversion of the input;
    // both must fail cleanly.
    void expectRejected(const std::string& input, const std::string& why)
    {
        // Both runs target the same output path, so the checks after the convert run also cover
        // anything the probe run might leave.
        const std::string output = folder.file("out.avi");
        {
            // The watch exists only inside this block, and its handle goes into the probe run's
            // window argument.
            MessageWatch watch;
            const RunResult probeRun = run(encoderArgs(input, output, DivX, 1, watch.handle()), 60);
            EXPECT_FALSE(probeRun.timedOut) << why;
            // An exit code from 1 to 127 counts as a clean failure, and 128 or more is taken as a
            // crash.
            EXPECT_GT(probeRun.exitCode, 0) << why;
            EXPECT_LT(probeRun.exitCode, 128) << why << ": no crash";
            // Every error text must carry the lumoenc: prefix.
            EXPECT_NE(probeRun.err.find("lumoenc: "), std::string::npos) << why << ": " << probeRun.err;
            // If the watch did not start, the report check is skipped and only exit status and
            // message are checked.
            if (watch.started()) {
                const auto reports = encoderReports(watch.lines());
                bool failed = false;
                // Only reports of kinds 1 to 4 count, and one of them with a value of zero or less
                // is enough.
                for (const auto& [kind, value] : reports)
                    if (kind >= 1 && kind <= 4 && value <= 0)
                        failed = true;
                EXPECT_TRUE(failed) << why << ": the probe must report a zero";
            }
        }
        // The convert run uses mode 0 and window 0, with no watch.
        const RunResult convertRun = run(encoderArgs(input, output, DivX, 0, 0), 60);
        EXPECT_FALSE(convertRun.timedOut) << why;
        EXPECT_GT(convertRun.exitCode, 0) << why;
        EXPECT_LT(convertRun.exitCode, 128) << why << ": no crash";
        EXPECT_NE(convertRun.err.find("lumoenc: "), std::string::npos) << why;
        // After a failed convert, neither the output nor any name containing .lumoenc-part may
        // remain in the folder.
        EXPECT_FALSE(fileExists(output)) << why;
        for (const std::string& name : folder.entries())
            EXPECT_EQ(name.find(".lumoenc-part"), std::string::npos) << why << ": " << name;
    }
    TempDir folder;
};

TEST_F(EncoderBadInputs, MissingFile)
{
    expectRejected(folder.file("missing.avi"), "missing file");
}

TEST_F(EncoderBadInputs, DevicesAndFolders)
{
    expectRejected("/dev/zero", "a device");
    expectRejected(folder.path(), "a folder");
}

TEST_F(EncoderBadInputs, ZeroByteFile)
{
    writeFile(folder.file("empty.avi"), "");
    expectRejected(folder.file("empty.avi"), "zero-byte file");
}

TEST_F(EncoderBadInputs, TextNamedAvi)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "This is not a video, just a line of text in a file named like one.\n";
    writeFile(folder.file("text.avi"), text);
    expectRejected(folder.file("text.avi"), "text file named .avi");
}

TEST_F(EncoderBadInputs, AudioOnly)
{
    const std::string path = folder.file("tone.mp3");
    // ASSERT stops the test if ffmpeg fails to make the input, so expectRejected never runs on a
    // missing file.
    ASSERT_EQ(run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                   "-c:a", "libmp3lame", path})
                  .exitCode,
              0);
    expectRejected(path, "audio-only file");
    // Named like a video, too.
    const std::string avi = folder.file("tone.avi");
    ASSERT_EQ(run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                   "-c:a", "libmp3lame", avi})
                  .exitCode,
              0);
    expectRejected(avi, "audio-only AVI");
}

TEST_F(EncoderBadInputs, TruncatedMp4)
{
    const std::string whole = folder.file("whole.mp4");
    ASSERT_TRUE(makeClip(whole, 2.0, 160, 120, 25));
    const std::string data = readFile(whole);
    // moov at the end (the default): cutting the tail loses the index.
    writeFile(folder.file("cut.mp4"), data.substr(0, data.size() / 2));
    expectRejected(folder.file("cut.mp4"), "truncated MP4");
}

TEST_F(EncoderBadInputs, HeaderOnlyAvi)
{
    const std::string whole = folder.file("whole.avi");
    ASSERT_TRUE(makeClip(whole, 2.0, 160, 120, 25));
    const std::string data = readFile(whole);
    // Keeps the first 600 bytes and nothing after them.
    writeFile(folder.file("header.avi"), data.substr(0, 600));
    expectRejected(folder.file("header.avi"), "AVI cut after its header");
}

TEST_F(EncoderBadInputs, TruncatedAviStillConverts)
{
    // Cut in the middle of the data: what is there is converted.
    const std::string whole = folder.file("whole.avi");
    ASSERT_TRUE(makeClip(whole, 3.0, 160, 120, 25));
    const std::string data = readFile(whole);
    writeFile(folder.file("half.avi"), data.substr(0, data.size() / 2));
    const std::string output = folder.file("half-out.avi");
    // Unlike the other damaged files, this one must convert with exit 0 and yield an mpeg4 video
    // stream.
    const RunResult result = run(encoderArgs(folder.file("half.avi"), output, DivX, 0, 0), 60);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const ProbeInfo info = probe(output);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.stream("video").at("codec_name"), "mpeg4");
}

TEST_F(EncoderBadInputs, AbsurdPictureSizeInTheHeader)
{
    // A YUV4MPEG stream that claims a picture of 60000 x 60000.
    writeFile(folder.file("huge.y4m"), "YUV4MPEG2 W60000 H60000 F25:1 Ip A1:1 C420jpeg\nFRAME\n" + std::string(4096, '\x10'));
    expectRejected(folder.file("huge.y4m"), "60000 x 60000 picture");
    // AVIs whose headers claim 40000 x 40000.
    const auto patched = [&](const std::string& source, const std::string& target) {
        std::string data = readFile(source);
        // For each chunk tag, writes 40000 as a little-endian 32-bit number into two adjacent
        // 4-byte fields, the given distance past the tag's first occurrence. If either tag is
        // missing the lambda returns false and writes no file.
        for (const auto& [chunk, offset] : {std::pair<std::string, std::size_t>{"avih", 8 + 32}, {"strf", 8 + 4}}) {
            const std::size_t at = data.find(chunk);
            if (at == std::string::npos)
                return false;
            for (std::size_t side = 0; side < 2; ++side)
                for (int b = 0; b < 4; ++b)
                    data[at + offset + side * 4 + b] = static_cast<char>((40000u >> (8 * b)) & 0xff);
        }
        writeFile(target, data);
        return true;
    };
    // Raw pictures: the header is all there is, so the file is refused.
    const std::string raw = folder.file("raw.avi");
    ASSERT_EQ(run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=32x24:rate=5", "-t", "1",
                   "-c:v", "rawvideo", "-pix_fmt", "yuv420p", raw})
                  .exitCode,
              0);
    ASSERT_TRUE(patched(raw, folder.file("huge-raw.avi")));
    expectRejected(folder.file("huge-raw.avi"), "raw AVI claiming 40000 x 40000");
    // MPEG-4 pictures carry their real size: the file converts at 160 x 120.
    const std::string small = folder.file("small.avi");
    ASSERT_TRUE(makeClip(small, 1.0, 160, 120, 25));
    ASSERT_TRUE(patched(small, folder.file("huge.avi")));
    // The patched MPEG-4 file may convert or be refused. Either way it must not time out or crash,
    // and a successful run must report the real width of 160.
    const RunResult result = run(encoderArgs(folder.file("huge.avi"), folder.file("real.avi"), DivX, 0, 0), 60);
    EXPECT_FALSE(result.timedOut);
    EXPECT_LT(result.exitCode, 128) << "no crash";
    if (result.exitCode == 0) {
        const ProbeInfo info = probe(folder.file("real.avi"));
        EXPECT_EQ(number(info.stream("video"), "width"), 160);
    }
}

TEST_F(EncoderBadInputs, RandomBytes)
{
    std::string noise(200000, '\0');
    // A fixed seed writes the same 200000 bytes every run. Each byte is the state shifted right by
    // 16, and the char cast keeps its low eight bits.
    unsigned state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    writeFile(folder.file("noise.mpg"), noise);
    expectRejected(folder.file("noise.mpg"), "random bytes named .mpg");
}

TEST_F(EncoderBadInputs, UnknownOptionIsRejected)
{
    const std::string input = folder.file("clip.avi");
    ASSERT_TRUE(makeClip(input, 1.0, 160, 120, 25));
    const RunResult result = run({lumoencPath(), input, "-o", folder.file("o.avi"), "-frobnicate", "1", "0", "0"});
    // An option error exits with 2, while an unwritable output folder exits with 1, so the two
    // kinds of failure can be told apart.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("unknown option -frobnicate"), std::string::npos) << result.err;
    EXPECT_FALSE(fileExists(folder.file("o.avi")));
}

TEST_F(EncoderBadInputs, AbsurdOutputSizeIsRejected)
{
    const std::string input = folder.file("clip.avi");
    ASSERT_TRUE(makeClip(input, 1.0, 160, 120, 25));
    // The scale clause comes after the shared clauses and is refused by the size check with exit
    // code 2.
    const RunResult result = run(encoderArgs(input, folder.file("o.avi"), std::string(DivX) + " -vf scale=100000:100000", 0, 0));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("too large"), std::string::npos) << result.err;
}

TEST_F(EncoderBadInputs, UnwritableOutputFolder)
{
    const std::string input = folder.file("clip.avi");
    ASSERT_TRUE(makeClip(input, 1.0, 160, 120, 25));
    const RunResult result = run(encoderArgs(input, folder.file("no/such/folder/o.avi"), DivX, 0, 0));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot create"), std::string::npos) << result.err;
}

TEST_F(EncoderBadInputs, ExistingOutputIsReplacedOnlyWhenComplete)
{
    const std::string input = folder.file("clip.avi");
    ASSERT_TRUE(makeClip(input, 1.0, 160, 120, 25));
    const std::string output = folder.file("keep.avi");
    // Known contents let the test see whether the failing run touched the file.
    writeFile(output, "old contents");
    // A failing run leaves the old file alone.
    writeFile(folder.file("empty.avi"), "");
    // A zero-byte input makes this run fail before anything replaces the existing output.
    EXPECT_NE(run(encoderArgs(folder.file("empty.avi"), output, DivX, 0, 0)).exitCode, 0);
    EXPECT_EQ(readFile(output), "old contents");
    // A complete run replaces it.
    EXPECT_EQ(run(encoderArgs(input, output, DivX, 0, 0)).exitCode, 0);
    // After a complete run the file must parse as media, so the old text is gone.
    EXPECT_TRUE(probe(output).ok);
}

TEST_F(EncoderBadInputs, HelpDocumentsTheOptions)
{
    // Help goes to standard output and exits with 0.
    const RunResult result = run({lumoencPath(), "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("-lavcopts"), std::string::npos);
    EXPECT_NE(result.out.find("-endpos"), std::string::npos);
}

TEST_F(EncoderBadInputs, VideoWithoutAudioGetsSilence)
{
    const std::string input = folder.file("silent.avi");
    ASSERT_EQ(run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "2",
                   "-c:v", "mpeg4", input})
                  .exitCode,
              0);
    const std::string output = folder.file("silent.vob");
    // The input has no audio stream and the clause sets no channels key. The output must still
    // hold exactly one audio stream and last 2 seconds, within 0.3.
    const RunResult result = run(encoderArgs(input, output,
                                             "-oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg2video:keyint=15:vrc_buf_size=1835:"
                                             "vrc_maxrate=9400:vbitrate=800:acodec=mp2:abitrate=112:autoaspect=1:aspect=4/3 "
                                             "-mpegopts format=dvd -af volume=+0db:0:lavcresample=48000 -srate 48000 -ofps 25.000000 "
                                             "-vf scale=720:576,harddup",
                                             0, 0));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const ProbeInfo info = probe(output);
    EXPECT_EQ(info.count("audio"), 1);
    EXPECT_NEAR(number(info.format, "duration"), 2.0, 0.3);
}

}  // namespace

namespace {

TEST(EncoderOddPaths, BlanksQuotesAndUtf8InPaths)
{
    TempDir folder;
    const std::string sub = folder.file("output video");
    ASSERT_EQ(run({"mkdir", "-p", sub}).exitCode, 0);
    // The name holds blanks, quotes, an option-like -o and non-ASCII letters. Each path is passed
    // to run as one word of the list.
    const std::string input = folder.file("my \"holiday\" clip -o été.avi");
    ASSERT_TRUE(makeClip(input, 1.0, 160, 120, 25));
    const std::string output = sub + "/my \"holiday\" clip -o été.avi";
    const RunResult result = run(encoderArgs(input, output, DivX, 0, 0));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(probe(output).ok);
}

TEST(EncoderJoinedStreams, ClockJumpIsTakenOut)
{
    TempDir folder;
    const std::string first = folder.file("a.mpg");
    const std::string second = folder.file("b.mpg");
    // Two 2-second program streams are made, the second with its timestamps offset by 100 seconds.
    for (const auto& [path, offset] : {std::pair<std::string, const char*>{first, "0"}, {second, "100"}})
        ASSERT_EQ(run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f",
                       "lavfi", "-i", "sine", "-t", "2", "-c:v", "mpeg2video", "-c:a", "mp2", "-output_ts_offset", offset,
                       "-f", "mpeg", path})
                      .exitCode,
                  0);
    // Joining the raw bytes gives one file whose clock jumps. The output must last about 4 seconds
    // rather than the 102 the jump would give.
    writeFile(folder.file("joined.mpg"), readFile(first) + readFile(second));
    const std::string output = folder.file("joined.avi");
    const RunResult result = run(encoderArgs(folder.file("joined.mpg"), output, DivX, 0, 0));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NEAR(number(probe(output).format, "duration"), 4.0, 0.3) << "not 102 seconds";
}

}  // namespace
