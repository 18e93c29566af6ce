// A real window manager (openbox) on a test's X server, ready once it has
// announced itself on the root window.
#pragma once

#include <string>
#include <sys/types.h>

namespace lumo::test {

class WindowManagerProcess {
public:
    explicit WindowManagerProcess(const std::string& display);
    ~WindowManagerProcess();
    WindowManagerProcess(const WindowManagerProcess&) = delete;
    WindowManagerProcess& operator=(const WindowManagerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    static bool installed();

private:
    pid_t pid_ = -1;
};

} // namespace lumo::test
