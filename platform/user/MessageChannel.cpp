#include "platform/user/MessageChannel.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/MessageFrames.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lumo {

namespace {

// A frame must arrive whole within this time, and a connection that owes
// nothing and says nothing is closed after the longer one; a sender whose
// kept connection was closed opens a fresh one.
constexpr DWORD FrameTimeout = 2000;
constexpr DWORD IdleTimeout = 30000;
// Far below the descriptor limit; connections beyond it are refused.
constexpr std::size_t MaxConnections = 64;
// How long a sender waits to connect, to write, or for the answer to
// whether a window exists.
constexpr DWORD ClientTimeout = 5000;
// After the process ran out of descriptors, accepting waits this long.
constexpr int AcceptPause = 100;

} // namespace

// One accepted connection; it stays open while a reply is still owed.
struct Connection : std::enable_shared_from_this<Connection> {
    explicit Connection(int f) : fd(f), lastActivity(GetTickCount()) {}
    ~Connection() { ::close(fd); }
    int fd;
    FrameReader reader;
    // When the frame in the reader began, or the connection last spoke.
    DWORD lastActivity;
    std::mutex writeMutex;
    std::atomic<int> owedReplies {0};
    std::atomic<bool> failed {false};
};

namespace {

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Never blocks: the socket does not wait, and a peer that does not read its
// replies is dropped.
void sendReply(Connection& connection, ReplyStatus status, LRESULT result)
{
    const Reply reply {ReplyMagic, status, static_cast<std::int64_t>(result)};
    std::lock_guard lock(connection.writeMutex);
    if (!writeAll(connection.fd, &reply, sizeof reply))
        connection.failed = true;
}

bool isOurs(const struct stat& info)
{
    return info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// Ours, and nobody else may add or rename entries in it.
bool isPrivateParent(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 022) == 0;
}

// "<cache folder>/lumo-messages-<host>", below the user's home; empty when
// that cannot be had safely.
std::string privateCacheFolder()
{
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        cache = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // Programs started without an environment still have a home.
        const passwd* account = (!home || !*home) ? ::getpwuid(::getuid()) : nullptr;
        if (account)
            home = account->pw_dir;
        if (!home || *home != '/' || !isPrivateParent(home))
            return {};
        cache = std::string(home) + "/.cache";
    }
    ::mkdir(cache.c_str(), 0700);
    if (!isPrivateParent(cache))
        return {};
    char host[64] = "";
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    return cache + "/lumo-messages-" + host;
}

// Connections this thread keeps to other processes, by process id.
struct ClientConnections {
    ~ClientConnections()
    {
        for (auto& [pid, fd] : fds)
            ::close(fd);
    }
    std::map<DWORD, int> fds;
};
thread_local ClientConnections clients;

