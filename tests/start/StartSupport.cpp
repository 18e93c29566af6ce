/*
 * Starts the real converter as a child process with the driver module preloaded, then collects its
 * exit status, the driver log and its stderr. Running's constructor forks and execs at once, so
 * each Running must be reaped by finish or by its destructor; the destructor kills a child that
 * finish never reaped and restores any write bits it removed. A read-only program folder is made
 * with a private read-only bind mount when the tests run as root, because root ignores permission
 * bits, and by clearing owner-write bits otherwise. childrenNamed and processGone read /proc to
 * find and watch the converter's encoder.
 */
#include "tests/start/StartSupport.h"

#include "tests/encoder/EncoderTestSupport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace starttest {

namespace {

// A read-only bind mount of the folder over itself, only for the program.
constexpr const char* ReadOnlyScript =
    "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 97\n"
    "shift\n"
    "cd \"$LUMO_TEST_WORKING_FOLDER\" || exit 98\n"
    "LD_PRELOAD=\"$LUMO_TEST_PRELOAD\" exec \"$@\"\n";

// Decides both how a folder is made read-only and whether canMakeReadOnly has anything to probe.
bool asRoot()
{
    return ::geteuid() == 0;
}

// Toggles only the owner-write bit, on the folder itself and on every folder and regular file
// below it, ignoring errors.
void setWritable(const std::string& folder, bool writable)
{
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        if (entry.is_directory(ignored) || entry.is_regular_file(ignored))
            fs::permissions(entry.path(), fs::perms::owner_write,
                            writable ? fs::perm_options::add : fs::perm_options::remove, ignored);
    }
    fs::permissions(folder, fs::perms::owner_write, writable ? fs::perm_options::add : fs::perm_options::remove,
                    ignored);
}

} // namespace

std::string buildProgramFolder()
{
    return LUMO_BIN_DIR;
}

// fs::copy throws when a listed name is missing or already exists at the destination, so to is
// expected to be a new folder.
void copyProgramFolder(const std::string& to)
{
    fs::create_directories(to);
    const fs::path from = LUMO_BIN_DIR;
    // The developer tools beside it are not part of the program.
    for (const char* name : {"lumo-converter", "lumoenc", "SkinLoom.so", "VaruzUvudiv.ocx", "tips.txt",
                             "version.ini", "help.chm", "system"})
        fs::copy(from / name, fs::path(to) / name, fs::copy_options::recursive);
}

// Without root this always returns true, since clearing permission bits needs no privilege; as
// root it checks in a private mount namespace that a bind mount can be remounted read-only and
// that touch then fails.
bool canMakeReadOnly(std::string* why)
{
    if (!asRoot())
        return true;
    lumotest::TempDir probe;
    const auto result = lumotest::run(
        {"unshare", "-m", "sh", "-c", "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && ! touch \"$0/x\" 2>/dev/null",
         probe.path()},
        30);
    // why is written only on failure and only when a pointer was given.
    if (result.exitCode != 0 && why)
        *why = "a read-only bind mount cannot be made here: " + result.err;
    return result.exitCode == 0;
}

