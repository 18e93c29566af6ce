/*
 * Resolves bare program and module names to files by trying a fixed list of folders in order: the
 * executable's folder, the system folder, the current folder and, for programs only, each PATH
 * entry. A name containing '/' is checked where it stands, with no search. Both finders also try
 * altered forms of Windows names: the suffix stripped for programs, a .so form for modules. Each
 * returns an empty string when no candidate is a regular file, or an executable one for programs.
 */
#include "platform/kernel/SearchPath.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumo {

namespace {

bool isFile(const std::string& path, bool executable)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return !executable || ::access(path.c_str(), X_OK) == 0;
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Returns name without a trailing suffix matched case-insensitively, or empty when it does not end
// in it. "Setup.EXE" gives "Setup", while ".exe" alone gives empty, since the name must be longer
// than the suffix.
std::string stripSuffix(const std::string& name, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    if (name.size() > n && strcasecmp(name.c_str() + name.size() - n, suffix) == 0)
        return name.substr(0, name.size() - n);
    return {};
}

std::vector<std::string> searchFolders(bool withPath)
{
    std::vector<std::string> folders {SearchPath::executableFolder(), SearchPath::systemFolder()};
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd))
        folders.emplace_back(cwd);
    if (withPath) {
        if (const char* path = std::getenv("PATH")) {
            std::string all = path;
            std::size_t start = 0;
            // Empty PATH entries are skipped: "/bin::/usr/bin:" yields /bin and /usr/bin. The loop
            // ends once start passes the end.
            while (start <= all.size()) {
                auto end = all.find(':', start);
                if (end == std::string::npos)
                    end = all.size();
                if (end > start)
                    folders.push_back(all.substr(start, end - start));
                start = end + 1;
            }
        }
    }
    return folders;
}

std::string findIn(const std::vector<std::string>& names, bool withPath, bool executable)
{
    // Folders are the outer loop, so any candidate name in an earlier folder wins over every name
    // in a later one.
    for (const auto& folder : searchFolders(withPath))
        for (const auto& name : names)
            if (!name.empty() && isFile(folder + "/" + name, executable))
                return folder + "/" + name;
    return {};
}

} // namespace

std::string SearchPath::executableFolder()
{
    char path[4096];
    // readlink does not terminate the text, so its count is used as the length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string exe(path, static_cast<std::size_t>(n));
    const auto slash = exe.find_last_of('/');
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string SearchPath::systemFolder()
{
    if (const char* env = std::getenv("LUMO_SYSTEM_DIR"); env && *env)
        return env;
    const std::string beside = executableFolder() + "/system";
    if (isFolder(beside))
        return beside;
    const std::string sibling = executableFolder() + "/../bin/system";
    if (isFolder(sibling))
        return sibling;
    // When neither folder exists, the path beside the executable is still returned, and lookups
    // there simply find nothing.
    return beside;
}

std::string SearchPath::findProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos) {
        if (isFile(name, true))
            return name;
        const std::string bare = stripSuffix(name, ".exe");
        return !bare.empty() && isFile(bare, true) ? bare : std::string {};
    }
    return findIn({name, stripSuffix(name, ".exe")}, true, true);
}

std::string SearchPath::findLibrary(const std::string& name)
{
    // Example: "codec.ocx" yields the candidates codec.ocx, codec.so and libcodec.so, tried in
    // that order within each folder.
    std::vector<std::string> names {name};
    for (const char* suffix : {".dll", ".ocx"}) {
        const std::string bare = stripSuffix(name, suffix);
        if (!bare.empty()) {
            names.push_back(bare + ".so");
            names.push_back("lib" + bare + ".so");
        }
    }
    if (name.find('/') != std::string::npos) {
        for (const auto& candidate : names)
            if (isFile(candidate, false))
                return candidate;
        return {};
    }
    return findIn(names, false, false);
}

} // namespace lumo
