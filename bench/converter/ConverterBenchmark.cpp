// What the converter itself costs while lumoenc works for it.
//
// 1. A 30-second 640 x 480 clip converted the converter's way (the batch
//    driver, runEncoder's wait loop, a real window whose procedure hands the
//    encoder's reports to the real EncoderMessageHandler): the converter's
//    own CPU time against the encoder's, as a share, for a few formats. The
//    wait loop alone (with a child that only sleeps) is measured too, and
//    the time spent in the report handler, so the share can be split.
// 2. Probing 50 small clips of varied containers the converter's way against
//    ffprobe on the same files, time per file as a ratio.
// Between the two, the wait loop's idle cost is taken apart and the loop is
// run with longer time-outs, to show where the converter's share comes from.
//
//   converter_benchmark [--seconds S] [--rounds N] [--files N] [--formats avi,dvd,wmv,...]
//                       [--per-file] [--no-convert] [--no-probe]
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/BatchConversion.h"
#include "engine/BatchView.h"
#include "engine/ConversionSettings.h"
#include "engine/EncoderCommandBuilder.h"
#include "engine/EncoderMessageHandler.h"
#include "common/EncoderProtocol.h"
#include "engine/EncoderRun.h"
#include "engine/FileTable.h"
#include "engine/MessagePump.h"
#include "engine/OutputFormat.h"
#include "engine/OutputGeometry.h"
#include "engine/OutputPath.h"
#include "engine/ProgressState.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/Shell.h"
#include "platform/user/User.h"
#include "tests/encoder/EncoderTestSupport.h"

// Passed to posix_spawnp so that ffprobe gets this process's environment.
extern char** environ;

using namespace lumotest;

namespace {

double toSeconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// User plus system time. RUSAGE_CHILDREN counts only children that have ended and been waited for.
double cpuOf(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

// Nanosecond-exact, where getrusage may only move in whole ticks.
double threadCpu()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Monotonic, so wall-time differences are not moved by clock changes.
double wallClock()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// One reading of own CPU, children's CPU, wall time and voluntary context switches. The callers
// always subtract two readings.
struct Sample {
    double self;
    double children;
    double wall;
    long voluntarySwitches;
};

// The children's CPU comes from a second getrusage call made inside cpuOf.
Sample sample()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return {toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime), cpuOf(RUSAGE_CHILDREN), wallClock(),
            usage.ru_nvcsw};
}

// The main dialog and the progress window, reduced to counters: the real
// ones would add the cost of drawing text and the bar, which this leaves out
// on purpose so that the figure is the engine's own.
class CountingView : public BatchView {
public:
    // Always answers Ok and keeps only the last text. runConversions reads that text to tell
    // whether a batch finished.
    int showMessage(const char* text, UINT) override
    {
        lastMessage = text;
        return AnswerOk;
    }
    void setStatusText(const char*) override { ++statusTexts; }
    void setBarPosition(int position) override { lastBar = position; }
    void readOutputFolder(char* buffer, std::size_t size) override
    {
        std::snprintf(buffer, size, "%s", outputFolder.c_str());
    }
    // at() throws for a row that was never added, instead of reading past the list.
    void readRowPath(int row, char* buffer, std::size_t size) override
    {
        std::snprintf(buffer, size, "%s", rows.at(static_cast<std::size_t>(row)).c_str());
    }
    // The message-only window, so the encoder's reports arrive at reportWindowProc.
    HWND reportWindow() override { return window; }
    void enableMainWindow(bool) override {}
    void setBarRange(int, int) override {}
    void showProgressWindow(bool) override {}

    HWND window = nullptr;
    std::string outputFolder;
    std::vector<std::string> rows;
    std::string lastMessage;
    long statusTexts = 0;
    int lastBar = -1;
};

// The window procedure's view of the reports: how many, and the CPU time
// spent handling them (outermost calls only, since the handler pumps and so
// may re-enter).
struct HandlerMeter {
    EncoderMessageHandler* handler = nullptr;
    long reports = 0;
    int depth = 0;
    double cpu = 0;
};
// File-scope because the window procedure has no other way to reach the handler. Converter sets it
// and clears it.
HandlerMeter meter;

