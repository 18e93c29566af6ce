/*
 * Gives the encoder tests their shared helpers. run spawns a program without a shell, drains its
 * stdout and stderr through pipes until a deadline, then reaps it for the exit code and timings.
 * The clip makers and probe are built on run: they call ffmpeg and ffprobe, and probe parses
 * ffprobe's compact output into one map per stream plus a format map. MessageWatch spawns
 * msgwatch, reads a numeric handle from its output in the constructor, and keeps the rest of its
 * output for when stop or lines ends it. encoderReports then picks the encoder messages out of
 * those lines.
 */
#include "EncoderTestSupport.h"

#include "common/EncoderProtocol.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so every child gets this process's own environment.
extern char** environ;

namespace lumotest {
namespace {

// Reads until end of file or a read error, retrying reads cut short by a signal. It blocks while
// any writer keeps the pipe open, so it is reached only from readAll, after stop has sent SIGTERM.
std::string readFd(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return text;
}

}  // namespace

// If the pipes cannot be made, the result is returned untouched: exitCode -1 and empty output. If
// the spawn fails, err holds the reason and exitCode stays -1.
RunResult run(const std::vector<std::string>& argv, int timeLimitSeconds)
{
    RunResult result;
    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child; the dup2 copies onto descriptors 1
    // and 2 do not carry the flag, so only those copies survive the exec.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // Stdin comes from /dev/null, so a child that reads input sees end of file instead of waiting
    // on the test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const auto start = std::chrono::steady_clock::now();
    // posix_spawnp looks args[0] up in PATH, which is why "ffmpeg" or "env" need no full path. It
    // reports failure as a returned error number, which is why strerror is given spawned.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        result.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return result;
    }
    // Read both pipes while waiting, so a chatty child never blocks.
    const auto deadline = start + std::chrono::seconds(timeLimitSeconds);
    bool outOpen = true;
    bool errOpen = true;
    char buffer[8192];
    while (outOpen || errOpen) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        // The time left, in whole milliseconds; at zero or below, the child is killed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // On timeout the loop leaves without draining the pipes; wait4 below reaps the killed
        // child.
        if (left <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        // Each poll waits at most one second and never past the deadline, so the deadline is
        // checked at least once a second. With 2500 ms left the wait is 1000 ms; with 300 ms left
        // it is 300 ms.
        const int ready = ::poll(fds, 2, static_cast<int>(left > 1000 ? 1000 : left));
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR also lead to a read, which then returns 0 or -1 and marks that
            // stream closed; the loop ends only when both are closed.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0)
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            else
                (i == 0 ? outOpen : errOpen) = false;
        }
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    struct rusage usage = {};
    // wait4 is retried after EINTR and also fills usage with the child's resource use.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // For example, 1 s 500000 µs of user time plus 0 s 250000 µs of system time gives 1.75.
    result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                        usage.ru_stime.tv_usec / 1e6;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A timed-out run reports -1 whatever its wait status says. A signal gives 128 plus its
    // number, so SIGKILL (9) gives 137. A status that is neither exited nor signalled leaves -1.
    if (result.timedOut)
        result.exitCode = -1;
    else if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    return result;
}

// Splits at any whitespace; runs of blanks yield no empty words, and empty text yields an empty
// list.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> list;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word)
        list.push_back(word);
    return list;
}

std::string lumoencPath()
{
    // LUMOENC_PATH must be defined when this file is compiled.
    return LUMOENC_PATH;
}

std::string msgwatchPath()
{
#ifdef MSGWATCH_PATH
    return MSGWATCH_PATH;
#else
    // With no MSGWATCH_PATH the path is empty, which haveMsgwatch treats as absent.
    return "";
#endif
}

