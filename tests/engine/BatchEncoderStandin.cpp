// Stands in for lumoenc in the batch driver's tests. A conversion run does
// what the first word of its input file asks: "ok" writes a partial output,
// reports positions 1 to 3, completes the output and reports the length that
// follows the word, if any; "fail" writes a partial output, says why on
// standard error and exits with status 1; "nothing" exits at once with
// status 0; "killed" writes the encoder's temporary file and ends by SIGKILL. A
// reply of 1 ends the run with the partial output left behind. Every run
// appends its arguments, separated by '\x1f', as one line to the file named
// by LUMO_BATCH_LOG.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "common/EncoderProtocol.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

namespace {

void logArguments(int argc, char** argv)
{
    const char* log = std::getenv("LUMO_BATCH_LOG");
    if (!log)
        return;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += '\x1f';
        line += argv[i];
    }
    std::ofstream(log, std::ios::app | std::ios::binary) << line << '\n';
}

void writeFile(const char* path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

int main(int argc, char** argv)
{
    // A waiter that stops taking messages must fail the test, not hang it.
    alarm(20);
    logArguments(argc, argv);
    if (argc < 6)
        return 2;
    const char* input = argv[1];
    const char* output = argv[3];
    const HWND window =
        WindowNumberToHandle(static_cast<std::uint32_t>(std::strtol(argv[argc - 1], nullptr, 10)));

    std::string word;
    long length = 0;
    std::ifstream(input) >> word >> length;
    if (word == "nothing")
        return 0;
    if (word == "killed") {
        const std::string path = output;
        const auto slash = path.rfind('/');
        writeFile((path.substr(0, slash + 1) + "." + path.substr(slash + 1) + "." + std::to_string(getpid()) +
                   ".lumoenc-part").c_str(),
                  "partial");
        kill(getpid(), SIGKILL);
    }
    writeFile(output, "partial");
    if (word == "fail") {
        std::fprintf(stderr, "lumoenc: a note first\nlumoenc: %s: the stand-in was told to fail\n", input);
        return 1;
    }
    for (LPARAM position = 1; position <= 3; ++position) {
        SetLastError(ERROR_SUCCESS);
        const LRESULT reply = SendMessageA(window, EncoderMessage, Progress, position);
        if (GetLastError() != ERROR_SUCCESS)
            return 3;
        if (reply == 1)
            return 0;
        usleep(20 * 1000);
    }
    writeFile(output, std::string("converted ") + input);
    if (length > 0)
        SendMessageA(window, EncoderMessage, Progress, length);
    return 0;
}
