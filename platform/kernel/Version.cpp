// The version the platform reports: 5.1 of the NT family, the one the
// converter's look was made for.
#include "platform/kernel/Kernel.h"

#include <cstring>

namespace {
constexpr DWORD Major = 5;
constexpr DWORD Minor = 1;
constexpr DWORD Build = 2600;
} // namespace

BOOL GetVersionExA(LPOSVERSIONINFOA info)
{
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = Major;
    info->dwMinorVersion = Minor;
    info->dwBuildNumber = Build;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::strcpy(info->szCSDVersion, "Service Pack 3");
    return TRUE;
}

DWORD GetVersion()
{
    return Major | (Minor << 8) | (Build << 16);
}
