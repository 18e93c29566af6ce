// Desktop notifications through the notification service on the session
// bus. No bus or no service means no notice, never an error for the caller.
#include "platform/shell/Shell.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace lumo::shell {

namespace {

// libdbus would start a bus of its own through X11 when none is named:
// a program must not do that to the user's session.
bool sessionBusNamed()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

struct ConnectionCloser {
    void operator()(DBusConnection* c) const
    {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};

// How long the service may take to answer.
constexpr int ReplyTimeout = 2000;

} // namespace

bool notify(const std::string& summary, const std::string& body)
{
    if (!sessionBusNamed())
        return false;
    DBusError error;
    dbus_error_init(&error);
    std::unique_ptr<DBusConnection, ConnectionCloser> bus(dbus_bus_get_private(DBUS_BUS_SESSION, &error));
    if (!bus) {
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
    std::unique_ptr<DBusMessage, MessageUnref> call(
        dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                     "org.freedesktop.Notifications", "Notify"));
    if (!call)
        return false;
    const char* application = "Lumo Video Converter";
    const char* icon = "lumo-converter";
    const char* summaryText = summary.c_str();
    const char* bodyText = body.c_str();
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t timeout = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call.get(), &args);
    bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &application) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summaryText) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &bodyText);
    built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
            dbus_message_iter_close_container(&args, &actions);
    built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
            dbus_message_iter_close_container(&args, &hints);
    built = built && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    if (!built)
        return false;
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus.get(), call.get(), ReplyTimeout, &error);
    if (!reply) {
        dbus_error_free(&error);
        return false;
    }
    dbus_message_unref(reply);
    return true;
}

} // namespace lumo::shell
