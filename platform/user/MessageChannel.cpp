#include "platform/user/MessageChannel.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lumo {

namespace {

constexpr std::uint32_t RequestMagic = 0x4c4d5351; // "QSML"
constexpr std::uint32_t ReplyMagic = 0x4c4d5352;
constexpr std::uint16_t Version = 1;

enum RequestKind : std::uint16_t { Send = 0, Post = 1, Exists = 2 };
enum ReplyStatus : std::uint32_t { Delivered = 0, NoWindow = 1, Refused = 2, BadRequest = 3 };

struct Request {
    std::uint32_t magic;
    std::uint16_t version;
    std::uint16_t kind;
    std::uint32_t window;
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
};
static_assert(sizeof(Request) == 32);

struct Reply {
    std::uint32_t magic;
    std::uint32_t status;
    std::int64_t result;
};
static_assert(sizeof(Reply) == 16);

// One accepted connection; it stays open while a reply is still owed.
struct Connection {
    explicit Connection(int f) : fd(f) {}
    ~Connection() { ::close(fd); }
    int fd;
    std::mutex writeMutex;
};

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

void sendReply(Connection& connection, ReplyStatus status, LRESULT result)
{
    const Reply reply {ReplyMagic, status, static_cast<std::int64_t>(result)};
    std::lock_guard lock(connection.writeMutex);
    writeAll(connection.fd, &reply, sizeof reply);
}

bool isOurs(const struct stat& info)
{
    return info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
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
bool awaitReply(int fd, DWORD timeout, Reply& reply)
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
                return false;
            wait = timeout - spent;
        }
        bool readable = false;
        if (queue) {
            readable = queue->waitForWake(fd, wait);
        } else {
            pollfd fds[1] = {{fd, POLLIN, 0}};
            const int ready = ::poll(fds, 1, wait == INFINITE ? -1 : static_cast<int>(wait));
            if (ready < 0 && errno != EINTR)
                return false;
            readable = ready > 0;
        }
        if (readable)
            return readAll(fd, &reply, sizeof reply) && reply.magic == ReplyMagic;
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
    if (runtime && *runtime && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && isOurs(info))
        base = std::string(runtime) + "/lumo-messages";
    else
        base = "/tmp/lumo-messages-" + std::to_string(::getuid());
    ::mkdir(base.c_str(), 0700);
    // Someone else's folder, a link, or one others can enter is refused.
    if (::lstat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !isOurs(info))
        return {};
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
    for (;;) {
        std::vector<pollfd> fds {{listenFd_, POLLIN, 0}};
        for (const auto& c : connections)
            fds.push_back({c->fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        std::vector<std::shared_ptr<Connection>> alive;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                ucred peer {};
                socklen_t length = sizeof peer;
                // Only the same user may talk to our windows.
                if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
                    ::close(fd);
                } else {
                    timeval limit {1, 0};
                    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                    alive.push_back(std::make_shared<Connection>(fd));
                }
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            auto connection = connections[i - 1];
            if (!fds[i].revents) {
                alive.push_back(connection);
                continue;
            }
            Request request {};
            if (!readAll(connection->fd, &request, sizeof request))
                continue; // the peer hung up or sent a broken frame
            if (request.magic != RequestMagic || request.version != Version || request.kind > Exists) {
                sendReply(*connection, BadRequest, 0);
                continue; // a peer that speaks another language is dropped
            }
            alive.push_back(connection);
            const HWND handle = WindowNumberToHandle(request.window);
            auto window = WindowTable::isOwnNumber(request.window) ? WindowTable::instance().find(handle) : nullptr;
            if (request.kind == Exists) {
                sendReply(*connection, window && !window->destroying ? Delivered : NoWindow, 0);
                continue;
            }
            if (!window || window->destroying) {
                if (request.kind == Send)
                    sendReply(*connection, NoWindow, 0);
                continue;
            }
            if (!acceptsFromOtherProcess(handle, request.message)) {
                if (request.kind == Send)
                    sendReply(*connection, Refused, 0);
                continue;
            }
            if (request.kind == Post) {
                window->queue->post(MSG {handle, request.message, static_cast<WPARAM>(request.wParam),
                                         static_cast<LPARAM>(request.lParam), 0, {}});
                continue;
            }
            window->queue->send(MessageQueue::SentMessage {
                handle, request.message, static_cast<WPARAM>(request.wParam), static_cast<LPARAM>(request.lParam),
                [connection](bool delivered, LRESULT result) {
                    sendReply(*connection, delivered ? Delivered : NoWindow, result);
                }});
        }
        connections = std::move(alive);
    }
}

bool MessageChannel::send(std::uint32_t window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout,
                          LRESULT* result)
{
    if (!WindowTable::isWindowNumber(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const DWORD pid = WindowTable::processOfNumber(window);
    const Request request {RequestMagic, Version, Send, window, message, static_cast<std::uint64_t>(wParam),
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
        if (!awaitReply(fd, timeout, reply)) {
            const bool timedOut = timeout != INFINITE;
            // The reply may still come; this connection can no longer be trusted.
            dropConnection(pid);
            if (kept && !timedOut)
                continue;
            SetLastError(timedOut ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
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
    const Request request {RequestMagic, Version, Post, window, message, static_cast<std::uint64_t>(wParam),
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
    const Request request {RequestMagic, Version, Exists, window, 0, 0, 0};
    Reply reply {};
    const bool exists = writeAll(fd, &request, sizeof request) && readAll(fd, &reply, sizeof reply) &&
                        reply.magic == ReplyMagic && reply.status == Delivered;
    ::close(fd);
    return exists;
}

} // namespace lumo
