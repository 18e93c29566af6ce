/*
 * Implements the test helpers: whole-file reads and writes in binary mode, and Child, which forks
 * a program with its standard output on a pipe, hands that output back line by line and reaps or
 * kills the process. The destructor kills and reaps a child that wait never collected, then closes
 * the pipe's read end.
 */
#include "TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace lumo::test {

std::string readFile(const std::string& path)
{
    // A missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    // Replaces any existing content; a failure to open is not reported.
    std::ofstream(path, std::ios::binary) << content;
}

Child::Child(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    // In the child, the pipe's write end becomes standard output before execv; execv does not
    // search PATH, so argv[0] must be a path, and 127 is the exit status when it fails.
    if (pid_ == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent keeps only the read end, so read sees the end of output once the child and its
    // copies of the write end are gone.
    close(fds[1]);
    out_ = fds[0];
}

Child::~Child()
{
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    close(out_);
}

std::string Child::readLine()
{
    for (;;) {
        const auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        char chunk[256];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        // At end of output or on a read error, whatever is buffered comes back without a newline,
        // and later calls give an empty string.
        if (n <= 0) {
            std::string rest;
            rest.swap(buffer_);
            return rest;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

int Child::wait()
{
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    // A child ended by a signal, as after kill, gives -1 instead of an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Child::kill()
{
    ::kill(pid_, SIGKILL);
}

} // namespace lumo::test
