#include "ui/controls/OsGeneration.h"

#include <cstdio>
#include <memory>
#include <new>

int OsGeneration::Current()
{
    static const int generation = Detect();
    return generation;
}

const char* OsGeneration::Name(int generation)
{
    static const char* const names[] = {"Win32s", "WinNT3", "Win95", "Win98", "WinME", "WinNT4", "Win2000", "WinXP"};
    if (generation < 0 || generation > WinXP)
        return "";
    return names[generation];
}

int OsGeneration::FromVersion(DWORD platformId, DWORD major, DWORD minor)
{
    if (platformId == VER_PLATFORM_WIN32_NT) {
        if (major == 4)
            return WinNT4;
        if (major == 5 && minor == 0)
            return Win2000;
        if (major == 5 && minor == 1)
            return WinXP;
        // Later NT versions were unknown when this table was made.
        return WinNT3;
    }
    if (major < 4)
        return Win32s;
    if (major == 4 && minor == 10)
        return Win98;
    if (major == 4 && minor == 90)
        return WinME;
    return Win95;
}

int OsGeneration::Detect()
{
    // The high bit of the short answer is clear on the NT family.
    int generation = (GetVersion() & 0x80000000u) ? Win95 : WinNT3;
    auto info = std::unique_ptr<OSVERSIONINFOA>(new (std::nothrow) OSVERSIONINFOA {});
    if (info) {
        info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (GetVersionExA(info.get()))
            generation = FromVersion(info->dwPlatformId, info->dwMajorVersion, info->dwMinorVersion);
    }
    std::fprintf(stderr, "OS:%s\n", Name(generation));
    return generation;
}

namespace {

// The generation is known before any window exists.
[[maybe_unused]] const int startupGeneration = OsGeneration::Current();

} // namespace
