// -fitopts size=: the output is never over the size, whatever the codec;
// a size that cannot be met is refused before encoding; the passes' files go
// in every outcome; the position moves forward through all passes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "EncoderTestSupport.h"

// Used by startFit so the background encoder inherits this environment.
extern char** environ;

using namespace lumotest;

namespace {

// megabytes is in decimal megabytes; the test multiplies by 1000000 to get bytes.
struct FitCase {
    const char* name;
    const char* extension;
    const char* clauses;
    double megabytes;
};

const FitCase fitCases[] = {
    {"DivX", "avi",
     "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31 "
     "-ffourcc DX50 -of lavf -lavfopts format=avi",
     0.4},
    {"Xvid", "avi",
     "-oac mp3lame -ovc xvid -lameopts vbr=3:br=64:mode=3 -xvidencopts bitrate=384 -of lavf -lavfopts format=avi",
     0.3},
    {"Mpeg1", "mpg",
     "-oac lavc -ovc lavc -lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=1152:vbitrate=1152:"
     "vrc_maxrate=1152:acodec=mp2:abitrate=192 -of lavf -lavfopts format=mpg",
     0.5},
    {"Wmv", "wmv",
     "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:vbitrate=800:acodec=wmav2:abitrate=128 -of lavf -lavfopts format=wmv",
     0.4},
    {"H264", "mp4", "-oac aac -ovc x264 -of lavf -lavfopts format=mp4", 0.3},
    {"H264Large", "mp4", "-oac aac -aacopts br=64 -ovc x264 -of lavf -lavfopts format=mp4", 1.2},
    {"H265", "mp4", "-oac aac -ovc x265 -x265opts preset=ultrafast -of lavf -lavfopts format=mp4", 0.3},
    {"Vp9", "webm", "-oac opus -ovc vpx -vpxopts speed=8 -of lavf -lavfopts format=webm", 0.3},
    {"Av1", "mkv", "-oac opus -ovc svtav1 -svtav1opts preset=12 -of lavf -lavfopts format=mkv", 0.3},
};

// Files of the passes below a private TMPDIR, and unfinished outputs.
bool leftovers(const TempDir& folder, std::string* what)
{
    // A name matches if either fragment appears anywhere in it. The first match is stored in
    // *what, so what must not be null when a match is possible.
    for (const std::string& name : folder.entries()) {
        if (name.find("lumoenc-passes.") != std::string::npos || name.find(".lumoenc-part") != std::string::npos) {
            *what = name;
            return true;
        }
    }
    return false;
}

class EncoderFitSize : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder and the input are made once for the whole suite. made records success, so
        // each test's SetUp fails at once instead of encoding a missing input.
        folder = std::make_unique<TempDir>();
        // Moving noise, so every codec can use all the room it is given.
        input = folder->file("four.avi");
        // 240x160 at 25 fps for 4 s, with noise that changes every frame, in MPEG-4 video and MP3
        // audio.
        made = run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=size=240x160:rate=25:duration=4,noise=alls=24:allf=t", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=4", "-c:v", "mpeg4", "-q:v", "3", "-c:a", "mp3", input})
                   .exitCode == 0;
    }
    // Drops the shared folder once the last test of the suite has run.
    static void TearDownTestSuite() { folder.reset(); }
    void SetUp() override { ASSERT_TRUE(made); }

    // lumoenc with its temporary folder in `work`, so leftovers are seen.
    RunResult fit(const TempDir& work, const std::string& output, const std::string& clauses, const std::string& size,
                  std::int32_t window = 0)
    {
        // env sets TMPDIR for the encoder alone; run finds env through PATH. The size is added as
        // a final -fitopts clause, with mode 0.
        std::vector<std::string> args = {"env", "TMPDIR=" + work.path()};
        for (const std::string& arg : encoderArgs(input, output, clauses + " -fitopts size=" + size, 0, window))
            args.push_back(arg);
        // Two-pass encodes get 300 s instead of the default 120.
        return run(args, 300);
    }

    static std::unique_ptr<TempDir> folder;
    static std::string input;
    static bool made;
};

std::unique_ptr<TempDir> EncoderFitSize::folder;
std::string EncoderFitSize::input;
bool EncoderFitSize::made = false;