LRESULT CALLBACK reportWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reports that come before a Converter exists, or after it has gone, fall through to the
    // default procedure.
    if (message != EncoderMessage || !meter.handler)
        return DefWindowProcA(window, message, wParam, lParam);
    ++meter.reports;
    // A nested call is counted but not timed, because the outer call's time already holds it.
    if (meter.depth > 0)
        return meter.handler->onEncoderMessage(wParam, lParam);
    ++meter.depth;
    const double before = threadCpu();
    const LRESULT reply = meter.handler->onEncoderMessage(wParam, lParam);
    // Thread CPU, so time in other threads and in the encoder is left out.
    meter.cpu += threadCpu() - before;
    --meter.depth;
    return reply;
}

// Everything the main dialog owns for a batch, with lumoenc beside a
// stand-in program path so that the engine finds it the way it finds it at
// home.
class Converter {
public:
    Converter()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = reportWindowProc;
        windowClass.lpszClassName = "LumoConverterBench";
        RegisterClassA(&windowClass);
        // HWND_MESSAGE gives a window that is never shown but still gets posted and sent messages.
        view.window = CreateWindowExA(0, "LumoConverterBench", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      nullptr, nullptr);
        // lumoenc is linked beside the program path set just below, where the engine looks for it.
        std::filesystem::create_symlink(LUMOENC_PATH, programFolder.file("lumoenc"));
        useProgramFolder(programFolder);
        view.outputFolder = work.file("out/");
        std::filesystem::create_directories(view.outputFolder);
        // Copies into the fixed 256-byte buffer that BatchConversion is given. A longer path is
        // cut short by snprintf.
        std::snprintf(outputFolder, sizeof outputFolder, "%s", view.outputFolder.c_str());
        meter.handler = &messages;
    }
    ~Converter()
    {
        // Cleared before the window goes, so a message during destruction reaches only the default
        // procedure.
        meter.handler = nullptr;
        if (view.window)
            DestroyWindow(view.window);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ready() const { return view.window != nullptr; }

    // arguments[0] points into program, which is a member, so the pointer stays valid until the
    // next call. arguments[1] stays null as the terminator.
    void useProgramFolder(const TempDir& folder)
    {
        program = folder.file("lumo-converter");
        arguments[0] = program.data();
        SetProcessArguments(1, arguments);
    }

    // The Add command's probe of one file into the pending slot.
    bool probe(const std::string& path)
    {
        // Cleared before each run, so only this probe's outcome counts.
        progress.probeFailed = false;
        const std::string output = work.file("probe.out");
        EncoderJob job;
        job.inputPath = path.c_str();
        job.outputPath = output.c_str();
        job.mode = EncoderRunMode::Probe;
        // Success needs both a zero result from runEncoder and no probe failure flagged during it.
        return runEncoder(settings, geometry, 0, job, view.window) == 0 && !progress.probeFailed;
    }

    // Lists one file after its probe, as the Add command does.
    bool add(const std::string& path)
    {
        if (!probe(path))
            return false;
        // The probe fills the entry at index count. Its duration is added to the list total before
        // acceptPending takes the entry in.
        progress.listDuration += files.durations[files.count];
        view.rows.push_back(path);
        return files.acceptPending() == 0;
    }

    // Every format case and every probe starts from an empty list, with fresh progress and view
    // counters.
    void clearList()
    {
        files = FileTable();
        progress = ProgressState();
        view.rows.clear();
        view.lastMessage.clear();
        view.statusTexts = 0;
        view.lastBar = -1;
    }

    TempDir programFolder;
    TempDir work;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    ConversionSettings settings;
    OutputGeometry geometry;
    FileTable files;
    ProgressState progress;
    char outputFolder[256] = "";
    CountingView view;
    // Declared after the members it refers to, so files, progress and view already exist when it
    // is built. The batch below depends on the same order.
    EncoderMessageHandler messages {files, progress, view};
    BatchConversion batch {settings, geometry, files, progress, outputFolder, view};
};

