// File search, attributes, deletion, folders and the runtime's file calls.
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PosixStatus.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

DWORD errorFromErrno(int error)
{
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    // Every unmapped errno reports ERROR_GEN_FAILURE.
    default: return ERROR_GEN_FAILURE;
    }
}

FILETIME toFileTime(time_t seconds)
{
    // 100-nanosecond intervals since 1601, as the original counts.
    const unsigned long long ticks = (static_cast<unsigned long long>(seconds) + 11644473600ull) * 10000000ull;
    return FILETIME {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD attributesOf(const struct stat& info, const std::string& name)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(info.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // A dot name other than "." and "..", such as ".profile", counts as hidden.
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    // A file with no other bit set reports FILE_ATTRIBUTE_NORMAL, never 0.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

class FindObject : public lumo::KernelObject {
public:
    // Matches are collected when the search starts, so later changes to the folder do not show
    // during the search.
    std::vector<WIN32_FIND_DATAA> entries;
    std::size_t next = 0;
};

bool describe(const std::string& folder, const std::string& name, WIN32_FIND_DATAA& data)
{
    struct stat info {};
    if (::stat((folder + "/" + name).c_str(), &info) != 0)
        return false;
    // Longer names are skipped, so the copy with its terminator always fits cFileName.
    if (name.size() >= MAX_PATH)
        return false;
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = attributesOf(info, name);
    data.ftLastWriteTime = toFileTime(info.st_mtime);
    data.ftLastAccessTime = toFileTime(info.st_atime);
    data.ftCreationTime = toFileTime(info.st_ctime);
    data.nFileSizeHigh = static_cast<DWORD>(static_cast<unsigned long long>(info.st_size) >> 32);
    data.nFileSizeLow = static_cast<DWORD>(info.st_size);
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    return true;
}

} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    if (!pattern || !data || !*pattern) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string full = pattern;
    // A trailing separator names nothing, as on the original.
    if (full.size() > 1 && full.back() == '/') {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const auto slash = full.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
    const std::string mask = slash == std::string::npos ? full : full.substr(slash + 1);

    auto find = std::make_shared<FindObject>();
    // Without wildcards the mask names one entry, which is looked up directly without reading the
    // folder.
    if (mask.find_first_of("*?") == std::string::npos) {
        WIN32_FIND_DATAA entry;
        if (describe(folder, mask, entry))
            find->entries.push_back(entry);
    } else {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            // A missing folder reports a missing path, not a missing file.
            SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno));
            return INVALID_HANDLE_VALUE;
        }
        // "*.*" matches every name, dotted or not, as on the original.
        const std::string effective = mask == "*.*" ? "*" : mask;
        while (dirent* d = ::readdir(dir)) {
            // Matching ignores case, as file names do on the original.
            if (fnmatch(effective.c_str(), d->d_name, FNM_CASEFOLD) != 0)
                continue;
            WIN32_FIND_DATAA entry;
            if (describe(folder, d->d_name, entry))
                find->entries.push_back(entry);
        }
        ::closedir(dir);
    }
    if (find->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        // When nothing matches, no handle is created, so the caller has nothing to close.
        return INVALID_HANDLE_VALUE;
    }
    *data = find->entries[0];
    // The first match goes out here, so the next call starts at the second.
    find->next = 1;
    return lumo::HandleTable::instance().insert(find);
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data)
{
    auto find = lumo::HandleTable::instance().get<FindObject>(handle);
    if (!find || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = find->entries[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    // The type check refuses handles of other kinds, which plain CloseHandle would close.
    if (!lumo::HandleTable::instance().get<FindObject>(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(handle);
}

DWORD GetFileAttributesA(LPCSTR path)
{
    struct stat info {};
    if (!path || ::stat(path, &info) != 0) {
        SetLastError(path ? errorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string p = path;
    const auto slash = p.find_last_of('/');
    // Hidden is judged by the last path component, as in a search.
    return attributesOf(info, slash == std::string::npos ? p : p.substr(slash + 1));
}

BOOL DeleteFileA(LPCSTR path)
{
    struct stat info {};
    // lstat does not follow a link, so a link to a folder is removed itself rather than refused.
    if (!path || ::lstat(path, &info) != 0) {
        SetLastError(path ? errorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Folders are not files; the original refuses them too.
    if (S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(path) != 0) {
        SetLastError(errorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, void*)
{
    if (!path || ::mkdir(path, 0777) != 0) {
        SetLastError(path ? errorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    char path[4096];
    if (!::getcwd(path, sizeof path)) {
        SetLastError(errorFromErrno(errno));
        return 0;
    }
    const DWORD length = static_cast<DWORD>(std::strlen(path));
    // A buffer too small gets the size needed with the terminator; for "/home", size 5 returns 6,
    // while size 6 copies and returns 5.
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, path, length + 1);
    return length;
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    if (!path || ::chdir(path) != 0) {
        SetLastError(path ? errorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

int _mkdir(const char* path)
{
    // These return the raw result and leave errno set; the last error is not touched.
    return ::mkdir(path, 0777);
}

int _chdir(const char* path)
{
    return ::chdir(path);
}

namespace lumo {

namespace {

void fillStatus(const struct stat& in, PosixStatus& out)
{
    out.device = static_cast<unsigned long long>(in.st_dev);
    out.inode = static_cast<unsigned long long>(in.st_ino);
    // Only the permission bits are kept, with one type bit added for folders and regular files;
    // other file types get none.
    out.mode = static_cast<unsigned>(in.st_mode & 0777) | (S_ISDIR(in.st_mode) ? 0x4000u : 0u) |
               (S_ISREG(in.st_mode) ? 0x8000u : 0u);
    out.links = static_cast<unsigned>(in.st_nlink);
    out.size = static_cast<long long>(in.st_size);
    out.accessed = static_cast<long long>(in.st_atim.tv_sec);
    out.modified = static_cast<long long>(in.st_mtim.tv_sec);
    out.changed = static_cast<long long>(in.st_ctim.tv_sec);
}

} // namespace

bool statusOfPath(const char* path, PosixStatus& out)
{
    struct stat info {};
    // On failure `out` is left as it was.
    if (!path || ::stat(path, &info) != 0)
        return false;
    fillStatus(info, out);
    return true;
}

bool statusOfDescriptor(int fd, PosixStatus& out)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    fillStatus(info, out);
    return true;
}

} // namespace lumo