int connectTo(DWORD pid)
{
    const std::string path = MessageChannel::socketPath(pid);
    if (path.empty())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A receiver that is stopped or flooded must not hold the sender in
    // connect or write.
    timeval limit {ClientTimeout / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void dropConnection(DWORD pid)
{
    auto it = clients.fds.find(pid);
    if (it != clients.fds.end()) {
        ::close(it->second);
        clients.fds.erase(it);
    }
}

// Waits for the reply on fd; messages sent to this thread meanwhile are
// handled so that two threads sending to each other never lock up.
enum class Awaited { Replied, TimedOut, Broken };

Awaited awaitReply(int fd, DWORD timeout, Reply& reply)
{
    auto queue = MessageQueue::currentIfAny();
    const DWORD start = GetTickCount();
    for (;;) {
        if (queue)
            queue->processSentMessages();
        DWORD wait = INFINITE;
        if (timeout != INFINITE) {
            const DWORD spent = GetTickCount() - start;
            if (spent >= timeout)
                return Awaited::TimedOut;
            wait = timeout - spent;
        }
        bool readable = false;
        if (queue) {
            readable = queue->waitForWake(fd, wait);
        } else {
            pollfd fds[1] = {{fd, POLLIN, 0}};
            const int ready = ::poll(fds, 1, wait == INFINITE ? -1 : static_cast<int>(wait));
            if (ready < 0 && errno != EINTR)
                return Awaited::Broken;
            readable = ready > 0;
        }
        if (readable)
            return readAll(fd, &reply, sizeof reply) && reply.magic == ReplyMagic ? Awaited::Replied
                                                                                  : Awaited::Broken;
    }
}

} // namespace

MessageChannel& MessageChannel::instance()
{
    // Never destroyed: the listening thread runs until the process ends.
    static MessageChannel* channel = new MessageChannel;
    return *channel;
}

std::string MessageChannel::socketFolder()
{
    std::string base;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && *runtime == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && isOurs(info)) {
        base = std::string(runtime) + "/lumo-messages";
    } else {
        // Without a runtime folder a shared one such as /tmp would let
        // another user make our folder first; below our own home nobody else
        // can. The host name keeps machines that share a home apart.
        base = privateCacheFolder();
    }
    if (!base.empty())
        ::mkdir(base.c_str(), 0700);
    // Someone else's folder, a link, one others can enter, or one whose
    // socket names would not fit a socket address is refused.
    if (base.empty() || ::lstat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !isOurs(info) ||
        base.size() + 16 >= sizeof(sockaddr_un::sun_path)) {
        static std::once_flag said;
        std::call_once(said, [&base] {
            std::fprintf(stderr, "lumo: no private folder for messages between programs (%s); windows of "
                                 "other programs cannot be reached\n",
                         base.empty() ? "XDG_RUNTIME_DIR is not set and the home folder is not private"
                                      : (base + " is not ours alone").c_str());
        });
        return {};
    }
    return base;
}

std::string MessageChannel::socketPath(DWORD processId)
{
    const std::string folder = socketFolder();
    return folder.empty() ? std::string {} : folder + "/" + std::to_string(processId) + ".sock";
}

bool MessageChannel::acceptsFromOtherProcess(HWND handle, UINT message)
{
    auto window = WindowTable::instance().find(handle);
    if (!window || window->destroying || window->windowClass->systemControl)
        return false;
    // Reflected notifications live in the private range but carry pointers.
    if (message >= OCM__BASE && message < OCM__BASE + 0x100)
        return false;
    return message == WM_NULL || message == WM_CLOSE || (message >= WM_USER && message <= 0xBFFF);
}

void MessageChannel::removeStaleSockets(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || !end || std::strcmp(end, ".sock") != 0)
            continue;
        // A process that is gone left its socket behind.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink((folder + "/" + entry->d_name).c_str());
    }
    ::closedir(dir);
}

bool MessageChannel::listen()
{
    static std::once_flag once;
    static bool listening = false;
    std::call_once(once, [this] {
        const std::string folder = socketFolder();
        if (folder.empty())
            return;
        removeStaleSockets(folder);
        path_ = socketPath(static_cast<DWORD>(::getpid()));
        // A socket of a crashed process that had our id is stale by definition.
        ::unlink(path_.c_str());
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listenFd_, 64) != 0) {
            if (listenFd_ >= 0)
                ::close(listenFd_);
            listenFd_ = -1;
            return;
        }
        ::chmod(path_.c_str(), 0600);
        std::atexit([] { ::unlink(MessageChannel::instance().path_.c_str()); });
        std::thread([this] { serve(); }).detach();
        listening = true;
    });
    return listening;
}

