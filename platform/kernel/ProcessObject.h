// A started child process: waitable through a pidfd, reaped once, its exit
// code kept for GetExitCodeProcess.
#pragma once

#include "platform/base/Types.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/HandleTable.h"

#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumo {

class ProcessObject : public KernelObject {
public:
    // Starts the program with the given arguments (not counting the program
    // itself). Null on failure with the last error set.
    static std::shared_ptr<ProcessObject> start(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                const char* directory);
    ~ProcessObject() override;

    pid_t pid() const { return pid_; }
    // Readable once the process has ended; -1 where the kernel has no pidfd.
    int waitFd() const { return pidfd_; }
    // WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT before.
    DWORD wait(DWORD milliseconds);
    // STILL_ACTIVE while it runs; a process ended by a signal gives 128 + signal.
    DWORD exitCode();
    bool terminate(UINT exitCode);

private:
    ProcessObject(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
    bool reap(bool block);

    std::mutex mutex_;
    pid_t pid_;
    int pidfd_;
    bool ended_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

} // namespace lumo
