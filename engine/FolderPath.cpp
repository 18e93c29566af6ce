#include "engine/FolderPath.h"

#include <string>

#include "platform/kernel/Kernel.h"

namespace {

bool isFolder(const std::string& path)
{
    // Attributes rather than a directory search: a search would take '*' and
    // '?' in a folder name as wildcards.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int makeFolder(std::string path)
{
    // "/" itself would turn into an empty path.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (isFolder(path))
        return _chdir(path.c_str()) == 0 ? 0 : -1;
    if (_chdir(path.c_str()) == 0)
        return 0;

    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return -1;
    if (slash == 0) {
        if (_mkdir(path.c_str()) != 0)
            return -1;
        return _chdir(path.c_str()) == 0 ? 0 : -1;
    }
    // The parent becomes the current directory, so the last component is
    // made there; a relative path would otherwise be taken twice.
    if (makeFolder(path.substr(0, slash)) != 0)
        return -1;
    const std::string last = path.substr(slash + 1);
    if (_mkdir(last.c_str()) != 0)
        return -1;
    return _chdir(last.c_str()) == 0 ? 0 : -1;
}

} // namespace

int makeFolderPath(const char* path)
{
    if (!path || !*path)
        return -1;
    // A failure part of the way down must not leave the process in some
    // parent of the folder it asked for.
    char previous[4096];
    const DWORD length = GetCurrentDirectoryA(sizeof previous, previous);
    const bool known = length > 0 && length < sizeof previous;
    const int result = makeFolder(path);
    if (result != 0 && known)
        _chdir(previous);
    return result;
}
