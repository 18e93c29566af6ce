// Messages between processes. Each process that has windows listens on a
// Unix socket named after its process id, in a folder only its user can
// enter; the peer's user is checked again on every connection. A request
// names the window by its 32-bit handle; the window's thread handles it only
// while it takes messages, and the result travels back to the sender.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

struct Connection;
struct Request;

class MessageChannel {
public:
    static MessageChannel& instance();

    // Starts listening (once); false when the socket folder is unusable.
    bool listen();

    // Sends to a window of another process and waits for its result; while
    // waiting, messages sent to this thread are handled. False when it could
    // not be delivered (window or process gone, message refused, time-out),
    // with the last error set.
    bool send(std::uint32_t window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout,
              LRESULT* result);
    // Queues a message for a window of another process without waiting for it.
    bool post(std::uint32_t window, UINT message, WPARAM wParam, LPARAM lParam);
    bool windowExists(std::uint32_t window);

    // The folder holding the sockets, made when missing; empty when it is
    // not safe to use (not ours, or open to others).
    static std::string socketFolder();
    static std::string socketPath(DWORD processId);

    // Which messages another process may send to a window: no system
    // message that carries a pointer, nothing to the platform's controls.
    static bool acceptsFromOtherProcess(HWND window, UINT message);

private:
    MessageChannel() = default;
    // The receiving thread: reads every connection as its bytes come, so a
    // slow or silent sender holds up no other.
    void serve();
    // False when the process is out of descriptors for now.
    bool acceptConnection(std::vector<std::shared_ptr<Connection>>& connections);
    // False when the connection is to be closed.
    bool readFrom(Connection& connection);
    void handleRequest(Connection& connection, const Request& request);
    void removeStaleSockets(const std::string& folder);

    int listenFd_ = -1;
    std::string path_;
};

} // namespace lumo
