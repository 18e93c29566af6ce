/*
 * Decides where option.ini is read and written. The constructor chooses the writable place once:
 * beside the program when that folder can be written, else the user's configuration folder.
 * readPath prefers the user's copy as soon as it exists. Before writing to a user path,
 * prepareForWriting has to run: it creates the folders, seeds the copy from the file beside the
 * program, and checks access again.
 */
#include "engine/SettingsLocation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* FileName = "option.ini";

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// access() also answers for read-only file systems, which a permission
// check alone would miss.
bool canWriteBeside(const std::string& folder, const std::string& file)
{
    // The folder needs write permission to create entries and search permission to reach them.
    if (folder.empty() || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    // An existing file must be writable itself; an absent one only needs the folder.
    return !exists(file) || ::access(file.c_str(), W_OK) == 0;
}

// Creates the folder and its missing parents; false with errno set.
bool makeFolders(const std::string& folder)
{
    // The search starts at 1 so the leading '/' gives no empty part. "/home/u/.config/lumo/"
    // creates "/home", "/home/u", "/home/u/.config" and "/home/u/.config/lumo" in turn, each with
    // mode 0700, and EEXIST counts as success.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    // EEXIST is also the answer for a plain file of that name, so the whole path is checked to be
    // a directory.
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

} // namespace

SettingsLocation::SettingsLocation(const std::string& programDir)
    : besideFile_(programDir + FileName)
{
    // Nothing is created here; the user's folder appears only in prepareForWriting.
    writePath_ = canWriteBeside(programDir, besideFile_) ? besideFile_ : userFolder() + FileName;
}

std::string SettingsLocation::readPath() const
{
    return besideProgram() || !exists(writePath_) ? besideFile_ : writePath_;
}

bool SettingsLocation::prepareForWriting(std::string& reason) const
{
    if (besideProgram())
        return true;
    const std::string folder = writePath_.substr(0, writePath_.find_last_of('/') + 1);
    if (!makeFolders(folder)) {
        reason = std::strerror(errno);
        return false;
    }
    // The copy is seeded only while the user has none, so the user's copy is never overwritten;
    // without a file beside the program, nothing is created here.
    if (!exists(writePath_) && exists(besideFile_)) {
        std::ifstream from(besideFile_, std::ios::binary);
        std::ofstream to(writePath_, std::ios::binary);
        to << from.rdbuf();
        if (!to.flush()) {
            reason = "cannot copy " + besideFile_;
            return false;
        }
    }
    // The check is repeated after creating and copying; the reason comes from the errno that
    // access leaves.
    if (::access(folder.c_str(), W_OK | X_OK) != 0 ||
        (exists(writePath_) && ::access(writePath_.c_str(), W_OK) != 0)) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

std::string SettingsLocation::userFolder()
{
    std::string base;
    // Only an absolute XDG_CONFIG_HOME is used; a relative value is ignored, as is a relative
    // HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* entry = getpwuid(getuid());
            // When the environment gives no usable home, the password entry supplies one, and "/"
            // is the last fallback.
            home = entry && entry->pw_dir ? entry->pw_dir : "/";
        }
        base = std::string(home) + "/.config";
    }
    if (base.back() != '/')
        base += '/';
    return base + "lumo/";
}
