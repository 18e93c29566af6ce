// The conversation with the window (msgwatch in the converter's place):
// probe facts, progress in whole seconds, the stop reply, a window that goes
// away, and no window at all.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>

#include "EncoderTestSupport.h"

using namespace lumotest;

namespace {

// Runs the encoder with msgwatch standing in as the receiving window and checks the numbered
// reports it gets. With 1 as the mode, reports 1 to 4 carry duration in whole seconds, width,
// height and a frame-rate value, and no output is written; with 0, each report is kind 6 with the
// position in seconds. A MessageWatch given n replies 1 to the nth progress report, which must end
// the run and remove the output. The suite makes a six-second and a 0.4-second clip once; later
// tests cover a vanished window, no window, -endpos, SIGTERM and repeated library messages.
const char* const DivX =
    "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 "
    "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
    "-af volume=+0db:0:channels=2 -ofps 25.000000";

// Clips live in static members made once per suite; SetUp fails each test when making them failed
// and skips it when msgwatch is absent.
class EncoderReports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempDir>();
        input = folder->file("six.avi");
        // Six seconds at 25 fps gives progress positions 0 to 6 in the convert test.
        made = makeClip(input, 6.0, 160, 120, 25);
        shortInput = folder->file("short.avi");
        // The && leaves made false after a failed first clip and skips making the second.
        made = made && makeClip(shortInput, 0.4, 160, 120, 25);
    }
    static void TearDownTestSuite() { folder.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(made);
        if (!haveMsgwatch())
            GTEST_SKIP() << "msgwatch is not built";
    }
    static std::unique_ptr<TempDir> folder;
    static std::string input;
    static std::string shortInput;
    static bool made;
};

std::unique_ptr<TempDir> EncoderReports::folder;
std::string EncoderReports::input;
std::string EncoderReports::shortInput;
bool EncoderReports::made = false;