Running::Running(const Launch& launch) : launch_(launch)
{
    // The program's stderr goes to a file beside the driver log, which finish reads back into the
    // outcome.
    errFile_ = launch.driverLog + ".stderr";
    std::vector<std::string> argv = launch.argv;
    const bool mount = !launch.readOnlyFolder.empty() && asRoot();
    if (!launch.readOnlyFolder.empty() && !mount)
        setWritable(launch.readOnlyFolder, false);
    if (mount) {
        // unshare -m gives the child its own mount namespace, so the read-only mount is seen by it
        // alone; sh becomes $0, the folder $1, the program's argv follows, and the script shifts
        // $1 away before it execs the rest.
        std::vector<std::string> wrapped {"unshare", "-m", "sh", "-c", ReadOnlyScript, "sh", launch.readOnlyFolder};
        wrapped.insert(wrapped.end(), argv.begin(), argv.end());
        argv = wrapped;
    }

    // In the parent the constructor returns here; the child goes on to exec and never returns.
    pid_ = ::fork();
    if (pid_ != 0)
        return;
    // The child: only async-safe-enough work until exec.
    const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The descriptor opened with O_CLOEXEC is closed at exec, while the dup2 copy on descriptor 2
    // stays open; stdin comes from /dev/null so the program never waits on a terminal.
    if (err >= 0)
        ::dup2(err, 2);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0)
        ::dup2(null, 0);
    ::unsetenv("DISPLAY");
    ::unsetenv("LUMO_PROGRAM_DIR");
    ::unsetenv("LUMO_SYSTEM_DIR");
    // A headless display is set only when asked; tests without one get neither DISPLAY nor
    // LUMO_DISPLAY unless their environment adds them.
    if (launch.withDisplay)
        ::setenv("LUMO_DISPLAY", "headless", 1);
    else
        ::unsetenv("LUMO_DISPLAY");
    ::setenv("LUMO_DRIVER_LOG", launch.driverLog.c_str(), 1);
    ::setenv("LUMO_DRIVER_MODE", launch.driverMode.c_str(), 1);
    ::setenv("LUMO_DRIVER_INPUT", launch.input.c_str(), 1);
    ::setenv("LUMO_DRIVER_OUTPUT", launch.outputFolder.c_str(), 1);
    // Applied after the fixed variables, so a test's entries override them and later entries
    // override earlier ones; an empty value unsets the variable.
    for (const auto& [name, value] : launch.environment) {
        if (value.empty())
            ::unsetenv(name.c_str());
        else
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    // In the mount case the script does the cd and sets LD_PRELOAD after mounting, so they are
    // passed through these variables instead.
    if (mount) {
        ::setenv("LUMO_TEST_PRELOAD", LUMO_DRIVER_PATH, 1);
        ::setenv("LUMO_TEST_WORKING_FOLDER", launch.workingFolder.c_str(), 1);
    } else {
        ::setenv("LD_PRELOAD", LUMO_DRIVER_PATH, 1);
        // Exit code 98 is the same code the script uses when its cd fails, and 99 below means exec
        // failed.
        if (::chdir(launch.workingFolder.c_str()) != 0)
            ::_exit(98);
    }
    // The pointers refer to the strings in argv, which lives in this frame until exec replaces the
    // process.
    std::vector<char*> pointers;
    for (auto& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    ::execvp(pointers[0], pointers.data());
    ::_exit(99);
}

Running::~Running()
{
    if (!finished_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // Write bits are put back only in the non-root case, the one in which the constructor removed
    // them.
    if (!launch_.readOnlyFolder.empty() && !asRoot())
        setWritable(launch_.readOnlyFolder, true);
}

// The line must appear whole, with its newline; WNOWAIT checks for exit without reaping, so finish
// can still collect the status, and an ended child ends the wait early.
bool Running::waitForLog(const std::string& line, int seconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (lumotest::readFile(launch_.driverLog).find(line + "\n") != std::string::npos)
            return true;
        siginfo_t info {};
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

Outcome Running::finish(int seconds)
{
    Outcome outcome;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            // A program killed by a signal reports 128 plus the signal number, so SIGKILL gives
            // 137.
            outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Set on both paths, so the destructor neither kills nor waits again.
    finished_ = true;
    outcome.log = lumotest::readFile(launch_.driverLog);
    outcome.err = lumotest::readFile(errFile_);
    return outcome;
}

// The Running is destroyed on return, which puts back any write bits it removed.
Outcome runConverter(const Launch& launch, int seconds)
{
    Running running(launch);
    return running.finish(seconds);
}

std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name)
{
    std::vector<pid_t> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string id = entry.path().filename();
        // Only all-digit entries in /proc are processes.
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // pid (comm) state ppid ...
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string comm = stat.substr(open + 1, close - open - 1);
        int ppid = 0;
        char state = 0;
        // After the closing ) come the state letter and then the parent's pid, which must match
        // along with the name.
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent && comm == name)
            found.push_back(static_cast<pid_t>(std::stoi(id)));
    }
    return found;
}

bool processGone(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stat file that cannot be read means the process has been reaped.
    if (stat.empty())
        return true;
    // The state letter sits two characters after the last ), past the space that follows it.
    const auto close = stat.rfind(')');
    // A zombie has ended; only its parent's wait is missing.
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] == 'Z';
}

} // namespace starttest
