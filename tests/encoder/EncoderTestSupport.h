// Helpers of the encoder tests: temporary folders, running programs with a
// time limit, test clips made with the ffmpeg tool, ffprobe facts, and the
// msgwatch window.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/TempFolder.h"

namespace lumotest {

using TempDir = lumo::test::TempFolder;

struct RunResult {
    int exitCode = -1;      // exit status, or 128 + signal, or -1 when killed at the time limit
    bool timedOut = false;
    std::string out;
    std::string err;
    double seconds = 0;     // wall-clock time
    double cpuSeconds = 0;  // user + system time of the program
};

// Runs a program (no shell), with the time limit in seconds.
RunResult run(const std::vector<std::string>& argv, int timeLimitSeconds = 120);

// Splits a clause string at blanks (the clause strings hold no quotes).
std::vector<std::string> words(const std::string& text);

std::string lumoencPath();
std::string msgwatchPath();
bool haveMsgwatch();

// The lumoenc argument list: input, -o output, the clauses, -endpos 9:0:0,
// the mode and the window.
std::vector<std::string> encoderArgs(const std::string& input, const std::string& output,
                                     const std::string& clauses, int mode, std::int32_t window);

// Makes a test clip with the ffmpeg tool: testsrc and a sine tone, seconds
// long, in the container of the file name's extension (avi, mpg, dat, wmv,
// asf, rm, mov, 3gp, mp4, flv). Returns false (with the reason in *why) when
// ffmpeg fails.
bool makeClip(const std::string& path, double seconds, int width, int height, double rate,
              std::string* why = nullptr);

// Pure noise over grey with a tone, lossless in Matroska: the hardest
// picture there is to make small.
bool makeNoiseClip(const std::string& path, double seconds, int width, int height);

// 320x240 in Matroska: a still picture for two thirds of its length, then
// grain. SVT-AV1's one pass fills a size limit well under it, so a run
// fitting a size tries again at a higher rate.
bool makeMostlyStillClip(const std::string& path, double seconds);

// ffprobe's view of a file: one map per stream and one for the format.
struct ProbeInfo {
    bool ok = false;
    std::vector<std::map<std::string, std::string>> streams;
    std::map<std::string, std::string> format;
    // The first stream of that type ("video", "audio"); empty map if none.
    std::map<std::string, std::string> stream(const std::string& type) const;
    int count(const std::string& type) const;
};
ProbeInfo probe(const std::string& path);

// Frames per second of an ffprobe rate text ("30000/1001").
double rateOf(const std::string& text);
double number(const std::map<std::string, std::string>& map, const std::string& key);

bool fileExists(const std::string& path);
// True when a program of that name is in the PATH.
bool programAvailable(const std::string& name);
std::int64_t fileSize(const std::string& path);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);

// msgwatch as the converter's window: started on construction, its handle
// read from its first line; lines() stops it and returns what it printed
// after the handle.
class MessageWatch {
public:
    explicit MessageWatch(int stopAt = 0);
    ~MessageWatch();
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;
    bool started() const { return handle_ != 0; }
    std::int32_t handle() const { return handle_; }
    pid_t pid() const { return pid_; }
    std::vector<std::string> lines();
    // Ends msgwatch now (its window goes away).
    void stop();

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::int32_t handle_ = 0;
    std::string buffer_;
    std::vector<std::string> lines_;
    void readAll();
};

// The reports in msgwatch lines: (kind, value) of every 0x720 message.
std::vector<std::pair<unsigned long, long>> encoderReports(const std::vector<std::string>& lines);

}  // namespace lumotest
