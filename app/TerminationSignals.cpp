/*
 * Turns SIGTERM, SIGINT and SIGHUP into a WM_QUIT posted to the thread that built the object. The
 * handler only writes a byte to a pipe, and a watcher thread reads it and posts the quit. The
 * destructor ends the watcher with a different byte. The pipe ends are file-scope so the handler
 * can reach them, and only one instance can hold them at a time.
 */
#include "app/TerminationSignals.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char SignalByte = 's';
constexpr char StopByte = 'x';

// A signal handler may only write to a descriptor; the watcher thread
// reads it and does the rest.
int wakeWrite = -1;
int wakeRead = -1;

void onSignal(int)
{
    // write may change errno, and the interrupted code must not see it change.
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &SignalByte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals()
{
    int ends[2];
    // A second instance, or a failed pipe, leaves no thread, and watching() then reports false.
    if (wakeWrite >= 0 || ::pipe2(ends, O_CLOEXEC) != 0)
        return;
    wakeRead = ends[0];
    wakeWrite = ends[1];
    // The thread's queue must exist before another thread posts to it.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    watcher_ = std::thread(&TerminationSignals::watch, this, GetCurrentThreadId());

    struct sigaction action {};
    action.sa_handler = onSignal;
    // SA_RESETHAND puts back the default action after the first delivery, so a second signal ends
    // the process at once.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : Signals)
        sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!watcher_.joinable())
        return;
    // Default actions come back first, so no signal byte can follow the stop byte. Any bytes
    // queued earlier are still read first.
    for (int signal : Signals)
        std::signal(signal, SIG_DFL);
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &StopByte, 1);
    watcher_.join();
    ::close(wakeRead);
    ::close(wakeWrite);
    // Back to -1 so that a later instance can open a new pipe.
    wakeRead = wakeWrite = -1;
}

void TerminationSignals::watch(DWORD windowThread)
{
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(wakeRead, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file or a read error also ends the watcher.
        if (n <= 0 || byte == StopByte)
            return;
        PostThreadMessageA(windowThread, WM_QUIT, 0, 0);
    }
}