void MessageChannel::serve()
{
    std::vector<std::shared_ptr<Connection>> connections;
    DWORD acceptPausedAt = 0;
    bool acceptPaused = false;
    for (;;) {
        const DWORD now = GetTickCount();
        if (acceptPaused && now - acceptPausedAt >= static_cast<DWORD>(AcceptPause))
            acceptPaused = false;
        std::vector<pollfd> fds {{listenFd_, static_cast<short>(acceptPaused ? 0 : POLLIN), 0}};
        int wait = acceptPaused ? AcceptPause : -1;
        for (const auto& c : connections) {
            fds.push_back({c->fd, POLLIN, 0});
            // One that waits for its reply has no deadline here.
            if (!c->reader.partial() && c->owedReplies > 0)
                continue;
            const DWORD limit = c->reader.partial() ? FrameTimeout : IdleTimeout;
            const auto since = static_cast<std::int32_t>(now - c->lastActivity);
            const DWORD spent = since > 0 ? static_cast<DWORD>(since) : 0;
            const int left = spent >= limit ? 0 : static_cast<int>(limit - spent);
            if (wait < 0 || left < wait)
                wait = left;
        }
        if (::poll(fds.data(), fds.size(), wait) < 0) {
            if (errno != EINTR)
                ::poll(nullptr, 0, AcceptPause);
            continue;
        }
        std::vector<std::shared_ptr<Connection>> alive;
        const DWORD after = GetTickCount();
        for (std::size_t i = 1; i < fds.size(); ++i) {
            auto& connection = connections[i - 1];
            if (fds[i].revents && !readFrom(*connection))
                continue;
            if (connection->failed)
                continue;
            // A slow sender may not hold a frame open; a silent one that is
            // owed nothing may not hold a descriptor. (It may have spoken
            // since `after` was taken.)
            const auto sinceActivity = static_cast<std::int32_t>(after - connection->lastActivity);
            const DWORD spent = sinceActivity > 0 ? static_cast<DWORD>(sinceActivity) : 0;
            if (connection->reader.partial() ? spent >= FrameTimeout
                                             : spent >= IdleTimeout && connection->owedReplies == 0)
                continue;
            alive.push_back(connection);
        }
        connections = std::move(alive);
        if ((fds[0].revents & POLLIN) && !acceptConnection(connections)) {
            acceptPaused = true;
            acceptPausedAt = GetTickCount();
        }
    }
}

bool MessageChannel::acceptConnection(std::vector<std::shared_ptr<Connection>>& connections)
{
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return !(errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM);
    ucred peer {};
    socklen_t length = sizeof peer;
    // Only the same user may talk to our windows.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        return true;
    }
    if (connections.size() >= MaxConnections) {
        // The connection that kept quiet longest makes room, so that a flood
        // of idle connections cannot lock out a sender with something to
        // say; with every one owed a reply, the new one is refused.
        auto quietest = connections.end();
        for (auto it = connections.begin(); it != connections.end(); ++it)
            if ((*it)->owedReplies == 0 &&
                (quietest == connections.end() || (*it)->lastActivity - (*quietest)->lastActivity > 0x80000000u))
                quietest = it;
        if (quietest == connections.end()) {
            ::close(fd);
            return true;
        }
        connections.erase(quietest);
    }
    connections.push_back(std::make_shared<Connection>(fd));
    return true;
}

