/*
 * Starts a private session bus in a child process, reads the address it prints, and runs a thread
 * that takes the notification service name on that bus, recording each Notify call and replying
 * with a new id. The constructor waits for that thread to set ready_ and clears the address if it
 * does not, so an empty address() means failure. withdraw() and the destructor reach the thread
 * only through the atomics withdrawal_ and stop_, while notices() copies the record under mutex_.
 */
#include "tests/converter/RecordingNotifications.h"

#include <dbus/dbus.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace converter_test {

RecordingNotifications::RecordingNotifications()
{
    int out[2];
    // On failure daemon_ stays -1 and the address stays empty, so the destructor has nothing to
    // stop.
    if (pipe(out) != 0)
        return;
    daemon_ = fork();
    if (daemon_ == 0) {
        // The child's stdout becomes the pipe, so --print-address=1 writes the bus address to the
        // parent.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With its own write end closed, the parent's read sees end of file if the daemon exits
    // without printing.
    close(out[1]);
    char line[512] = {};
    std::size_t used = 0;
    // Reads one byte at a time up to the newline, at most 511 bytes, which leaves room for the
    // terminator.
    while (used + 1 < sizeof line) {
        const ssize_t n = read(out[0], line + used, 1);
        if (n <= 0 || line[used] == '\n')
            break;
        ++used;
    }
    close(out[0]);
    line[used] = '\0';
    address_ = line;
    if (address_.empty())
        return;
    thread_ = std::thread([this] { serve(); });
    // Waits at most 200 times 10 ms for serve() to own the name.
    for (int i = 0; i < 200 && !ready_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ready_)
        address_.clear();
}

RecordingNotifications::~RecordingNotifications()
{
    // The thread stops first, within about one 20 ms poll, before the bus daemon it is connected
    // to is killed.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
    }
}

std::vector<RecordingNotifications::Notice> RecordingNotifications::notices() const
{
    std::lock_guard lock(mutex_);
    return notices_;
}

void RecordingNotifications::withdraw()
{
    // 1 asks the serving thread to release the name, and it answers with 2; this waits at most
    // about two seconds.
    withdrawal_ = 1;
    for (int i = 0; i < 200 && withdrawal_ != 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void RecordingNotifications::serve()
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address_.c_str(), &error);
    if (!bus || !dbus_bus_register(bus, &error) ||
        dbus_bus_request_name(bus, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        dbus_error_free(&error);
        if (bus) {
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
        }
        return;
    }
    ready_ = true;
    dbus_uint32_t next = 1;
    while (!stop_) {
        // Blocks for at most 20 ms, which sets how often stop_ and withdrawal_ are polled.
        dbus_connection_read_write(bus, 20);
        if (withdrawal_ == 1) {
            dbus_bus_release_name(bus, "org.freedesktop.Notifications", nullptr);
            withdrawal_ = 2;
        }
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
                // The empty-string defaults keep each pointer a valid C string for the Notice
                // below.
                const char *application = "", *icon = "", *summary = "", *body = "";
                dbus_uint32_t replaces = 0;
                dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &application, DBUS_TYPE_UINT32, &replaces,
                                      DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING, &body,
                                      DBUS_TYPE_INVALID);
                {
                    std::lock_guard lock(mutex_);
                    notices_.push_back({application, summary, body});
                }
                DBusMessage* reply = dbus_message_new_method_return(message);
                // Ids start at 1 and rise by one per Notify.
                const dbus_uint32_t id = next++;
                dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                dbus_connection_send(bus, reply, nullptr);
                dbus_message_unref(reply);
            }
            // Messages other than Notify are dropped without a reply.
            dbus_message_unref(message);
        }
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

} // namespace converter_test