// key is matched against the --formats list. name is printed in the tables.
struct FormatCase {
    const char* key;
    const char* name;
    OutputFormat format;
};

const FormatCase formatCases[] = {
    {"avi", "AVI", Avi},   {"mpeg1", "MPEG-1", Mpeg1}, {"mpeg2", "MPEG-2", Mpeg2}, {"divx", "DivX", DivX},
    {"xvid", "Xvid", Xvid}, {"vcd", "VCD", Vcd},       {"svcd", "SVCD", Svcd},     {"dvd", "DVD", Dvd},
    {"wmv", "WMV", Wmv},   {"asf", "ASF", Asf},
};

// The engine's wait loop copied here with another time-out, to show what the
// time-out trades: fewer idle wake-ups against reports that wait longer for
// their reply (the encoder stands still until it has one).
void convertWithTimeout(Converter& converter, const std::string& source, const FormatCase& c, DWORD timeout)
{
    // Same preparation as a batch: probe, then the first file's slack and frame rate feed the
    // command line. Reports go to the counting window.
    converter.clearList();
    converter.settings.outputFormat = c.format;
    if (!converter.add(source)) {
        std::printf("| %s | %lu ms | probe failed | | | |\n", c.name, static_cast<unsigned long>(timeout));
        return;
    }
    FileTable& files = converter.files;
    ProgressState& progress = converter.progress;
    progress.batchStartTick = GetTickCount();
    const Slack slack = converter.geometry.computeSlack(converter.settings, files.widths[0], files.heights[0]);
    const std::string output = converter.work.file(std::string("timeout.") + outputExtension(c.format));
    EncoderJob job;
    job.inputPath = source.c_str();
    job.outputPath = output.c_str();
    job.horizontalSlack = slack.horizontal;
    job.verticalSlack = slack.vertical;
    job.mode = EncoderRunMode::Convert;
    const std::string parameters =
        EncoderCommandBuilder(converter.settings, converter.geometry, files.frameRates[0]).build(job, converter.view.window);
    const std::string encoder = converter.programFolder.file("lumoenc");

    // Taken after the command line is built, so only the child's run and the wait loop are
    // measured.
    const Sample before = sample();
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = encoder.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExA(&info) || !info.hProcess) {
        std::printf("| %s | %lu ms | cannot start lumoenc | | | |\n", c.name, static_cast<unsigned long>(timeout));
        return;
    }
    // The engine's loop shape: wait up to the time-out, and on each time-out handle one message,
    // so reports get replies while the child runs.
    DWORD state = WaitForSingleObject(info.hProcess, timeout);
    while (state == WAIT_TIMEOUT) {
        pumpOneMessage();
        state = WaitForSingleObject(info.hProcess, timeout);
    }
    DWORD status = 1;
    GetExitCodeProcess(info.hProcess, &status);
    CloseHandle(info.hProcess);
    const Sample after = sample();
    const double encoderCpu = after.children - before.children;
    const double self = after.self - before.self;
    // Share is own CPU over the encoder's, as a percent. For example, 0.05 s against 10 s prints
    // 0.50. A zero encoder figure prints 0 instead of dividing.
    std::printf("| %s | %lu ms | %.2f | %.2f | %.3f | %.2f |%s\n", c.name, static_cast<unsigned long>(timeout),
                after.wall - before.wall, encoderCpu, self, encoderCpu > 0 ? self * 100 / encoderCpu : 0,
                status == 0 && fileSize(output) > 0 ? "" : " (encoder failed)");
    std::fflush(stdout);
}

