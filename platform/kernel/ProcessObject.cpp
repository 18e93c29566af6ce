/*
 * Starts child processes with posix_spawn and keeps each one as a kernel object. start builds
 * argv, an optional working directory and an optional private file that takes the child's standard
 * error, then opens a pidfd to wait on. wait, exitCode and terminate lock mutex_ and share ended_
 * and exitCode_, which reap fills once waitpid collects the child. The destructor closes both
 * descriptors and, if the child still runs, leaves its collection to a detached thread.
 * errorOutput reads the end of the captured file.
 */
#include "platform/kernel/ProcessObject.h"

#include "platform/kernel/Kernel.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lumo {

namespace {

DWORD errorFromErrno(int error)
{
    // Any errno value not listed becomes ERROR_GEN_FAILURE.
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
    }
}

DWORD exitCodeOf(int status)
{
    // A normal exit with 3 gives 3, death by signal 9 gives 137, and any other status gives 0.
    if (WIFEXITED(status))
        return static_cast<DWORD>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128u + static_cast<DWORD>(WTERMSIG(status));
    return 0;
}

// An unnamed file only this process can reach; nothing stays on disk once
// it is closed. -1 when no temporary folder takes one.
int openPrivateFile()
{
    std::vector<std::string> folders;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        folders.emplace_back(runtime);
    if (const char* temporary = std::getenv("TMPDIR"); temporary && *temporary)
        folders.emplace_back(temporary);
    folders.emplace_back("/tmp");
    for (const auto& folder : folders) {
        // O_TMPFILE makes an unnamed file inside the folder. Where the filesystem does not support
        // it, the open fails and the next folder is tried.
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
    }
    std::string name = "/tmp/lumo-errors-XXXXXX";
    // The fallback file is unlinked at once, so its name is gone while the descriptor stays
    // usable.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.c_str());
    return fd;
}

} // namespace

std::shared_ptr<ProcessObject> ProcessObject::start(const std::string& program,
                                                    const std::vector<std::string>& arguments,
                                                    const char* directory, bool keepErrorOutput)
{
    std::vector<char*> argv;
    // The pointers refer to strings owned by the caller, which stay alive for the whole
    // posix_spawn call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (directory && *directory)
        posix_spawn_file_actions_addchdir_np(&actions, directory);
    // Without a file for it the child writes to our standard error as before.
    const int errorFd = keepErrorOutput ? openPrivateFile() : -1;
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling and an empty mask,
    // whatever this process has set up.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, and program must be a path
    // because it is not searched in PATH.
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        if (errorFd >= 0)
            ::close(errorFd);
        SetLastError(errorFromErrno(error));
        return nullptr;
    }
    // pidfd_open can fail and give -1; wait then falls back to sleeping and reaping.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return std::shared_ptr<ProcessObject>(new ProcessObject(pid, pidfd, errorFd));
}

ProcessObject::~ProcessObject()
{
    if (pidfd_ >= 0)
        ::close(pidfd_);
    if (errorFd_ >= 0)
        ::close(errorFd_);
    std::lock_guard lock(mutex_);
    // A child that has already ended is collected here without blocking.
    if (!ended_ && !reap(false)) {
        // The process runs on after its last handle is gone, as on the
        // original; someone must still collect it when it ends.
        const pid_t pid = pid_;
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
}

bool ProcessObject::reap(bool block)
{
    int status = 0;
    for (;;) {
        // With WNOHANG, 0 means the child still runs, which gives false.
        const pid_t got = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
        if (got == pid_) {
            ended_ = true;
            exitCode_ = exitCodeOf(status);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Collected elsewhere (for instance SIGCHLD ignored): it has ended.
            ended_ = true;
            exitCode_ = 0;
            return true;
        }
        return false;
    }
}

DWORD ProcessObject::wait(DWORD milliseconds)
{
    std::unique_lock lock(mutex_);
    if (ended_ || reap(false))
        return WAIT_OBJECT_0;
    if (pidfd_ < 0) {
        // No pidfd on this kernel: a blocking reap is all that is left.
        if (milliseconds == INFINITE) {
            reap(true);
            return WAIT_OBJECT_0;
        }
        // The lock is released while sleeping so other callers are not held up. The full timeout
        // is slept even if the child ends sooner.
        lock.unlock();
        Sleep(milliseconds);
        lock.lock();
        return (ended_ || reap(false)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        int timeout = -1;
        if (milliseconds != INFINITE) {
            // Unsigned subtraction survives the tick counter wrapping: start 0xFFFFFFF0 and now
            // 0x10 give 32.
            const DWORD spent = GetTickCount() - start;
            // Each pass waits only for what remains: with 500 asked and 120 spent, poll waits 380.
            timeout = spent >= milliseconds ? 0 : static_cast<int>(milliseconds - spent);
        }
        pollfd fd {pidfd_, POLLIN, 0};
        // The lock is released during poll so that exitCode or terminate can run meanwhile.
        lock.unlock();
        const int ready = ::poll(&fd, 1, timeout);
        lock.lock();
        // Another thread may have collected the child while the lock was free.
        if (ended_)
            return WAIT_OBJECT_0;
        // The pidfd becomes readable when the child exits, so this blocking reap returns at once.
        if (ready > 0) {
            reap(true);
            return WAIT_OBJECT_0;
        }
        if (ready == 0)
            return WAIT_TIMEOUT;
        // After EINTR the loop polls again with a new remaining time.
        if (errno != EINTR) {
            SetLastError(ERROR_GEN_FAILURE);
            return WAIT_FAILED;
        }
    }
}

DWORD ProcessObject::exitCode()
{
    std::lock_guard lock(mutex_);
    if (!ended_)
        reap(false);
    return exitCode_;
}

std::string ProcessObject::errorOutput(std::size_t limit) const
{
    struct stat info {};
    // A missing file, a failed fstat or an empty file gives an empty string.
    if (errorFd_ < 0 || ::fstat(errorFd_, &info) != 0 || info.st_size <= 0)
        return {};
    const auto size = static_cast<std::size_t>(info.st_size);
    // With a 5000-byte file and a limit of 1023, the last 1023 bytes are read, starting at offset
    // 3977.
    const std::size_t length = size < limit ? size : limit;
    std::string text(length, '\0');
    // pread leaves the file offset alone, and the child shares that offset, so its later writes
    // keep appending.
    const ssize_t got = ::pread(errorFd_, text.data(), length, static_cast<off_t>(size - length));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

bool ProcessObject::terminate(UINT exitCode)
{
    std::lock_guard lock(mutex_);
    if (ended_)
        return false;
    if (::kill(pid_, SIGKILL) != 0)
        return false;
    // The killed child is collected first. Its 137 is then replaced by the requested code, which
    // GetExitCodeProcess reports.
    reap(true);
    exitCode_ = exitCode;
    return true;
}

} // namespace lumo