TEST_F(EncoderReports, ProbeSendsDurationWidthHeightFrameRate)
{
    MessageWatch watch;
    ASSERT_TRUE(watch.started());
    const RunResult result = run(encoderArgs(input, folder->file("p.avi"), DivX, 1, watch.handle()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto reports = encoderReports(watch.lines());
    const std::vector<std::pair<unsigned long, long>> expected = {{1, 6}, {2, 160}, {3, 120}, {4, 250000000}};
    EXPECT_EQ(reports, expected);
    // A probe run leaves nothing at the output path.
    EXPECT_FALSE(fileExists(folder->file("p.avi")));
}

TEST_F(EncoderReports, ShortClipReportsOneSecond)
{
    MessageWatch watch;
    const RunResult result = run(encoderArgs(shortInput, folder->file("p.avi"), DivX, 1, watch.handle()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto reports = encoderReports(watch.lines());
    // The 0.4-second clip is reported as 1 second, not 0, and all four probe reports still arrive.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0], std::make_pair(1ul, 1l));
}

TEST_F(EncoderReports, ConvertReportsEverySecondOnce)
{
    MessageWatch watch;
    const std::string output = folder->file("progress.avi");
    const RunResult result = run(encoderArgs(input, output, DivX, 0, watch.handle()));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fileExists(output));
    const auto reports = encoderReports(watch.lines());
    std::vector<long> positions;
    // Each report in convert mode is kind 6; positions 0 to 6 each appear once and in order,
    // though each second holds 25 frames.
    for (const auto& [kind, value] : reports) {
        EXPECT_EQ(kind, 6u);
        positions.push_back(value);
    }
    const std::vector<long> expected = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(positions, expected);
}

TEST_F(EncoderReports, StopReplyEndsTheRunAndRemovesTheOutput)
{
    MessageWatch watch(3);  // reply 1 to the third progress report
    const std::string output = folder->file("stopped.avi");
    const RunResult result = run(encoderArgs(input, output, DivX, 0, watch.handle()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(fileExists(output));
    // Nor may any temporary file whose name contains the output's name remain.
    for (const std::string& name : folder->entries())
        EXPECT_EQ(name.find("stopped.avi"), std::string::npos) << name;
    const auto reports = encoderReports(watch.lines());
    // Reports at positions 0, 1 and 2 arrive; the reply to the third stops the run before a fourth
    // is sent.
    ASSERT_EQ(reports.size(), 3u) << "no report after the stop reply";
    EXPECT_EQ(reports.back(), std::make_pair(6ul, 2l));
}

TEST_F(EncoderReports, StopAtTheFirstReport)
{
    MessageWatch watch(1);
    const std::string output = folder->file("stopped-first.avi");
    // Stopping on the very first report still exits 0 and leaves no file behind.
    const RunResult result = run(encoderArgs(input, output, DivX, 0, watch.handle()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(fileExists(output));
    EXPECT_EQ(encoderReports(watch.lines()).size(), 1u);
}

TEST_F(EncoderReports, WindowThatIsGoneIsNotAFailure)
{
    // The handle of a watcher that has been stopped and destroyed names no live window; both a
    // convert and a probe run must still succeed.
    std::int32_t handle = 0;
    {
        MessageWatch watch;
        handle = watch.handle();
        watch.stop();
    }
    const std::string output = folder->file("gone.avi");
    const RunResult result = run(encoderArgs(input, output, DivX, 0, handle));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fileExists(output));
    const RunResult probeRun = run(encoderArgs(input, output, DivX, 1, handle));
    EXPECT_EQ(probeRun.exitCode, 0) << probeRun.err;
}

TEST_F(EncoderReports, NoWindow)
{
    const std::string output = folder->file("nowindow.avi");
    const RunResult result = run(encoderArgs(input, output, DivX, 0, 0));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fileExists(output));
}

TEST_F(EncoderReports, EndPositionLimitsTheOutput)
{
    std::vector<std::string> args = encoderArgs(input, folder->file("end.avi"), DivX, 0, 0);
    // Replace the converter's nine hours by two seconds.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-endpos")
            args[i + 1] = "0:0:2";
    const RunResult result = run(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const ProbeInfo info = probe(folder->file("end.avi"));
    EXPECT_NEAR(number(info.format, "duration"), 2.0, 0.15);
}

}  // namespace

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so the encoder inherits this process's environment.
extern char** environ;

namespace {

// The encoder is spawned directly, not through run, so SIGTERM can reach it while it is still
// converting an eight-second 640x480 clip.
TEST(EncoderSignals, TerminationRemovesTheTemporaryFile)
{
    TempDir folder;
    const std::string input = folder.file("big.avi");
    ASSERT_TRUE(makeClip(input, 8.0, 640, 480, 25));
    const std::string output = folder.file("big-out.avi");
    std::vector<std::string> argv = encoderArgs(input, output, DivX, 0, 0);
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is opened on /dev/null, keeping the encoder's standard error out of the test's
    // output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Wait for the temporary file beside the output, then terminate.
    bool seen = false;
    // Polls up to 2000 times at 2 ms, about four seconds, for a name containing .lumoenc-part in
    // the folder.
    for (int i = 0; i < 2000 && !seen; ++i) {
        for (const std::string& name : folder.entries())
            if (name.find(".lumoenc-part") != std::string::npos)
                seen = true;
        if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    // The child is reaped before the possible skip, so no zombie is left either way.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (!seen)
        GTEST_SKIP() << "the run ended before the temporary file was seen";
    ASSERT_TRUE(WIFEXITED(status));
    // The signal may arrive after the run finished; otherwise the exit code must be 128 + SIGTERM
    // (143 on Linux) with no output file.
    if (WEXITSTATUS(status) == 0) {
        // It had finished just before the signal: a complete output.
        EXPECT_TRUE(probe(output).ok);
    } else {
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        EXPECT_FALSE(fileExists(output));
    }
    // In both cases no temporary file may remain.
    for (const std::string& name : folder.entries())
        EXPECT_EQ(name.find(".lumoenc-part"), std::string::npos) << name;
}

}  // namespace

namespace {

// The MPEG muxer complains once a packet when the mux rate is starved; a
// person reading standard error (or the converter keeping it) gets the
// first few and a line saying the rest were left out, unless more was
// asked for.
TEST(EncoderLibraryMessages, RepeatsOfOneKindAreLeftOutAfterFive)
{
    TempDir folder;
    const std::string noise = folder.file("noise.mkv");
    ASSERT_TRUE(makeNoiseClip(noise, 4, 240, 160));
    // 300 kbit/s video against a noise clip is what starves the mux rate here.
    const char* const starved = "-oac lavc -ovc lavc -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:"
                                "vrc_maxrate=9400:vbitrate=300:acodec=mp2:abitrate=224 -of lavf -lavfopts format=mpg";
    const auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        // The search restarts one past each match, so every occurrence is counted.
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    const RunResult plain = run(encoderArgs(noise, folder.file("out.mpg"), starved, 0, 0));
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Exactly five underflow lines and one line saying the rest were left out.
    EXPECT_EQ(count(plain.err, "buffer underflow"), 5) << plain.err;
    EXPECT_EQ(count(plain.err, "left out"), 1) << plain.err;

    // env sets LUMOENC_LOGLEVEL only for the encoder's process, not for this test.
    std::vector<std::string> args = {"env", "LUMOENC_LOGLEVEL=info"};
    for (const std::string& arg : encoderArgs(noise, folder.file("out.mpg"), starved, 0, 0))
        args.push_back(arg);
    const RunResult told = run(args);
    ASSERT_EQ(told.exitCode, 0);
    EXPECT_GT(count(told.err, "buffer underflow"), 20) << "asked for more, all of it";
}

}  // namespace