// The two calls of one wait-loop turn, each timed alone against a child that
// is still running, so the idle cost can be put down to one of them.
void measureWaitParts(const std::string& sleeper)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = sleeper.c_str();
    info.lpParameters = "";
    info.nShow = SW_HIDE;
    if (!ShellExecuteExA(&info) || !info.hProcess) {
        std::printf("(cannot start the sleeping child for the breakdown)\n");
        return;
    }
    struct Part {
        const char* what;
        int calls;
        double cpu;
        double wall;
    };
    std::vector<Part> parts;
    // Runs the body calls times between two samples. The table divides by calls, so 1000 calls
    // costing 0.02 s of CPU print 20.00 us per call.
    auto timeIt = [&](const char* what, int calls, auto&& body) {
        const Sample before = sample();
        for (int i = 0; i < calls; ++i)
            body();
        const Sample after = sample();
        parts.push_back({what, calls, after.self - before.self, after.wall - before.wall});
    };
    timeIt("WaitForSingleObject(process, 1), times out", 1000,
           [&] { WaitForSingleObject(info.hProcess, 1); });
    timeIt("WaitForSingleObject(process, 0)", 20000, [&] { WaitForSingleObject(info.hProcess, 0); });
    timeIt("pumpOneMessage() with nothing waiting", 20000, [] { pumpOneMessage(); });
    timeIt("a bare 1 ms sleep (the kernel's floor)", 1000, [] {
        timespec pause {0, 1000000};
        nanosleep(&pause, nullptr);
    });
    // Killed and then waited for, so the sleeping child does not outlive the measurement.
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hProcess);
    std::printf("\n| part of one wait-loop turn | calls | CPU us per call | wall us per call |\n|---|---:|---:|---:|\n");
    for (const Part& p : parts)
        std::printf("| %s | %d | %.2f | %.1f |\n", p.what, p.calls, p.cpu * 1e6 / p.calls, p.wall * 1e6 / p.calls);
}

// The wait loop with nothing to report: a "lumoenc" that only sleeps.
void measureIdleWait(Converter& converter, int seconds)
{
    TempDir sleeper;
    const std::string script = sleeper.file("lumoenc");
    // A shell script named lumoenc in a folder of its own. Switching the program folder makes the
    // engine start it in place of the real encoder.
    writeFile(script, "#!/bin/sh\nexec sleep " + std::to_string(seconds) + "\n");
    chmod(script.c_str(), 0755);
    converter.useProgramFolder(sleeper);
    const Sample before = sample();
    DWORD status = 1;
    const int ran = startEncoderAndWait("idle", &status);
    const Sample after = sample();
    // The real encoder's folder is restored before the script's folder is destroyed at the end of
    // this function.
    converter.useProgramFolder(converter.programFolder);
    const double wall = after.wall - before.wall;
    const double self = after.self - before.self;
    // For example, 0.030 s of CPU over 10 s of waiting prints 3.00 ms per second.
    std::printf("\nWait loop alone (child sleeps %d s; ran %d, status %lu): converter CPU %.3f s over %.2f s "
                "= %.2f ms CPU per second of waiting, %ld voluntary context switches (%.0f per second)\n",
                seconds, ran, static_cast<unsigned long>(status), self, wall, wall > 0 ? self * 1000 / wall : 0,
                after.voluntarySwitches - before.voluntarySwitches,
                wall > 0 ? (after.voluntarySwitches - before.voluntarySwitches) / wall : 0);
    // Runs while the script still exists, because it starts the script again.
    measureWaitParts(script);
}

