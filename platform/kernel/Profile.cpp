// The private-profile functions over IniFile. Every call reads the file
// afresh, so another program's change is seen at once.
#include "platform/kernel/Profile.h"

#include "platform/kernel/IniFile.h"
#include "platform/kernel/Kernel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Copies text into a buffer of the given size, cut to fit with its end.
DWORD copyText(const std::string& text, LPSTR buffer, DWORD size)
{
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// A list of names, each ended by a zero and the whole by a second zero.
// When it does not fit, the result is size - 2, as on the original.
DWORD copyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    DWORD at = 0;
    for (const auto& name : names) {
        if (at + name.size() + 1 > size - 1) {
            const DWORD room = size - 2 - at;
            std::memcpy(buffer + at, name.data(), room);
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + at, name.data(), name.size());
        at += static_cast<DWORD>(name.size());
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    if (at == 0 && size > 1)
        buffer[1] = '\0';
    return at;
}

bool folderExists(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    struct stat info {};
    return ::stat(slash == 0 ? "/" : path.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        buffer[0] = '\0';
        return 0;
    }
    const auto file = lumo::IniFile::load(fileName);
    if (!section)
        return copyList(file.sectionNames(), buffer, size);
    if (!key)
        return copyList(file.keyNames(section), buffer, size);
    const auto value = file.value(section, key);
    if (!value)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return copyText(value ? *value : std::string(defaultValue ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (!section || !key || !fileName)
        return static_cast<UINT>(defaultValue);
    const auto value = lumo::IniFile::load(fileName).value(section, key);
    if (!value)
        return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(std::strtol(value->c_str(), nullptr, 10));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (!section || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!folderExists(fileName)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    auto file = lumo::IniFile::load(fileName);
    if (!key)
        file.removeSection(section);
    else if (!value)
        file.removeKey(section, key);
    else
        file.setValue(section, key, value);
    if (!file.save(fileName)) {
        SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_GEN_FAILURE);
        return FALSE;
    }
    return TRUE;
}
