// An Xvfb of a test's own on a display number it chose itself, ready once it
// takes a connection; -noreset keeps it up when the last client leaves.
#pragma once

#include <string>
#include <sys/types.h>

namespace lumo::test {

class XvfbServer {
public:
    // `screen` as Xvfb takes it, e.g. "800x600x24". display() is empty when
    // no server could be started.
    explicit XvfbServer(const char* screen);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }
    static bool installed();

private:
    void stop();

    std::string display_;
    pid_t pid_ = -1;
};

} // namespace lumo::test