int runConversions(Converter& converter, const std::string& source, const std::vector<const FormatCase*>& chosen)
{
    std::printf("\n| format | wall s | lumoenc CPU s | converter CPU s | share %% | in report handler us | "
                "reports | rest (wait loop) s | goal < 1 %% |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---|\n");
    std::fflush(stdout);
    int failures = 0;
    for (const FormatCase* c : chosen) {
        converter.clearList();
        converter.settings.outputFormat = c->format;
        if (!converter.add(source)) {
            std::printf("| %s | probe failed | | | | | | | |\n", c->name);
            ++failures;
            continue;
        }
        // Reset per format, so the handler's columns cover this batch alone.
        meter.reports = 0;
        meter.cpu = 0;
        const Sample before = sample();
        converter.batch.runConversion();
        const Sample after = sample();
        const double self = after.self - before.self;
        const double encoder = after.children - before.children;
        const double share = encoder > 0 ? self * 100 / encoder : 0;
        // The finishing message is the only sign of success the counting view keeps.
        const bool done = converter.view.lastMessage.starts_with("Mission accomplished");
        if (!done)
            ++failures;
        std::printf("| %s | %.2f | %.2f | %.3f | %.2f | %.0f | %ld | %.3f | %s |\n", c->name,
                    after.wall - before.wall, encoder, self, share, meter.cpu * 1e6, meter.reports, self - meter.cpu,
                    !done ? "FAILED" : share < 1 ? "met" : "missed");
        if (!done)
            std::printf("  (the batch said: %s)\n", converter.view.lastMessage.c_str());
        std::fflush(stdout);
    }
    return failures;
}

