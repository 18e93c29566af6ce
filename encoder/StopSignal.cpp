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
char heldPath[4096];
volatile std::sig_atomic_t holding = 0;
// The same for a pass folder: its files' full paths, then the folder.
constexpr int FolderEntries = 10;
char folderPaths[FolderEntries + 1][4096];
volatile std::sig_atomic_t folderPathCount = 0;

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
    if (holding)
        ::unlink(heldPath);
    const int entries = folderPathCount;
    for (int i = 0; i + 1 < entries; ++i)
        ::unlink(folderPaths[i]);
    if (entries > 0)
        ::rmdir(folderPaths[entries - 1]);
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

namespace {

void guard(char (&slot)[4096], volatile std::sig_atomic_t& flag, const std::string& path)
{
    flag = 0;
    const std::size_t length = path.size() < sizeof slot - 1 ? path.size() : sizeof slot - 1;
    std::memcpy(slot, path.data(), length);
    slot[length] = '\0';
    flag = length == path.size() ? 1 : 0;
}

}  // namespace

void StopSignal::guardFile(const std::string& path)
{
    guard(guardedPath, guarding, path);
}

void StopSignal::releaseFile()
{
    guarding = 0;
}

void StopSignal::guardHeldFile(const std::string& path)
{
    guard(heldPath, holding, path);
}

void StopSignal::releaseHeldFile()
{
    holding = 0;
}

void StopSignal::guardFolder(const std::string& folder, const std::vector<std::string>& names)
{
    folderPathCount = 0;
    int count = 0;
    const auto add = [&](const std::string& path) {
        if (count > FolderEntries || path.size() >= sizeof folderPaths[0])
            return;
        std::memcpy(folderPaths[count], path.c_str(), path.size() + 1);
        ++count;
    };
    for (const std::string& name : names)
        if (count < FolderEntries)
            add(folder + "/" + name);
    add(folder);
    folderPathCount = count;
}

void StopSignal::releaseFolder()
{
    folderPathCount = 0;
}

}  // namespace lumoenc
