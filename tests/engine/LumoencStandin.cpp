// Stands in for lumoenc in the engine's tests: records the arguments it was
// given, reports to the window named by its last argument the way the encoder
// does, and exits a little later so that a waiter that returns early is seen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "common/EncoderProtocol.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

namespace {

void writeArguments(const char* path, int argc, char** argv)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, file);
    std::fclose(file);
}

// Sends one report; a report that cannot be delivered ends the run, as it
// does for the encoder.
LRESULT report(HWND window, WPARAM kind, LPARAM value)
{
    SetLastError(ERROR_SUCCESS);
    const LRESULT result = SendMessageA(window, EncoderMessage, kind, value);
    if (GetLastError() != ERROR_SUCCESS) {
        std::fprintf(stderr, "lumoenc stand-in: report %lu not delivered (error %u)\n",
                     static_cast<unsigned long>(kind), GetLastError());
        std::exit(3);
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // A waiter that never takes messages would block the reports forever;
    // end the run instead so that the test fails rather than hangs.
    alarm(20);
    const char* log = std::getenv("LUMO_STANDIN_LOG");
    if (log)
        writeArguments(log, argc, argv);
    if (argc < 3)
        return 2;
    const long mode = std::strtol(argv[argc - 2], nullptr, 10);
    const long number = std::strtol(argv[argc - 1], nullptr, 10);
    const HWND window = WindowNumberToHandle(static_cast<std::uint32_t>(number));

    // Give the converter time to be inside its wait.
    usleep(50 * 1000);
    LRESULT replies = 0;
    if (mode == 1) {
        replies += report(window, MediaDuration, 300);
        replies += report(window, MediaWidth, 640);
        replies += report(window, MediaHeight, 480);
        replies += report(window, MediaFrameRate, 299700000);
    } else {
        for (LPARAM position = 10; position <= 30; position += 10)
            replies += report(window, Progress, position);
    }
    // The sum of the replies shows the waiter that they came back.
    report(window, 5, replies);

    usleep(200 * 1000);
    if (log) {
        const std::string done = std::string(log) + ".done";
        if (FILE* file = std::fopen(done.c_str(), "wb"))
            std::fclose(file);
    }
    return 0;
}