// ffprobe with its answer read to the end, as a caller would.
double timeFfprobe(const std::string& path, bool* ok)
{
    int pipes[2];
    if (pipe(pipes) != 0) {
        *ok = false;
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout goes to the pipe, and both original ends are closed in the child.
    posix_spawn_file_actions_adddup2(&actions, pipes[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    posix_spawn_file_actions_addclose(&actions, pipes[1]);
    std::vector<std::string> args = {"ffprobe", "-v", "error", "-show_entries",
                                     "format=duration:stream=width,height,r_frame_rate", path};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const double start = wallClock();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "ffprobe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the write end here lets read see end of file once ffprobe exits. If the spawn
    // failed, read sees it at once.
    close(pipes[1]);
    std::string out;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipes[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            out.append(buffer, static_cast<std::size_t>(got));
    close(pipes[0]);
    int status = 0;
    if (spawned == 0)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    const double elapsed = wallClock() - start;
    *ok = spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && out.find("duration=") != std::string::npos;
    return elapsed;
}

// Times start huge so the first round's min replaces them. The ok flags start true and are ANDed
// over rounds, so one bad round marks the file failed.
struct ProbeFile {
    std::string path;
    std::string container;
    int width = 0;
    int height = 0;
    double converterSeconds = 1e9;
    double ffprobeSeconds = 1e9;
    double converterCpu = 1e9;
    bool converterOk = true;
    bool ffprobeOk = true;
};

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// {1, 3, 4, 8} gives 3.5. An empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

int runProbes(Converter& converter, int count, int rounds, bool perFile)
{
    // Sizes that every container's codec takes (H.263 only knows a few).
    const char* containers[] = {"avi", "mpg", "wmv", "asf", "mov", "3gp", "mp4", "flv", "dat", "rm"};
    const int sizes[][2] = {{160, 120}, {320, 240}, {352, 288}, {320, 180}, {176, 144}};
    std::printf("\nMaking %d small clips...\n", count);
    std::fflush(stdout);
    std::vector<ProbeFile> clips;
    for (int i = 0; i < count; ++i) {
        // Containers cycle every file. Sizes change every ten files and repeat after fifty: files
        // 0 to 9 are 160 x 120, and files 10 to 19 are 320 x 240.
        const std::string container = containers[i % 10];
        int width = sizes[(i / 10) % 5][0];
        int height = sizes[(i / 10) % 5][1];
        // 30 fps for every third file, from file 0, and 25 for the rest.
        double rate = i % 3 ? 25 : 30;
        // 3gp and dat clips override the cycled size, and dat also its rate.
        if (container == "3gp") {
            width = 176;
            height = 144;
        } else if (container == "dat") {
            width = 352;
            height = 288;
            rate = 25;
        }
        ProbeFile clip;
        clip.container = container;
        clip.path = converter.work.file("clip" + std::to_string(i) + "." + container);
        clip.width = width;
        clip.height = height;
        std::string why;
        if (!makeClip(clip.path, 1 + i % 3, width, height, rate, &why)) {
            std::fprintf(stderr, "cannot make %s: %s\n", clip.path.c_str(), why.c_str());
            // A clip that cannot be made is left out, so there may be fewer clips than count.
            continue;
        }
        clips.push_back(clip);
    }
    // Alternating the two per file and keeping each one's best takes the
    // page cache and the neighbours' load out of the comparison as far as it
    // can be.
    for (int r = 0; r < rounds; ++r) {
        for (ProbeFile& clip : clips) {
            converter.clearList();
            const Sample before = sample();
            const bool probedOk = converter.probe(clip.path);
            const Sample after = sample();
            // A fast probe that brought back the wrong facts is no win.
            const int slot = converter.files.pendingSlot();
            // A probe counts only when it reports the size the clip was made with and a positive
            // duration.
            const bool ok = probedOk && converter.files.widths[slot] == clip.width &&
                            converter.files.heights[slot] == clip.height && converter.files.durations[slot] > 0;
            clip.converterOk = clip.converterOk && ok;
            clip.converterSeconds = std::min(clip.converterSeconds, after.wall - before.wall);
            clip.converterCpu = std::min(clip.converterCpu, after.self - before.self);
            bool probed = false;
            clip.ffprobeSeconds = std::min(clip.ffprobeSeconds, timeFfprobe(clip.path, &probed));
            clip.ffprobeOk = clip.ffprobeOk && probed;
        }
    }
    // The map prints containers in alphabetical order. The pointers stay valid because clips no
    // longer changes.
    std::map<std::string, std::vector<const ProbeFile*>> byContainer;
    for (const ProbeFile& clip : clips)
        byContainer[clip.container].push_back(&clip);
    if (perFile) {
        std::printf("\n| file | converter ms | ffprobe ms | ratio |\n|---|---:|---:|---:|\n");
        for (const ProbeFile& clip : clips)
            std::printf("| %s | %.1f | %.1f | %.2f |\n", std::filesystem::path(clip.path).filename().c_str(),
                        clip.converterSeconds * 1000, clip.ffprobeSeconds * 1000,
                        clip.converterSeconds / clip.ffprobeSeconds);
    }
    std::printf("\nProbing, best of %d rounds per file (wall time; converter = runEncoder in probe mode with "
                "the reports handled by the window):\n\n",
                rounds);
    std::printf("| container | files | converter ms/file | ffprobe ms/file | ratio | converter own CPU ms/file | "
                "failed (converter / ffprobe) |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---|\n");
    std::vector<double> ratios;
    double ours = 0;
    double theirs = 0;
    double ownCpu = 0;
    int failures = 0;
    for (const auto& [container, group] : byContainer) {
        double a = 0, b = 0, cpu = 0;
        int badOurs = 0, badTheirs = 0;
        for (const ProbeFile* clip : group) {
            a += clip->converterSeconds;
            b += clip->ffprobeSeconds;
            cpu += clip->converterCpu;
            badOurs += !clip->converterOk;
            badTheirs += !clip->ffprobeOk;
            ratios.push_back(clip->converterSeconds / clip->ffprobeSeconds);
        }
        ours += a;
        theirs += b;
        ownCpu += cpu;
        failures += badOurs + badTheirs;
        const double n = static_cast<double>(group.size());
        std::printf("| %s | %zu | %.1f | %.1f | %.2f | %.2f | %d / %d |\n", container.c_str(), group.size(),
                    a * 1000 / n, b * 1000 / n, a / b, cpu * 1000 / n, badOurs, badTheirs);
    }
    const double n = static_cast<double>(clips.size());
    // With no clips there is nothing to compare, and max_element below would have no element, so
    // this counts as one failure.
    if (clips.empty())
        return 1;
    std::printf("| all | %zu | %.1f | %.1f | %.2f | %.2f | %d failed |\n", clips.size(), ours * 1000 / n,
                theirs * 1000 / n, ours / theirs, ownCpu * 1000 / n, failures);
    // The goal is judged on the total ratio, not on the median or the worst file.
    std::printf("\nProbe time ratio (converter / ffprobe): total %.2f, median per file %.2f, worst file %.2f; "
                "goal under 1.5: %s\n",
                ours / theirs, median(ratios), *std::max_element(ratios.begin(), ratios.end()),
                ours / theirs < 1.5 ? "met" : "missed");
    // Both converter and ffprobe failures count, once per failed file.
    return failures;
}

// Splits on commas and keeps only known keys. Unknown or empty pieces are dropped and repeats are
// kept, so "avi,,foo,avi" gives AVI twice.
std::vector<const FormatCase*> chooseFormats(const std::string& list)
{
    std::vector<const FormatCase*> chosen;
    std::size_t from = 0;
    while (from <= list.size()) {
        // find gives npos for the last piece, and min turns that into the list's end, so the last
        // piece is read too.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string key = list.substr(from, comma - from);
        for (const FormatCase& c : formatCases)
            if (key == c.key)
                chosen.push_back(&c);
        from = comma + 1;
    }
    return chosen;
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 30;
    int rounds = 3;
    int probeCount = 50;
    bool perFile = false;
    bool convert = true;
    bool probes = true;
    std::string formats = "avi,dvd,wmv";
    for (int i = 1; i < argc; ++i) {
        // A value below 1, or one atoi cannot read (which gives 0), becomes 1.
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--files") && i + 1 < argc)
            probeCount = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--formats") && i + 1 < argc)
            formats = argv[++i];
        else if (!std::strcmp(argv[i], "--per-file"))
            perFile = true;
        else if (!std::strcmp(argv[i], "--no-convert"))
            convert = false;
        else if (!std::strcmp(argv[i], "--no-probe"))
            probes = false;
        else {
            // Any unknown option, or one missing its value, ends with status 2 before any work is
            // done.
            std::fprintf(stderr, "usage: converter_benchmark [--seconds S] [--rounds N] [--files N] "
                                 "[--formats avi,dvd,wmv,...] [--per-file] [--no-convert] [--no-probe]\n");
            return 2;
        }
    }
    // Checked before the Converter is built, so a bad list creates no window or temporary folders.
    const std::vector<const FormatCase*> chosen = chooseFormats(formats);
    if (chosen.empty()) {
        std::fprintf(stderr, "no known format in %s\n", formats.c_str());
        return 2;
    }
    Converter converter;
    if (!converter.ready()) {
        std::fprintf(stderr, "cannot create the report window\n");
        return 1;
    }
    int failures = 0;
    if (convert) {
        const std::string source = converter.work.file("source.mp4");
        std::printf("Making a %d-second 640x480 clip (H.264 + AAC, 25 fps)...\n", seconds);
        std::fflush(stdout);
        const RunResult made = run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                    "testsrc2=size=640x480:rate=25", "-f", "lavfi", "-i",
                                    "sine=frequency=440:sample_rate=48000", "-t", std::to_string(seconds), "-c:v",
                                    "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a",
                                    "aac", "-ac", "2", source},
                                   600);
        if (made.exitCode != 0) {
            std::fprintf(stderr, "cannot make the clip: %s\n", made.err.c_str());
            return 1;
        }
        failures += runConversions(converter, source, chosen);
        // The idle wait is capped at 10 seconds whatever clip length is asked for.
        measureIdleWait(converter, std::min(seconds, 10));
        std::printf("\nThe same wait loop copied here with other time-outs (one run each; 1 ms is the engine's):\n\n"
                    "| format | time-out | wall s | lumoenc CPU s | converter CPU s | share %% |\n"
                    "|---|---:|---:|---:|---:|---:|\n");
        // Only the first chosen format is run with the other time-outs.
        for (const DWORD timeout : {1u, 5u, 20u})
            convertWithTimeout(converter, source, *chosen.front(), timeout);
    }
    if (probes)
        failures += runProbes(converter, probeCount, rounds, perFile);
    // Any failed conversion or probe makes the exit status 1.
    return failures ? 1 : 0;
}
