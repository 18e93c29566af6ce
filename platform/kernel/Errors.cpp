// Last error, clocks and identities of the calling process and thread.
#include "platform/kernel/Kernel.h"

#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Each thread keeps its own last error, starting at ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

DWORD GetTickCount()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const unsigned long long ms =
        static_cast<unsigned long long>(now.tv_sec) * 1000ull + static_cast<unsigned long long>(now.tv_nsec / 1000000);
    // The cast keeps only the low 32 bits, so the count wraps about every 49.7 days.
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD milliseconds)
{
    timespec wait {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep writes the remaining time back into wait, so an interrupted sleep resumes only for
    // what is left.
    while (nanosleep(&wait, &wait) != 0) {
    }
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

DWORD GetCurrentThreadId()
{
    // This is the kernel's thread id, not the pthread handle.
    return static_cast<DWORD>(syscall(SYS_gettid));
}