bool haveMsgwatch()
{
    const std::string path = msgwatchPath();
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

// For example, input a.avi, output b.mp4, clauses "-oac aac", mode 0 and window 7 give: lumoenc
// a.avi -o b.mp4 -oac aac -endpos 9:0:0 0 7.
std::vector<std::string> encoderArgs(const std::string& input, const std::string& output,
                                     const std::string& clauses, int mode, std::int32_t window)
{
    std::vector<std::string> args = {lumoencPath(), input, "-o", output};
    for (const std::string& word : words(clauses))
        args.push_back(word);
    args.push_back("-endpos");
    args.push_back("9:0:0");
    args.push_back(std::to_string(mode));
    args.push_back(std::to_string(window));
    return args;
}

// ffmpeg picks the container from the path's extension. std::to_string gives six decimals, so 4
// seconds becomes "4.000000". Success means ffmpeg exited with 0.
bool makeNoiseClip(const std::string& path, double seconds, int width, int height)
{
    const std::string length = std::to_string(seconds);
    const std::string source = "color=c=gray:size=" + std::to_string(width) + "x" + std::to_string(height) +
                               ":rate=25:duration=" + length + ",noise=alls=50:allf=t+u";
    return run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-f", "lavfi", "-i",
                "sine=frequency=440:duration=" + length, "-c:v", "ffv1", "-c:a", "flac", path})
               .exitCode == 0;
}

bool makeMostlyStillClip(const std::string& path, double seconds)
{
    // For 12 seconds: 8 s of colour bars, then 4 s of noisy testsrc2, joined by concat. The tone
    // is taken from the third input and lasts the full 12 s.
    const std::string still = std::to_string(seconds * 2 / 3);
    const std::string grain = std::to_string(seconds / 3);
    return run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "smptehdbars=size=320x240:rate=25:duration=" + still,
                "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=" + grain + ",noise=alls=30:allf=t", "-f",
                "lavfi", "-i", "sine=frequency=440:duration=" + std::to_string(seconds), "-filter_complex",
                "[0][1]concat=n=2:v=1:a=0[v]", "-map", "[v]", "-map", "2", "-c:v", "ffv1", "-c:a", "flac", path})
               .exitCode == 0;
}

bool makeClip(const std::string& path, double seconds, int width, int height, double rate, std::string* why)
{
    // The extension is the text after the last dot. With no dot, npos + 1 wraps to 0, so the whole
    // path is compared and no codec branch matches.
    const std::string ext = path.substr(path.rfind('.') + 1);
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", width, height);
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%g", rate);
    // The sine source is generated at this rate; only the rm and 3gp branches change it.
    int audioRate = 44100;
    std::vector<std::string> codecs;
    if (ext == "avi")
        codecs = {"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame", "-ac", "2"};
    else if (ext == "mpg")
        codecs = {"-c:v", "mpeg1video", "-b:v", "1000k", "-c:a", "mp2", "-ac", "2", "-f", "mpeg"};
    else if (ext == "dat")
        codecs = {"-c:v", "mpeg1video", "-b:v", "1150k", "-c:a", "mp2", "-ac", "2", "-b:a", "224k", "-f", "vcd"};
    else if (ext == "wmv")
        codecs = {"-c:v", "wmv2", "-c:a", "wmav2", "-ac", "2", "-f", "asf"};
    else if (ext == "asf")
        codecs = {"-c:v", "msmpeg4", "-c:a", "wmav1", "-ac", "2", "-f", "asf"};
    else if (ext == "rm") {
        codecs = {"-c:v", "rv20", "-c:a", "real_144", "-ac", "1", "-f", "rm"};
        audioRate = 8000;
    } else if (ext == "mov")
        codecs = {"-c:v", "mpeg4", "-c:a", "aac", "-ac", "2"};
    else if (ext == "3gp") {
        codecs = {"-c:v", "h263", "-c:a", "aac", "-ac", "1", "-b:a", "32k"};
        audioRate = 22050;
    } else if (ext == "mp4")
        codecs = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2"};
    else if (ext == "flv")
        codecs = {"-c:v", "flv", "-c:a", "libmp3lame", "-ac", "2", "-ar", "44100"};
    else
        codecs = {};
    char duration[32];
    // %g drops trailing zeros, so 30.0 is written "30" and 2.5 is written "2.5".
    std::snprintf(duration, sizeof duration, "%g", seconds);
    // testsrc has no length of its own; -t ends the output after the given seconds.
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "lavfi", "-i", std::string("testsrc=size=") + size + ":rate=" + rateText,
                                     "-f", "lavfi", "-i",
                                     "sine=frequency=440:sample_rate=" + std::to_string(audioRate),
                                     "-t", duration, "-threads", "1"};
    args.insert(args.end(), codecs.begin(), codecs.end());
    args.push_back(path);
    // A run that hits the 120 s limit has exitCode -1, so it also returns false. *why is written
    // only on failure.
    const RunResult result = run(args, 120);
    if (result.exitCode != 0 && why)
        *why = result.err;
    return result.exitCode == 0;
}