TEST_F(EncoderFitSize, OutputIsAtMostTheSizeAndUsesMostOfIt)
{
    for (const FitCase& c : fitCases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so the leftovers check sees only this encode.
        TempDir work;
        const std::string output = work.file(std::string("out.") + c.extension);
        const RunResult result = fit(work, output, c.clauses, std::to_string(c.megabytes));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // For 0.4 MB the limit is 400000 bytes, and the lower bound below is 320000.
        const double limit = c.megabytes * 1000000.0;
        const std::int64_t size = fileSize(output);
        EXPECT_LE(size, static_cast<std::int64_t>(limit));
        EXPECT_GE(size, 0.8 * limit) << "the room is for quality";
        const ProbeInfo info = probe(output);
        ASSERT_TRUE(info.ok);
        EXPECT_NEAR(number(info.format, "duration"), 4.0, 0.3);
        EXPECT_EQ(info.count("video"), 1);
        EXPECT_EQ(info.count("audio"), 1);
        std::string left;
        EXPECT_FALSE(leftovers(work, &left)) << left;
    }
}

TEST_F(EncoderFitSize, ImpossibleSizeIsRefusedBeforeEncoding)
{
    TempDir work;
    // If msgwatch cannot start, window 0 is passed and the report check is skipped.
    MessageWatch watch;
    const std::string output = work.file("tiny.mp4");
    // Four seconds of 160 kbit/s sound alone are 80 kB.
    const RunResult result = fit(work, output, "-oac aac -ovc x264 -of lavf -lavfopts format=mp4", "0.05",
                                 watch.started() ? watch.handle() : 0);
    // A size refusal exits with 1; the bad-option cases below expect 2. Here 0.05 MB is 50000
    // bytes, below the 80 kB the sound alone needs.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("0.05 MB cannot hold 0:00:04 of video"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("it needs about"), std::string::npos) << result.err;
    EXPECT_FALSE(fileExists(output));
    // Not even temporary files may be created before the refusal.
    EXPECT_TRUE(work.entries().empty());
    if (watch.started()) {
        EXPECT_TRUE(encoderReports(watch.lines()).empty()) << "no position before the refusal";
    }
}

// Pure noise at a size the analysis shows the MPEG family's second pass
// cannot reach: refused with the reason before that pass (which would
// crash in FFmpeg 5.1), nothing left.
TEST_F(EncoderFitSize, SizeBelowTheSecondPassFloorIsRefusedBeforeIt)
{
    TempDir work;
    const std::string noise = work.file("noise.mkv");
    // The noise clip is made in the work folder itself, so the leftovers check also runs over it;
    // its name matches neither fragment.
    ASSERT_TRUE(makeNoiseClip(noise, 4, 240, 160));
    const std::string output = work.file("noise.wmv");
    std::vector<std::string> args = {"env", "TMPDIR=" + work.path()};
    for (const std::string& arg :
         encoderArgs(noise, output,
                     "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:vbitrate=800:acodec=wmav2:abitrate=128 -of lavf "
                     "-lavfopts format=wmv -fitopts size=0.15",
                     0, 0))
        args.push_back(arg);
    const RunResult result = run(args, 300);
    // Like the impossible-size case, this refusal exits with 1 and names the size and the length.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("0.15 MB cannot hold 0:00:04 of this video; even at the coarsest quantiser"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fileExists(output));
    std::string left;
    EXPECT_FALSE(leftovers(work, &left)) << left;
}

TEST_F(EncoderFitSize, BadOptionsAreRefused)
{
    const char* const mp4 = "-oac aac -ovc x264 -of lavf -lavfopts format=mp4 ";
    // Each clause string must be refused with exit code 2 and a message that holds the given
    // fragment.
    const struct {
        std::string clauses;
        const char* message;
    } cases[] = {
        {std::string(mp4) + "-fitopts size=abc", "-fitopts size"},
        {std::string(mp4) + "-fitopts size=0", "not between"},
        {std::string(mp4) + "-fitopts target=25", "unknown key 'target'"},
        {std::string(mp4) + "-fitopts size", "size needs a value"},
        {"-oac lavc -ovc lavc -of mpeg -lavcopts vcodec=mpeg2video:vbitrate=5000:acodec=ac3:abitrate=192 "
         "-mpegopts format=dvd -vf scale=720:576 -fitopts size=25",
         "disc formats"},
    };
    TempDir work;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clauses);
        // Every case names the same output; the check after the loop needs the folder to stay
        // empty, so no case may write anything.
        const RunResult result = run(encoderArgs(input, work.file("x.mp4"), c.clauses, 0, 0));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_TRUE(work.entries().empty());
}

