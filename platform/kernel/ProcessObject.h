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
    // itself). Null on failure with the last error set. With keepErrorOutput
    // the child's standard error goes to a private unnamed file instead of
    // ours, so that whoever waits for it can read why it failed.
    static std::shared_ptr<ProcessObject> start(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                const char* directory, bool keepErrorOutput = false);
    ~ProcessObject() override;

    pid_t pid() const { return pid_; }
    // Readable once the process has ended; -1 where the kernel has no pidfd.
    int waitFd() const { return pidfd_; }
    // WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT before.
    DWORD wait(DWORD milliseconds);
    // STILL_ACTIVE while it runs; a process ended by a signal gives 128 + signal.
    DWORD exitCode();
    bool terminate(UINT exitCode);
    // The last bytes the process wrote to its kept standard error (at most
    // limit); empty when it was not kept.
    std::string errorOutput(std::size_t limit) const;

private:
    ProcessObject(pid_t pid, int pidfd, int errorFd) : pid_(pid), pidfd_(pidfd), errorFd_(errorFd) {}
    bool reap(bool block);

    std::mutex mutex_;
    pid_t pid_;
    int pidfd_;
    int errorFd_;
    bool ended_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

} // namespace lumo