// Returns a copy of the first map whose codec_type matches; streams without that key are skipped.
std::map<std::string, std::string> ProbeInfo::stream(const std::string& type) const
{
    for (const auto& s : streams) {
        const auto found = s.find("codec_type");
        if (found != s.end() && found->second == type)
            return s;
    }
    return {};
}

int ProbeInfo::count(const std::string& type) const
{
    int n = 0;
    for (const auto& s : streams) {
        const auto found = s.find("codec_type");
        if (found != s.end() && found->second == type)
            ++n;
    }
    return n;
}

// ffprobe's compact output gives one line per section, such as
// "stream|index=0|codec_type=video|...". The section name comes first and is followed by key=value
// items.
ProbeInfo probe(const std::string& path)
{
    ProbeInfo info;
    const RunResult result =
        run({"ffprobe", "-v", "error", "-show_entries",
             "stream=index,codec_type,codec_name,codec_tag_string,width,height,r_frame_rate,avg_frame_rate,"
             "sample_rate,channels,duration,sample_aspect_ratio,display_aspect_ratio,bit_rate,profile,pix_fmt,level,"
             "color_primaries,color_transfer,color_space,nb_frames:format=format_name,"
             "duration,size",
             "-of", "compact", path},
            60);
    // On failure, info keeps ok false and holds no streams.
    if (result.exitCode != 0)
        return info;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::map<std::string, std::string> fields;
        std::string section;
        std::size_t start = 0;
        bool first = true;
        // Using <= lets a line ending in a bar yield a final empty item; the inner break ends the
        // loop after the last item.
        while (start <= line.size()) {
            const std::size_t bar = line.find('|', start);
            const std::string item = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (first) {
                section = item;
                first = false;
            } else {
                const std::size_t eq = item.find('=');
                // Items without '=' are dropped. A value keeps everything after the first '=', so
                // "display_aspect_ratio=4:3" survives intact.
                if (eq != std::string::npos)
                    fields[item.substr(0, eq)] = item.substr(eq + 1);
            }
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        // Lines of any other section are ignored; each stream line adds one map, and a later
        // format line replaces an earlier one.
        if (section == "stream")
            info.streams.push_back(fields);
        else if (section == "format")
            info.format = fields;
    }
    // ok depends only on a format line having been seen with at least one field.
    info.ok = !info.format.empty();
    return info;
}

// "30000/1001" gives about 29.97, "25" gives 25, and "0/0" gives 0 instead of a division by zero.
double rateOf(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::atof(text.c_str());
    const double den = std::atof(text.c_str() + slash + 1);
    return den == 0 ? 0 : std::atof(text.substr(0, slash).c_str()) / den;
}