TEST_F(EncoderFitSize, PositionRisesOnceThroughBothPassesToTheLength)
{
    // With the default stopAt, nothing is passed to stop msgwatch early.
    MessageWatch watch;
    if (!watch.started())
        GTEST_SKIP() << "msgwatch is not built";
    TempDir work;
    const RunResult result =
        fit(work, work.file("p.avi"),
            "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128 -lavcopts vcodec=mpeg4 -of lavf -lavfopts format=avi", "0.4",
            watch.handle());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<long> positions;
    // Only the values of kind 6 reports are kept, in the order they arrived.
    for (const auto& [kind, value] : encoderReports(watch.lines()))
        if (kind == 6)
            positions.push_back(value);
    // Two passes over four seconds on one scale of four: every second once.
    const std::vector<long> expected = {0, 1, 2, 3, 4};
    EXPECT_EQ(positions, expected);
}

// Cancel from the window (its reply to a position) in the second pass.
TEST_F(EncoderFitSize, StopReplyInTheSecondPassLeavesNothing)
{
    TempDir clips;
    const std::string longer = clips.file("long.avi");
    ASSERT_TRUE(makeClip(longer, 30.0, 320, 240, 25));
    // The encode runs long enough for its first pass to report 0 to 13. The test then needs
    // exactly 20 reports, the last one at 14 or more.
    MessageWatch watch(20);  // the first pass reports 0 to 13
    if (!watch.started())
        GTEST_SKIP() << "msgwatch is not built";
    TempDir work;
    const std::string output = work.file("out.mp4");
    std::vector<std::string> args = {"env", "TMPDIR=" + work.path()};
    for (const std::string& arg : encoderArgs(longer, output,
                                              "-oac aac -ovc x264 -of lavf -lavfopts format=mp4 -fitopts size=2", 0,
                                              watch.handle()))
        args.push_back(arg);
    const RunResult result = run(args, 300);
    // Exit code 0 is expected even though the encode was cancelled.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto reports = encoderReports(watch.lines());
    ASSERT_EQ(reports.size(), 20u) << "no report after the stop reply";
    EXPECT_GE(reports.back().second, 14) << "stopped in the second pass";
    EXPECT_FALSE(fileExists(output));
    std::string left;
    EXPECT_FALSE(leftovers(work, &left)) << left;
}

