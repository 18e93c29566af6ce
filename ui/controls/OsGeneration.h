// Which system generation the desktop runs, detected once from the version
// the platform reports and printed to stderr at start-up.
#pragma once

#include "platform/kernel/Kernel.h"

class OsGeneration {
public:
    enum Value {
        Win32s = 0,
        WinNT3 = 1,
        Win95 = 2,
        Win98 = 3,
        WinME = 4,
        WinNT4 = 5,
        Win2000 = 6,
        WinXP = 7,
    };

    // The generation of this process, detected (and printed) once.
    static int Current();
    static const char* Name(int generation);
    static int FromVersion(DWORD platformId, DWORD major, DWORD minor);
    // Asks the platform; prints "OS:<name>" on stderr.
    static int Detect();
};
