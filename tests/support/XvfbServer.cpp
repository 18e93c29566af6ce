#include "tests/support/XvfbServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumo::test {

XvfbServer::XvfbServer(const char* screen)
{
    // Xvfb picks a free display number itself and writes it to the pipe once
    // it takes connections: choosing one here raced with tests that run in
    // parallel, and a loser could connect to the winner's server.
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    if (pid_ > 0) {
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        stop();
        return;
    }
    display_ = ":" + number;
    if (Display* d = XOpenDisplay(display_.c_str())) {
        XCloseDisplay(d);
        return;
    }
    stop();
    display_.clear();
}

XvfbServer::~XvfbServer()
{
    stop();
}

void XvfbServer::stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

bool XvfbServer::installed()
{
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

} // namespace lumo::test