bool MessageChannel::readFrom(Connection& connection)
{
    // One read per wake: a sender that never stops writing gets its turn
    // like the others, and its frames are handled before more is read.
    char data[4096];
    ssize_t n = 0;
    do
        n = ::recv(connection.fd, data, sizeof data, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return true;
    if (n <= 0)
        return false; // the peer hung up
    if (!connection.reader.partial())
        connection.lastActivity = GetTickCount();
    connection.reader.append(data, static_cast<std::size_t>(n));
    while (auto request = connection.reader.next()) {
        handleRequest(connection, *request);
        connection.lastActivity = GetTickCount();
    }
    if (connection.reader.broken()) {
        sendReply(connection, BadRequest, 0);
        return false;
    }
    return true;
}

void MessageChannel::handleRequest(Connection& connection, const Request& request)
{
    const HWND handle = WindowNumberToHandle(request.window);
    auto window = WindowTable::isOwnNumber(request.window) ? WindowTable::instance().find(handle) : nullptr;
    const auto kind = static_cast<RequestKind>(request.kind);
    if (kind == RequestKind::Exists) {
        sendReply(connection, window && !window->destroying ? Delivered : NoWindow, 0);
        return;
    }
    if (!window || window->destroying) {
        if (kind == RequestKind::Send)
            sendReply(connection, NoWindow, 0);
        return;
    }
    if (!acceptsFromOtherProcess(handle, request.message)) {
        if (kind == RequestKind::Send)
            sendReply(connection, Refused, 0);
        return;
    }
    if (kind == RequestKind::Post) {
        window->queue->post(MSG {handle, request.message, static_cast<WPARAM>(request.wParam),
                                 static_cast<LPARAM>(request.lParam), 0, {}});
        return;
    }
    auto shared = connection.shared_from_this();
    ++connection.owedReplies;
    window->queue->send(MessageQueue::SentMessage {
        handle, request.message, static_cast<WPARAM>(request.wParam), static_cast<LPARAM>(request.lParam),
        [shared](bool delivered, LRESULT result) {
            sendReply(*shared, delivered ? Delivered : NoWindow, result);
            --shared->owedReplies;
        }});
}

bool MessageChannel::send(std::uint32_t window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout,
                          LRESULT* result)
{
    if (!WindowTable::isWindowNumber(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const DWORD pid = WindowTable::processOfNumber(window);
    const Request request {RequestMagic, FrameVersion, static_cast<std::uint16_t>(RequestKind::Send), window, message, static_cast<std::uint64_t>(wParam),
                           static_cast<std::int64_t>(lParam)};
    // A kept connection may have gone stale; one fresh try follows.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool kept = clients.fds.count(pid) != 0;
        int fd = kept ? clients.fds[pid] : connectTo(pid);
        if (fd < 0) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        clients.fds[pid] = fd;
        Reply reply {};
        if (!writeAll(fd, &request, sizeof request)) {
            dropConnection(pid);
            if (kept)
                continue;
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        const Awaited awaited = awaitReply(fd, timeout, reply);
        if (awaited != Awaited::Replied) {
            // A late reply would be taken for the next one's, and a closed
            // connection is of no use: either way a fresh one follows. Only a
            // kept connection the receiver closed (it drops idle ones) is
            // worth a second try.
            dropConnection(pid);
            if (kept && awaited == Awaited::Broken)
                continue;
            SetLastError(awaited == Awaited::TimedOut ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        switch (reply.status) {
        case Delivered:
            if (result)
                *result = static_cast<LRESULT>(reply.result);
            return true;
        case Refused: SetLastError(ERROR_ACCESS_DENIED); return false;
        default: SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false;
        }
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

bool MessageChannel::post(std::uint32_t window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!WindowTable::isWindowNumber(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const DWORD pid = WindowTable::processOfNumber(window);
    const int fd = connectTo(pid);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const Request request {RequestMagic, FrameVersion, static_cast<std::uint16_t>(RequestKind::Post), window, message, static_cast<std::uint64_t>(wParam),
                           static_cast<std::int64_t>(lParam)};
    const bool written = writeAll(fd, &request, sizeof request);
    // The receiver may still be reading; closing now would not lose the frame.
    ::close(fd);
    if (!written)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return written;
}

bool MessageChannel::windowExists(std::uint32_t window)
{
    if (!WindowTable::isWindowNumber(window))
        return false;
    const int fd = connectTo(WindowTable::processOfNumber(window));
    if (fd < 0)
        return false;
    const Request request {RequestMagic, FrameVersion, static_cast<std::uint16_t>(RequestKind::Exists), window, 0, 0, 0};
    Reply reply {};
    const bool exists = writeAll(fd, &request, sizeof request) &&
                        awaitReply(fd, ClientTimeout, reply) == Awaited::Replied && reply.status == Delivered;
    ::close(fd);
    return exists;
}

} // namespace lumo
