// Round trip of a message sent to a window of another process and answered:
// this process sends, a child process (the same program, in "serve" mode)
// owns the window. Prints median, 99th percentile and messages per second.
// With --dribble, another sender meanwhile feeds the receiver one byte every
// 10 ms (reconnecting whenever it is dropped), and the slowest round trip
// must stay under 100 ms.
#include "platform/kernel/Kernel.h"
#include "platform/user/MessageChannel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The child's window procedure: the benchmark message replies wParam + lParam, so the sender can
// check every reply as 6 + i, and WM_CLOSE posts the quit that ends serve's message loop.
LRESULT serveProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == 0x720)
        return static_cast<LRESULT>(wParam) + lParam;
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Child side: registers a class, creates a message-only window, writes its window number through
// the pipe so the parent can address it, then pumps messages until WM_CLOSE posts the quit.
int serve(int writeFd)
{
    WNDCLASSA cls {};
    cls.lpfnWndProc = serveProc;
    cls.lpszClassName = "BenchServe";
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, "BenchServe", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const std::uint32_t number = HandleToWindowNumber(window);
    // If the number cannot be written whole, the child returns 1 and the parent's read sees a
    // short count.
    if (write(writeFd, &number, sizeof number) != sizeof number)
        return 1;
    close(writeFd);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

// A sender that never finishes its frame.
void dribble(pid_t receiver, const std::atomic<bool>& done)
{
    // The receiver's socket path, derived from the child's process id.
    const std::string path = lumo::MessageChannel::socketPath(static_cast<DWORD>(receiver));
    // Reconnects after each dropped connection until done is set; if a socket cannot be made or
    // connected, the thread ends.
    while (!done) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            if (fd >= 0)
                close(fd);
            return;
        }
        // One byte every 10 ms, never a whole frame; MSG_NOSIGNAL turns a closed peer into a
        // failed send rather than SIGPIPE, which ends this loop and leads to a reconnect.
        while (!done && send(fd, "Q", 1, MSG_NOSIGNAL) == 1)
            usleep(10000);
        close(fd);
    }
}

} // namespace

int main(int argc, char** argv)
{
    bool withDribbler = false;
    int count = 20000;
    // "--dribble" anywhere turns the dribbler on; any other argument is read as the message count.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dribble") == 0)
            withDribbler = true;
        else
            count = std::atoi(argv[i]);
    }
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    // The child runs serve and returns its result from main; the parent keeps only the read end.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        return serve(fds[1]);
    }
    close(fds[1]);
    std::uint32_t number = 0;
    // Blocks until the child has created its window and written its number.
    if (read(fds[0], &number, sizeof number) != sizeof number)
        return 1;
    HWND window = WindowNumberToHandle(number);
    std::atomic<bool> done {false};
    std::thread dribbler;
    if (withDribbler) {
        dribbler = std::thread(dribble, child, std::cref(done));
        // A 50 ms pause so the dribbler is connected before any message is timed.
        usleep(50000);
    }

    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < 200; ++i) // warm-up: connection, caches
        SendMessageA(window, 0x720, 6, i);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        // Each send is timed alone for the percentiles; start and seconds around the loop give
        // throughput.
        const LRESULT r = SendMessageA(window, 0x720, 6, i);
        const auto t1 = Clock::now();
        if (r != 6 + i) {
            std::fprintf(stderr, "wrong reply %ld at %d\n", static_cast<long>(r), i);
            return 1;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // done is set before joining so the dribbler leaves both of its loops; then the child gets
    // WM_CLOSE and is reaped.
    done = true;
    if (dribbler.joinable())
        dribbler.join();
    SendMessageA(window, WM_CLOSE, 0, 0);
    waitpid(child, nullptr, 0);

    std::sort(micros.begin(), micros.end());
    // Percentiles by index into the sorted times: with 20000 samples the median is element 10000
    // and the 99th percentile element 19800.
    const double median = micros[micros.size() / 2];
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    const double slowest = micros.back();
    std::printf("cross-process SendMessage round trip, %d messages%s\n", count,
                withDribbler ? ", while another sender dribbles a frame" : "");
    std::printf("  median      %8.1f us   (goal: under 50 us)\n", median);
    std::printf("  99th pct    %8.1f us\n", p99);
    std::printf("  slowest     %8.1f us%s\n", slowest, withDribbler ? "   (goal: under 100 ms)" : "");
    std::printf("  throughput  %8.0f messages/s\n", count / seconds);
    // Exit status 2 when the median is not under 50 us, or, with the dribbler, the slowest round
    // trip is not under 100000 us (100 ms).
    const bool met = median < 50.0 && (!withDribbler || slowest < 100000.0);
    return met ? 0 : 2;
}