double number(const std::map<std::string, std::string>& map, const std::string& key)
{
    const auto found = map.find(key);
    // A missing key gives -1; a value that is not a number, such as "N/A", gives 0 through atof.
    return found == map.end() ? -1 : std::atof(found->second.c_str());
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool programAvailable(const std::string& name)
{
    // When PATH is unset, /usr/bin and /bin are searched. Empty PATH segments are skipped rather
    // than read as the current folder.
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::int64_t fileSize(const std::string& path)
{
    struct stat info;
    // -1 when stat fails, such as for a missing file.
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& data)
{
    // Any existing content is truncated.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

// If msgwatch is absent, the pipe or spawn fails, or no handle appears within ten seconds, handle_
// stays 0 and started() is false. In the last case the process still runs until stop.
MessageWatch::MessageWatch(int stopAt)
{
    if (!haveMsgwatch())
        return;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    const std::string path = msgwatchPath();
    std::vector<std::string> argv = {path, "--exit-after", "120"};
    // --stop-at is passed only for a positive stopAt; the default 0 omits it.
    if (stopAt > 0) {
        argv.push_back("--stop-at");
        argv.push_back(std::to_string(stopAt));
    }
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // posix_spawn does no PATH search, so it relies on msgwatchPath giving a full path. Stdin and
    // stderr are inherited.
    const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        pid_ = -1;
        return;
    }
    fd_ = pipeFds[0];
    // The handle on the first line (within ten seconds).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Only complete lines are checked, and one counts if it holds nothing but digits and minus
    // signs. A partial line after the last newline waits for more data.
    auto hasHandleLine = [&] {
        std::size_t start = 0;
        for (std::size_t newline = buffer_.find('\n'); newline != std::string::npos;
             start = newline + 1, newline = buffer_.find('\n', start)) {
            const std::string line = buffer_.substr(start, newline - start);
            if (!line.empty() && line.find_first_not_of("-0123456789") == std::string::npos)
                return true;
        }
        return false;
    };
    // Reads in 200 ms polls until a candidate line arrives, the pipe closes or errs, or the ten
    // seconds pass.
    while (!hasHandleLine() && std::chrono::steady_clock::now() < deadline) {
        pollfd fds = {fd_, POLLIN, 0};
        if (::poll(&fds, 1, 200) > 0) {
            char chunk[256];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                break;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // The handle is the first line that is a plain decimal number.
    for (std::size_t newline = buffer_.find('\n'); newline != std::string::npos; newline = buffer_.find('\n')) {
        const std::string line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        char* end = nullptr;
        const long value = std::strtol(line.c_str(), &end, 10);
        // A line such as "--" passes the wait above but fails here, since strtol stops at the
        // first character. A value of 0 is refused because 0 means not started.
        if (!line.empty() && end && *end == '\0' && value != 0) {
            handle_ = static_cast<std::int32_t>(value);
            break;
        }
    }
}

MessageWatch::~MessageWatch()
{
    stop();
}

// stop can be called again; both parts check whether there is anything left to do. The read comes
// after SIGTERM and before waitpid, so output printed up to msgwatch's exit is kept and the pipe
// reaches end of file.
void MessageWatch::stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        readAll();
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Splits leftover and newly read text into lines, drops empty ones, and keeps a last line that has
// no newline.
void MessageWatch::readAll()
{
    if (fd_ < 0)
        return;
    buffer_ += readFd(fd_);
    std::istringstream stream(buffer_);
    std::string line;
    while (std::getline(stream, line))
        if (!line.empty())
            lines_.push_back(line);
    buffer_.clear();
}

// Ends msgwatch first, so the lines are complete; later calls return the same stored lines.
std::vector<std::string> MessageWatch::lines()
{
    stop();
    return lines_;
}

// A line counts only when all three fields parse and the hex message equals EncoderMessage. For
// example, that message with "6 3" gives the pair (6, 3).
std::vector<std::pair<unsigned long, long>> encoderReports(const std::vector<std::string>& lines)
{
    std::vector<std::pair<unsigned long, long>> reports;
    for (const std::string& line : lines) {
        unsigned message = 0;
        unsigned long kind = 0;
        long value = 0;
        if (std::sscanf(line.c_str(), "0x%x %lu %ld", &message, &kind, &value) == 3 && message == EncoderMessage)
            reports.emplace_back(kind, value);
    }
    return reports;
}

}  // namespace lumotest
