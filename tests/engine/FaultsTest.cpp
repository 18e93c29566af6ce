// Faults as careless or unlucky people meet them, through the real lumoenc
// and the converter's run of it: each says why in words a person reads, ends
// with the status it should, leaves nothing in the output folder and leaves
// the input as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/ConversionSettings.h"
#include "engine/EncoderCommandBuilder.h"
#include "engine/EncoderRun.h"
#include "engine/OutputFormat.h"
#include "engine/OutputGeometry.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/Shell.h"
#include "tests/encoder/EncoderTestSupport.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using lumo::test::TempFolder;

namespace {

// The clip every row converts: long enough to be caught while it runs.
constexpr double ClipSeconds = 8;

// A small file system of its own for a row, when this machine lets the test
// mount one.
class Mount {
public:
    // Creates the folder first so the mount has a target. If mount fails, for instance without the
    // right privilege, path_ stays empty and the folder remains a plain directory on the test's
    // own file system.
    Mount(const std::string& path, const char* options)
    {
        fs::create_directories(path);
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, options) == 0)
            path_ = path;
    }
    // Unmounts only what this object mounted. MNT_DETACH lets the unmount go ahead even while
    // something still holds the file system open.
    ~Mount()
    {
        if (!path_.empty())
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return !path_.empty(); }

private:
    std::string path_;
};

// The clip is made once per suite in a static folder. Each test copies it into its own work
// folder, so a test may spoil its copy without touching the next test's.
class FaultsTest : public ::testing::Test {
protected:
    // A failed clip is not asserted here. The reason is kept so that every test's SetUp fails with
    // it, instead of the suite stopping without saying why.
    static void SetUpTestSuite()
    {
        clipFolder = new TempFolder;
        std::string why;
        clipMade = lumotest::makeClip(clipFolder->file("clip.avi"), ClipSeconds, 320, 240, 25, &why);
        clipError = why;
    }
    static void TearDownTestSuite()
    {
        delete clipFolder;
        clipFolder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(clipMade) << clipError;
        // The converter is made to believe it runs from programFolder: argv[0] names a converter
        // there and LUMO_PROGRAM_DIR points there. The encoder found beside it, lumoenc, is a link
        // to the real build at LUMOENC_PATH.
        program = programFolder.file("lumo-converter");
        // arguments holds a pointer into program, so both live in the fixture for as long as the
        // registered process arguments are used.
        arguments[0] = program.data();
        SetProcessArguments(1, arguments);
        setenv("LUMO_PROGRAM_DIR", programFolder.path().c_str(), 1);
        fs::create_symlink(LUMOENC_PATH, programFolder.file("lumoenc"));
        fs::copy_file(clipFolder->file("clip.avi"), work.file("clip.avi"));
        // Kept so that each test can check that the input's bytes never change, whatever the run
        // did.
        original = work.read("clip.avi");
        settings.outputFormat = Avi;
    }
    // Unset so the chosen folder does not leak into tests that run later in this process.
    void TearDown() override { unsetenv("LUMO_PROGRAM_DIR"); }

    // The converter's run of the encoder, as the batch does it.
    DWORD convert(const std::string& input, const std::string& output, std::string* reason)
    {
        // The job borrows c_str pointers from the caller's strings, which must outlive the call.
        // runEncoder's own result must be 0; the encoder's exit status comes back through status.
        EncoderJob job;
        job.inputPath = input.c_str();
        job.outputPath = output.c_str();
        job.mode = EncoderRunMode::Convert;
        DWORD status = 0;
        EXPECT_EQ(runEncoder(settings, geometry, 25, job, nullptr, &status, reason), 0);
        return status;
    }

    // Nothing but the expected names in the folder (hidden temporary files
    // above all).
    static void expectOnly(const std::string& folder, const std::vector<std::string>& names)
    {
        // directory_iterator also lists hidden names, so a leftover ".name.pid.lumoenc-part" shows
        // up. Sorting both lists makes the check independent of listing order.
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << folder;
    }

    static TempFolder* clipFolder;
    static bool clipMade;
    static std::string clipError;

    TempFolder programFolder;
    TempFolder work;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    std::string original;
    ConversionSettings settings;
    OutputGeometry geometry;
};

TempFolder* FaultsTest::clipFolder = nullptr;
bool FaultsTest::clipMade = false;
std::string FaultsTest::clipError;

