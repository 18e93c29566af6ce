// Careless and hostile senders against a window of another process: one that
// dribbles a frame, many that connect and say nothing, and a message folder
// that someone else made first.
#include "TestSupport.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/MessageChannel.h"
#include "platform/user/User.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using lumo::test::Child;

namespace {

HWND handleFrom(const std::string& line)
{
    return WindowNumberToHandle(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::stol(line))));
}

// A raw connection to the peer's socket, as a careless client makes it.
int connectRaw(pid_t peer, bool nonBlocking = false)
{
    const std::string path = lumo::MessageChannel::socketPath(static_cast<DWORD>(peer));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Seconds of processor time the process has used.
double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// What a well-behaved sender gets while the others misbehave; the time-out
// is far below the time a frame may take, so waiting for the slow one fails.
void expectServed(HWND window)
{
    for (int i = 0; i < 5; ++i) {
        DWORD_PTR result = 0;
        ASSERT_NE(SendMessageTimeoutA(window, 0x500, 40, i, SMTO_NORMAL, 500, &result), 0) << GetLastError();
        EXPECT_EQ(result, static_cast<DWORD_PTR>(40 + i));
    }
}

} // namespace

// Sends with a time-out are not retried; the receiver must never close a
// connection that has just spoken (it once took a fresh frame for an idle
// one now and then).
TEST(ChannelRobustness, EveryTimedSendOnAKeptConnectionIsAnswered)
{
    Child peer({LUMO_TEST_PEER, "window"});
    const HWND window = handleFrom(peer.readLine());
    for (int i = 0; i < 3000; ++i) {
        DWORD_PTR result = 0;
        ASSERT_NE(SendMessageTimeoutA(window, 0x500, 1, i, SMTO_NORMAL, 10000, &result), 0)
            << "message " << i << ", error " << GetLastError();
        ASSERT_EQ(result, static_cast<DWORD_PTR>(i + 1));
    }
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(peer.wait(), 0);
}

TEST(ChannelRobustness, ASlowSenderHoldsUpNoOtherAndIsDropped)
{
    Child peer({LUMO_TEST_PEER, "window"});
    const HWND window = handleFrom(peer.readLine());
    const int slow = connectRaw(peer.pid());
    ASSERT_GE(slow, 0);
    // Five bytes of a 32-byte frame, and then nothing.
    ASSERT_EQ(::send(slow, "QSML\x01", 5, MSG_NOSIGNAL), 5);
    expectServed(window);

    // Within a few seconds the receiver closes the unfinished frame's
    // connection rather than wait for the rest.
    pollfd fd {slow, POLLIN, 0};
    ASSERT_EQ(::poll(&fd, 1, 10000), 1);
    char byte = 0;
    EXPECT_EQ(::recv(slow, &byte, 1, 0), 0);
    ::close(slow);
    expectServed(window);
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(peer.wait(), 0);
}

TEST(ChannelRobustness, AFloodOfIdleConnectionsNeitherLocksOutNorSpins)
{
    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max < 1200)
        GTEST_SKIP() << "descriptor limit too small for the flood";
    const rlimit saved = limit;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);

    Child peer({LUMO_TEST_PEER, "window"});
    const HWND window = handleFrom(peer.readLine());
    std::vector<int> flood;
    for (int i = 0; i < 1000; ++i) {
        const int fd = connectRaw(peer.pid(), true);
        if (fd >= 0)
            flood.push_back(fd);
    }
    EXPECT_FALSE(flood.empty());
    expectServed(window);

    // Holding them open costs the receiver next to nothing.
    const double before = cpuSeconds(peer.pid());
    ::usleep(1000 * 1000);
    EXPECT_LT(cpuSeconds(peer.pid()) - before, 0.2);
    // It keeps far fewer descriptors than the flood opened.
    std::size_t open = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(peer.pid()) + "/fd")) {
        (void)entry;
        ++open;
    }
    EXPECT_LT(open, 200u);
    expectServed(window);

    for (const int fd : flood)
        ::close(fd);
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(peer.wait(), 0);
    ::setrlimit(RLIMIT_NOFILE, &saved);
}

// Without a runtime folder the messages go below the home folder, which no
// other user can enter first; when that is taken too, it says so.
TEST(ChannelRobustness, AMessageFolderOfAnotherOwnerIsNeverUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder of another owner needs root";
    lumo::test::TempDir home;
    lumo::test::TempDir foreign;
    ASSERT_EQ(::chown(foreign.path().c_str(), 65534, 65534), 0);
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = savedRuntime ? savedRuntime : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::unsetenv("XDG_CACHE_HOME");

    // The old shared place, made first by someone else, plays no part.
    const std::string shared = "/tmp/lumo-messages-" + std::to_string(::getuid());
    const bool sharedMade = ::mkdir(shared.c_str(), 0777) == 0;
    if (sharedMade)
        ::chown(shared.c_str(), 65534, 65534);
    for (const char* value : {static_cast<const char*>(nullptr), foreign.path().c_str()}) {
        if (value)
            ::setenv("XDG_RUNTIME_DIR", value, 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        const std::string folder = lumo::MessageChannel::socketFolder();
        EXPECT_EQ(folder.rfind(home.path() + "/.cache/lumo-messages-", 0), 0u) << folder;
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }

    // Another owner's folder in its place: refused, and said.
    const std::string mine = lumo::MessageChannel::socketFolder();
    ::rmdir(mine.c_str());
    ASSERT_EQ(::mkdir(mine.c_str(), 0700), 0);
    ASSERT_EQ(::chown(mine.c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(lumo::MessageChannel::socketFolder(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no private folder for messages"), std::string::npos);
    ::rmdir(mine.c_str());

    if (sharedMade)
        ::rmdir(shared.c_str());
    if (savedRuntime)
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("HOME", savedHome.c_str(), 1);
}
