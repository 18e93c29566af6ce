// Starting the real converter as a person does, with a scripted user
// preloaded into it (ConverterDriver): a copy of the program folder in a
// place of the test's choosing, the launch itself (working folder, PATH,
// environment, optionally a program folder nobody can write), and what came
// of it.
#pragma once

#include "tests/support/TempFolder.h"

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace starttest {

// Copies what the program needs from the build's program folder.
void copyProgramFolder(const std::string& to);

// What a whole suite of start tests shares: a copy of the program folder and
// a clip, made once in their own temporary folder.
struct SuiteFiles {
    lumo::test::TempFolder root;
    std::string program;   // the copied program folder
    std::string clip;
    bool made = false;     // whether the clip could be made
    std::string why;       // and why not
};

struct Launch {
    std::vector<std::string> argv;          // argv[0] is looked up on PATH when it has no '/'
    std::string workingFolder;
    std::vector<std::pair<std::string, std::string>> environment; // set, or unset when empty
    std::string driverLog;                  // the scripted user's steps go here
    std::string driverMode = "convert";     // "convert", "look" or "idle"
    std::string input;
    std::string outputFolder;
    // Made read-only for the program's run (a read-only bind mount for
    // root, who writes anywhere else).
    std::string readOnlyFolder;
    bool withDisplay = true;                // LUMO_DISPLAY=headless
};

struct Outcome {
    int status = -1;      // exit status, 128 + signal, -1 when killed at the time limit
    std::string log;
    std::string err;
};

// Starts the program; the caller waits with finish().
class Running {
public:
    explicit Running(const Launch& launch);
    ~Running();
    pid_t pid() const { return pid_; }
    // Waits until the driver's log holds the line, true when it came.
    bool waitForLog(const std::string& line, int seconds = 60) const;
    Outcome finish(int seconds = 120);

private:
    Launch launch_;
    std::string errFile_;
    pid_t pid_ = -1;
    bool finished_ = false;
};

Outcome runConverter(const Launch& launch, int seconds = 120);

// Whether a read-only folder can be made for the program's run.
bool canMakeReadOnly(std::string* why);

// The process ids of children of pid named name.
std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name);
bool processGone(pid_t pid);

std::string buildProgramFolder();

} // namespace starttest