TEST_F(FaultsTest, EachFailedConversionSaysWhyAndLeavesNothing)
{
    // The symbolic and the hard link give two more ways of naming the input as the output. Each
    // must be refused with status 2.
    const std::string clip = work.file("clip.avi");
    fs::create_directory(work.file("out"));
    fs::create_symlink(clip, work.file("link.avi"));
    fs::create_hard_link(clip, work.file("hard.avi"));

    // 48 KB is far smaller than the converted clip, so writing into "full" runs out of space. "ro"
    // is the same size but mounted read-only.
    Mount full(work.file("full"), "size=48k");
    Mount readOnly(work.file("ro"), "ro,size=48k");
    // Root passes permission checks, so the read-only row can only run for root when the read-only
    // mount succeeded. Otherwise its runs flag is false.
    const bool root = ::geteuid() == 0;
    // Without the mount, a folder with no write permission stands in, and the expected reason
    // becomes "Permission denied".
    if (!readOnly.mounted() && !root) {
        fs::create_directory(work.file("ro"));
        fs::permissions(work.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    }

    struct Row {
        const char* what;
        std::string input;
        std::string output;
        // Where the output goes; nothing may stay there.
        std::string folder;
        DWORD status;
        std::string reason;
        bool runs = true;
        // Done while the encoder runs, with its temporary file's path.
        std::function<void()> before;
    };
    std::vector<Row> rows = {
        {"missing input", work.file("gone.avi"), work.file("out/gone.avi"), work.file("out"), 1,
         "cannot open the file: No such file or directory"},
        {"output is the input", clip, clip, work.path(), 2, "-o names the input file itself; choose another output"},
        {"output is a link to the input", clip, work.file("link.avi"), work.path(), 2,
         "-o names the input file itself; choose another output"},
        {"output is a hard link of the input", work.file("hard.avi"), clip, work.path(), 2,
         "-o names the input file itself; choose another output"},
        {"read-only folder", clip, work.file("ro/clip.avi"), work.file("ro"), 1,
         readOnly.mounted() ? "Read-only file system" : "Permission denied", readOnly.mounted() || !root},
    };
    // Only one of the two rows ever runs, whichever this machine allows.
    if (full.mounted()) {
        rows.push_back({"disk full", clip, work.file("full/clip.avi"), work.file("full"), 1, "No space left on device"});
    } else {
        // No mount here: a file-size limit stands in for the full disk.
        Row limited {"file size limit", clip, work.file("out/clip.avi"), work.file("out"), 1, "File too large"};
        rows.push_back(limited);
    }

    for (const Row& row : rows) {
        if (!row.runs)
            continue;
        SCOPED_TRACE(row.what);
        // The current limit is saved and put back right after the run, so only the encoder started
        // inside convert sees the smaller limit.
        rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        if (std::string(row.what) == "file size limit") {
            rlimit small = saved;
            // Child processes inherit resource limits. The encoder's writes past 40000 bytes then
            // fail with EFBIG, whose text is "File too large".
            small.rlim_cur = 40000;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        std::string reason;
        const DWORD status = convert(row.input, row.output, &reason);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(status, row.status);
        // The reason need only contain the expected text, but it must fit on one line, as it is
        // shown in a message box.
        EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        EXPECT_EQ(work.read("clip.avi"), original);
        // Rows that write into the work folder itself expect exactly the fixture's own entries
        // there. Every other row's folder must be left empty.
        if (row.folder == work.path())
            expectOnly(row.folder, {"clip.avi", "link.avi", "hard.avi", "out", "full", "ro"});
        else
            expectOnly(row.folder, {});
    }
}

// Killed while writing, and killed while a first output that fits waits
// aside (fitting a size, trying again at a higher rate): the run removes
// what the encoder left.
TEST_F(FaultsTest, AKilledEncoderLeavesNothingOnceTheRunEnds)
{
    const std::string mostlyStill = work.file("still.mkv");
    ASSERT_TRUE(lumotest::makeMostlyStillClip(mostlyStill, 40));
    const struct {
        const char* name;
        std::string input;
        std::string output;
        int format;
        const char* marker;  // the file whose appearance sets off the kill
    } rows[] = {
        {"writing", work.file("clip.avi"), work.file("out/clip.avi"), Avi, ".lumoenc-part"},
        {"holding a first output", mostlyStill, work.file("out/still.mkv"), MkvAv1, "~held."},
    };
    fs::create_directory(work.file("out"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the AV1 row fits to a size of 2 MB. That is what makes the converter hold a first
        // output aside while it tries again.
        settings.outputFormat = row.format;
        settings.fitToSize = row.format == MkvAv1;
        settings.fitSizeMb = 2;
        // The name holds the process id.
        std::atomic<bool> done {false};
        std::atomic<bool> killed {false};
        // The thread polls the output folder every 2 ms and SIGKILLs the encoder whose temporary
        // file it sees first. The pid sits between the last two dots before ".lumoenc-part": in
        // ".clip.avi.4242.lumoenc-part", start is the dot before 4242 and the substring is "4242".
        std::thread killer([&] {
            while (!done) {
                for (const auto& entry : fs::directory_iterator(work.file("out"))) {
                    const std::string name = entry.path().filename().string();
                    const auto end = name.rfind(".lumoenc-part");
                    // For the "writing" row the marker is ".lumoenc-part" itself, so any part file
                    // triggers the kill. The other row waits for a name that also holds "~held.".
                    if (end == std::string::npos || name.find(row.marker) == std::string::npos)
                        continue;
                    const auto start = name.rfind('.', end - 1);
                    ::kill(std::stoi(name.substr(start + 1, end - start - 1)), SIGKILL);
                    killed = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        std::string reason;
        const DWORD status = convert(row.input, row.output, &reason);
        // done is set only after convert returns, so the thread stops even if no file appeared.
        // The join comes before killed is read.
        done = true;
        killer.join();
        ASSERT_TRUE(killed) << "the run ended before its file was seen: " << reason;
        // A run ended by a signal reports 128 plus the signal number: 137 for SIGKILL.
        EXPECT_EQ(status, 128u + SIGKILL);
        EXPECT_EQ(reason, "lumoenc was ended by signal 9 (Killed)");
        expectOnly(work.file("out"), {});
    }
    EXPECT_EQ(work.read("clip.avi"), original);
}

TEST_F(FaultsTest, TemporaryFilesOfGoneProcessesAreClearedFromTheFolder)
{
    fs::create_directory(work.file("out"));
    // The child exits at once and is reaped, so its pid names a process that no longer exists.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string live = std::to_string(::getpid());
    // Of these entries, only the regular part file of the gone pid is expected to be removed. The
    // live pid's file (this test's own process), an unrelated file and a directory bearing the
    // gone pid must stay.
    work.write("out/.other.mpeg." + std::to_string(gone) + ".lumoenc-part", "left by a crash");
    work.write("out/.other.mpeg." + live + ".lumoenc-part", "still being written");
    work.write("out/notes.txt", "not ours");
    fs::create_directory(work.file("out/.odd.avi." + std::to_string(gone) + ".lumoenc-part"));

    std::string reason;
    EXPECT_EQ(convert(work.file("clip.avi"), work.file("out/clip.avi"), &reason), 0u) << reason;
    expectOnly(work.file("out"), {"clip.avi", ".other.mpeg." + live + ".lumoenc-part", "notes.txt",
                                  ".odd.avi." + std::to_string(gone) + ".lumoenc-part"});
}

// The program that started lumoenc with its window dies: lumoenc stops too,
// and leaves no unfinished output.
TEST_F(FaultsTest, TheEncoderEndsWithTheProgramThatStartedIt)
{
    lumotest::MessageWatch watch;
    if (!watch.started())
        GTEST_SKIP() << "msgwatch is not built";
    fs::create_directory(work.file("out"));
    // Orphans come to this process, so their exit status can be read.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::vector<std::string> args = lumotest::encoderArgs(
        work.file("clip.avi"), work.file("out/clip.avi"),
        "-oac mp3lame -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=800 -of lavf -lavfopts format=avi", 0,
        watch.handle());
    // The starter forks a grandchild that execs lumoenc, exiting with 127 if exec fails. The
    // starter itself sleeps in pause until it is killed.
    const pid_t starter = ::fork();
    if (starter == 0) {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (::fork() == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(starter, 0);
    // Once lumoenc writes, its starter dies.
    pid_t encoder = 0;
    // At most 5000 polls of 2 ms each. std::stoi stops at the first non-digit, so
    // ".clip.avi.4242.lumoenc-part" yields 4242 and the suffix is ignored.
    for (int i = 0; i < 5000 && encoder == 0; ++i) {
        for (const auto& entry : fs::directory_iterator(work.file("out"))) {
            const std::string name = entry.path().filename().string();
            const auto end = name.rfind(".lumoenc-part");
            if (end != std::string::npos)
                encoder = std::stoi(name.substr(name.rfind('.', end - 1) + 1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(starter, SIGKILL);
    ::waitpid(starter, nullptr, 0);
    ASSERT_NE(encoder, 0) << "lumoenc never wrote";
    int status = 0;
    ASSERT_EQ(::waitpid(encoder, &status, 0), encoder);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    // Either the signal ended it or it had just finished.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        expectOnly(work.file("out"), {"clip.avi"});
    } else {
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        expectOnly(work.file("out"), {});
    }
}

TEST_F(FaultsTest, AFailedProbeSaysWhy)
{
    work.write("empty.avi", "");
    // ffmpeg's lavfi "sine" source gives a one-second file with sound but no video stream.
    const lumotest::RunResult made = lumotest::run(
        {"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "sine", "-t", "1", work.file("sound.wav")});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const struct {
        std::string input;
        const char* reason;
    } cases[] = {
        {work.file("gone.avi"), "cannot open the file: No such file or directory"},
        {work.file("empty.avi"), "cannot open the file: the file is empty"},
        {work.file("sound.wav"), "the file has no video stream"},
    };
    for (const auto& c : cases) {
        EncoderJob job;
        job.inputPath = c.input.c_str();
        // Probe mode still takes an output path. Here it names a folder that does not exist, and
        // each expected reason concerns only the input.
        job.outputPath = "/nowhere/out.avi";
        job.mode = EncoderRunMode::Probe;
        DWORD status = 0;
        std::string reason;
        ASSERT_EQ(runEncoder(settings, geometry, 0, job, nullptr, &status, &reason), 0);
        // Every failed probe reports status 1, and the whole reason is compared, not just a part
        // of it.
        EXPECT_EQ(status, 1u) << c.input;
        EXPECT_EQ(reason, c.reason) << c.input;
    }
}

// The window's process stopped while lumoenc sends: it waits for a reply only
// so long, and a signal ends it at once whatever it waits on.
TEST_F(FaultsTest, AStoppedWindowHoldsTheEncoderNeitherForEverNorAgainstASignal)
{
    lumotest::MessageWatch watch;
    if (!watch.started())
        GTEST_SKIP() << "msgwatch is not built";
    fs::create_directory(work.file("out"));
    // A stopped watcher never answers, so each report that lumoenc sends to its window blocks
    // waiting for a reply.
    ASSERT_EQ(::kill(watch.pid(), SIGSTOP), 0);
    const std::string clauses = "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 "
                                "-lavcopts vcodec=mpeg4:vbitrate=800 -of lavf -lavfopts format=avi";

    // A short reply time: the run goes on without reports.
    ::setenv("LUMOENC_REPLY_TIMEOUT_MS", "300", 1);
    const lumotest::RunResult quiet = lumotest::run(
        lumotest::encoderArgs(work.file("clip.avi"), work.file("out/quiet.avi"), clauses, 0, watch.handle()), 60);
    ::unsetenv("LUMOENC_REPLY_TIMEOUT_MS");
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    // The run must end with status 0 and a note on stderr, and still produce a file that probes as
    // valid.
    EXPECT_NE(quiet.err.find("did not answer within 300 ms; going on without reports"), std::string::npos)
        << quiet.err;
    EXPECT_TRUE(lumotest::probe(work.file("out/quiet.avi")).ok);

    // The long reply time: SIGTERM ends the blocked run.
    const std::string parameters = "\"" + work.file("clip.avi") + "\" -o \"" + work.file("out/term.avi") +
                                   "\" " + clauses + " 0 " + std::to_string(watch.handle());
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // NOCLOSEPROCESS keeps a process handle for waiting and for the exit code. The error-output
    // flag is what lets GetProcessErrorOutput read lumoenc's stderr below.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_KEEP_ERROR_OUTPUT;
    const std::string encoder = LUMOENC_PATH;
    info.lpFile = encoder.c_str();
    info.lpParameters = parameters.c_str();
    ASSERT_TRUE(ShellExecuteExA(&info));
    // Its first report blocks it; give it the time to get there.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 1500), WAIT_TIMEOUT);
    ::kill(static_cast<pid_t>(GetProcessId(info.hProcess)), SIGTERM);
    // SIGTERM must end it within 10 s even though it is blocked, with status 143 and exactly one
    // stderr line.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    DWORD status = 0;
    GetExitCodeProcess(info.hProcess, &status);
    EXPECT_EQ(status, 128u + SIGTERM);
    char text[512];
    GetProcessErrorOutput(info.hProcess, text, sizeof text);
    EXPECT_STREQ(text, "lumoenc: stopped by signal 15\n");
    CloseHandle(info.hProcess);
    ::kill(watch.pid(), SIGCONT);
    // term.avi was stopped before it finished and must not remain; only the completed quiet.avi
    // may.
    expectOnly(work.file("out"), {"quiet.avi"});
    EXPECT_EQ(work.read("clip.avi"), original);
}

} // namespace
