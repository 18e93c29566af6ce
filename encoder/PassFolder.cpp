/*
 * Makes and removes the per-process folder for two-pass analysis files. The constructor first
 * removes folders of dead processes under the parent, then any leftover folder with its own
 * process id, and then makes the folder with mode 0700 and registers it, with the file names the
 * encoders write, with StopSignal. The destructor releases that registration before deleting the
 * tree.
 */
#include "encoder/PassFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "encoder/FFmpegHandles.h"
#include "encoder/StopSignal.h"

namespace lumoenc {
namespace {

// Unlinks only the folder's direct entries, then the folder; a subfolder inside makes both steps
// fail and leaves the tree in place.
void removeTree(const std::string& folder)
{
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink((folder + "/" + name).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

// Folders of runs that were killed: their process is gone.
void removeStaleFolders(const std::string& parent)
{
    const std::string prefix = PassFolder::Prefix;
    DIR* dir = ::opendir(parent.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string pid = name.substr(prefix.size());
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat info = {};
        const std::string path = parent + "/" + name;
        // Skips anything that is not a real directory owned by this user, so a link or another
        // user's folder with a matching name is never emptied.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        // Signal 0 only probes the process; ESRCH means no such process, while EPERM (alive,
        // another owner) keeps the folder.
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH)
            removeTree(path);
    }
    ::closedir(dir);
}

}  // namespace

std::string PassFolder::parent()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    // Trailing slashes go so the joined path has exactly one: a TMPDIR of "/var/tmp//" becomes
    // "/var/tmp", while a lone "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

PassFolder::PassFolder()
{
    const std::string folder = parent();
    removeStaleFolders(folder);
    path_ = folder + "/" + Prefix + std::to_string(::getpid());
    removeTree(path_);  // a process of the same id that was killed long ago
    if (::mkdir(path_.c_str(), 0700) != 0)
        throw EncoderError("cannot make the folder for the passes " + path_ + ": " + std::strerror(errno));
    // A signal ends lumoenc from its handler, past every destructor.
    const std::string pid = std::to_string(::getpid());
    // x264 and x265 write their logs under temporary names first, and
    // their macroblock-tree data beside them.
    const std::string log = LogName;
    StopSignal::guardFolder(path_, {log, log + ".temp", log + ".mbtree", log + ".mbtree.temp", log + ".cutree",
                                    log + ".cutree.temp", "." + std::string(AnalysisName) + "." + pid + ".lumoenc-part"});
}

PassFolder::~PassFolder()
{
    StopSignal::releaseFolder();
    removeTree(path_);
}

}  // namespace lumoenc
