// SIGTERM, SIGINT and SIGHUP (a desktop logout, Ctrl+C, a closed terminal)
// end the converter as a close does: a quit request reaches the thread that
// runs the windows, every modal loop ends, a running encoder is stopped and
// the settings are saved on the way out. A second signal of the same kind
// ends the process at once.
#pragma once

#include "platform/base/Types.h"

#include <thread>

class TerminationSignals {
public:
    // Watches on behalf of the calling thread, which runs the windows.
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool watching() const { return watcher_.joinable(); }

private:
    void watch(DWORD windowThread);

    std::thread watcher_;
};
