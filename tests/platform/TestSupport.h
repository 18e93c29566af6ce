// Temporary folders and child processes for the platform tests.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/TempFolder.h"

namespace lumo::test {

using TempDir = TempFolder;

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// A child process whose standard output the test reads line by line.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv);
    ~Child();
    // The next line, without its newline; empty at the end of output.
    std::string readLine();
    // Waits for the exit and gives the exit status, or -1 when it was killed.
    int wait();
    void kill();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool reaped_ = false;
};

} // namespace lumo::test
