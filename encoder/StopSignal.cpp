#include "encoder/StopSignal.h"

#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace lumoenc {
namespace {

volatile std::sig_atomic_t raisedSignal = 0;
// Written before the file exists and only while no file is guarded, so the
// handler never reads a half-written name.
char guardedPath[4096];
volatile std::sig_atomic_t guarding = 0;

void writeText(const char* text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Only async-signal-safe calls: the main thread may be inside the muxer or a
// blocking wait for the window.
void onSignal(int signal)
{
    raisedSignal = signal;
    if (guarding)
        ::unlink(guardedPath);
    char text[] = "lumoenc: stopped by signal 00\n";
    char* digits = std::strchr(text, '0');
    digits[0] = static_cast<char>('0' + signal / 10 % 10);
    digits[1] = static_cast<char>('0' + signal % 10);
    writeText(text);
    ::_exit(128 + signal);
}

}  // namespace

void StopSignal::install()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigfillset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A closed standard error must not kill the run, nor a file-size limit:
    // both are failed writes that say why and leave nothing behind.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void StopSignal::endWithParent()
{
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have gone before the request took effect.
    if (::getppid() != parent)
        ::raise(SIGTERM);
}

bool StopSignal::raised()
{
    return raisedSignal != 0;
}

int StopSignal::number()
{
    return raisedSignal;
}

void StopSignal::guardFile(const std::string& path)
{
    guarding = 0;
    const std::size_t length = path.size() < sizeof guardedPath - 1 ? path.size() : sizeof guardedPath - 1;
    std::memcpy(guardedPath, path.data(), length);
    guardedPath[length] = '\0';
    guarding = length == path.size() ? 1 : 0;
}

void StopSignal::releaseFile()
{
    guarding = 0;
}

}  // namespace lumoenc