// Runs lumoenc in the background with its temporary folder in `work`.
pid_t startFit(const TempDir& work, const std::vector<std::string>& encoderArguments)
{
    // Stdout and stderr go to /dev/null, so output nobody reads cannot fill a pipe and stall the
    // encoder. Returns -1 if the spawn fails.
    std::vector<std::string> args = {"env", "TMPDIR=" + work.path()};
    args.insert(args.end(), encoderArguments.begin(), encoderArguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "env", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Shared by the higher-rate test and the signal test.
const char* const Av1Clauses = "-oac opus -ovc svtav1 -svtav1opts preset=12 -of lavf -lavfopts format=mkv";

// The first output's size as the note of a second try gives it, in bytes.
double firstTry(const std::string& err)
{
    const std::string mark = "came out at ";
    const auto at = err.find(mark);
    const auto under = err.find("well under");
    if (at == std::string::npos || under == std::string::npos || at > under)
        return -1;
    return std::stod(err.substr(at + mark.size())) * 1000000.0;
}

TEST_F(EncoderFitSize, OutputWellUnderItsLimitIsTriedAgainAtAHigherRate)
{
    TempDir clips;
    const std::string half = clips.file("still.mkv");
    // 12 s: 8 s still, then 4 s of grain.
    ASSERT_TRUE(makeMostlyStillClip(half, 12));
    TempDir work;
    const std::string output = work.file("out.mkv");
    std::vector<std::string> args = {"env", "TMPDIR=" + work.path()};
    for (const std::string& arg : encoderArgs(half, output, std::string(Av1Clauses) + " -fitopts size=0.5", 0, 0))
        args.push_back(arg);
    const RunResult result = run(args, 300);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const double first = firstTry(result.err);
    ASSERT_GT(first, 0) << "no second try: " << result.err;
    // The first try must be below 470000 bytes, that is 94% of the 500000-byte limit.
    EXPECT_LT(first, 0.94 * 500000);
    // The best of those that fit: a later one, or the first kept aside.
    const std::int64_t size = fileSize(output);
    EXPECT_LE(size, 500000);
    // The kept output may be up to 5000 bytes smaller than the first try.
    EXPECT_GE(static_cast<double>(size), first - 5000);
    int upwards = 0;
    // Starting the next search at at + 1 counts each occurrence of "well under" once.
    for (auto at = result.err.find("well under"); at != std::string::npos; at = result.err.find("well under", at + 1))
        ++upwards;
    EXPECT_LE(upwards, 2) << "two tries upwards at most: " << result.err;
    EXPECT_NEAR(number(probe(output).format, "duration"), 12.0, 0.3);
    std::string left;
    EXPECT_FALSE(leftovers(work, &left)) << left;
}

// Signals and kills in a later encode: in the second pass (which writes
// beside the output) and in a try at a higher rate (while the first output
// waits aside). A signal removes everything; a kill leaves files that the
// next run in that folder removes.
TEST_F(EncoderFitSize, SignalOrKillInALaterEncodeLeavesNothing)
{
    TempDir clips;
    const std::string longer = clips.file("long.avi");
    ASSERT_TRUE(makeClip(longer, 30.0, 320, 240, 25));
    const std::string mostlyStill = clips.file("still.mkv");
    ASSERT_TRUE(makeMostlyStillClip(mostlyStill, 40));
    const struct {
        const char* stage;
        std::string input;
        std::string clauses;
        const char* extension;
        const char* marker;  // a name that shows the stage has begun
        const char* size;
    } cases[] = {
        {"second pass", longer, "-oac aac -ovc x264 -x264opts preset=slow -of lavf -lavfopts format=mp4", "mp4",
         "out.mp4.", "2"},
        {"try at a higher rate", mostlyStill, Av1Clauses, "mkv", "~held.", "1.6"},
    };
    for (const auto& c : cases) {
        // Each stage is hit with both signals, each time in a fresh folder.
        for (const int signal : {SIGTERM, SIGKILL}) {
            SCOPED_TRACE(std::string(c.stage) + ", signal " + std::to_string(signal));
            TempDir work;
            const std::string output = work.file(std::string("out.") + c.extension);
            const pid_t pid = startFit(work, encoderArgs(c.input, output, c.clauses + " -fitopts size=" + c.size, 0, 0));
            ASSERT_GT(pid, 0);
            bool begun = false;
            // Up to 12000 checks with 5 ms sleeps between them: at least a minute of waiting for
            // the marker name.
            for (int i = 0; i < 12000 && !begun; ++i) {
                for (const std::string& name : work.entries())
                    begun = begun || name.find(c.marker) != std::string::npos;
                if (!begun)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_TRUE(begun) << "the stage never began";
            ::kill(pid, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            std::string left;
            if (signal == SIGTERM) {
                // After SIGTERM the encoder must clean up and then exit normally with 128 +
                // SIGTERM, which is 143.
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
            } else {
                ASSERT_TRUE(WIFSIGNALED(status));
                // A killed run leaves files behind. A following 0.3 MB run in the same folder must
                // succeed, stay within 300000 bytes and remove them; its output is then deleted so
                // the final checks see none of it.
                EXPECT_TRUE(leftovers(work, &left)) << "a killed run cannot clean up";
                const std::string next = work.file(std::string("next.") + c.extension);
                const RunResult again = fit(work, next, c.clauses, "0.3");
                EXPECT_EQ(again.exitCode, 0) << again.err;
                EXPECT_LE(fileSize(next), 300000);
                std::remove(next.c_str());
            }
            // After either signal, no leftovers and no output may remain.
            EXPECT_FALSE(leftovers(work, &left)) << left;
            EXPECT_FALSE(fileExists(output));
        }
    }
}

}  // namespace
