/*
 * Talks to the desktop's notification service over D-Bus. Connect opens a connection and
 * subscribes to the click signal, Show sends a notification and returns the server's id, Close
 * withdraws one by that id, and Poll passes the ids of clicked ones to a callback. Show, Close and
 * Poll share one mutex, so a slow Show holds up the other two. In the browser build Connect yields
 * no object, and the remaining methods are there only to complete the class.
 */
#include "platform/services/DesktopNotifier.h"

#ifndef __EMSCRIPTEN__
#include <dbus/dbus.h>

namespace platform {

namespace {

constexpr const char* SERVICE = "org.freedesktop.Notifications";
constexpr const char* PATH = "/org/freedesktop/Notifications";
constexpr const char* INTERFACE = "org.freedesktop.Notifications";
constexpr int CALL_TIMEOUT_MS = 2000;

}  // namespace

std::unique_ptr<DesktopNotifier> DesktopNotifier::Connect(std::string& error) {
    DBusError dbusError;
    dbus_error_init(&dbusError);
    // A private connection is not shared with other libdbus users in the process, so Poll can pop
    // its messages without taking theirs, and the destructor may close it.
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &dbusError);
    if (!connection) {
        // The text is copied into the string before dbus_error_free releases the one owned by
        // dbusError.
        error = dbus_error_is_set(&dbusError) ? dbusError.message : "no session bus";
        dbus_error_free(&dbusError);
        return nullptr;
    }
    // Connections made by the dbus_bus_get functions end the process when the bus goes away,
    // unless this is switched off.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // The bus passes broadcast signals only to connections that asked for them; without this rule
    // Poll would see no clicks.
    dbus_bus_add_match(connection,
                       "type='signal',interface='org.freedesktop.Notifications',member='ActionInvoked'",
                       &dbusError);
    dbus_error_free(&dbusError);
    // The constructor is private, so std::make_unique cannot be used here.
    return std::unique_ptr<DesktopNotifier>(new DesktopNotifier(connection));
}

DesktopNotifier::~DesktopNotifier() {
    // libdbus requires a private connection to be closed before its last reference is dropped.
    dbus_connection_close(_connection);
    dbus_connection_unref(_connection);
}

// Builds the Notify call argument by argument, in the order the service's signature fixes, then
// waits for the reply carrying the new id. A result of 0 means failure.
std::uint32_t DesktopNotifier::Show(const std::string& appName, const std::string& icon,
                                    const std::string& title, const std::string& body, std::string& error) {
    std::lock_guard lock(_mutex);
    DBusMessage* call = dbus_message_new_method_call(SERVICE, PATH, INTERFACE, "Notify");
    if (!call) {
        error = "out of memory";
        return 0;
    }
    // libdbus takes the address of a value, for strings the address of a char pointer, hence these
    // named locals.
    const char* app = appName.c_str();
    const char* iconName = icon.c_str();
    const char* summary = title.c_str();
    const char* text = body.c_str();
    // Replacing id 0 asks for a new notification, and an expiry of -1 leaves the display time to
    // the server.
    dbus_uint32_t replaces = 0;
    dbus_int32_t expire = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iconName);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    // Actions travel as pairs of key and label. Poll compares against this same key, so the two
    // must change together.
    const char* key = "default";
    const char* label = "Play";
    dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &key);
    dbus_message_iter_append_basic(&actions, DBUS_TYPE_STRING, &label);
    dbus_message_iter_close_container(&args, &actions);
    // No hints are sent, but the empty dictionary still has to be there for the signature to
    // match.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);

    DBusError dbusError;
    dbus_error_init(&dbusError);
    // Blocks for up to 2000 ms with the mutex held. An error reply from the server also comes back
    // as null, with dbusError set.
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(_connection, call, CALL_TIMEOUT_MS, &dbusError);
    dbus_message_unref(call);
    if (!reply) {
        error = dbus_error_is_set(&dbusError) ? dbusError.message : "no reply";
        dbus_error_free(&dbusError);
        return 0;
    }
    dbus_uint32_t id = 0;
    if (!dbus_message_get_args(reply, &dbusError, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        error = dbus_error_is_set(&dbusError) ? dbusError.message : "an unreadable reply";
        dbus_error_free(&dbusError);
        id = 0;
    }
    dbus_message_unref(reply);
    return id;
}

void DesktopNotifier::Close(std::uint32_t id) {
    std::lock_guard lock(_mutex);
    DBusMessage* call = dbus_message_new_method_call(SERVICE, PATH, INTERFACE, "CloseNotification");
    if (!call) return;
    dbus_uint32_t value = id;
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
    // Nobody waits for an answer, so the server is told not to send one.
    dbus_message_set_no_reply(call, TRUE);
    dbus_connection_send(_connection, call, nullptr);
    // Sending only queues the message; the flush writes it out now instead of at some later use of
    // the connection.
    dbus_connection_flush(_connection);
    dbus_message_unref(call);
}

// Waits up to timeoutMs for traffic (0 returns at once), then empties the queue of received
// messages. The callback runs with the mutex held, so it must not call Show, Close or Poll on this
// object.
void DesktopNotifier::Poll(int timeoutMs, const std::function<void(std::uint32_t)>& invoked) {
    std::lock_guard lock(_mutex);
    dbus_connection_read_write(_connection, timeoutMs);
    while (DBusMessage* message = dbus_connection_pop_message(_connection)) {
        if (dbus_message_is_signal(message, INTERFACE, "ActionInvoked")) {
            dbus_uint32_t id = 0;
            const char* action = nullptr;
            DBusError dbusError;
            dbus_error_init(&dbusError);
            // The action string belongs to the message, so it is compared before the message is
            // released below.
            if (dbus_message_get_args(message, &dbusError, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action,
                                      DBUS_TYPE_INVALID) &&
                action && std::string(action) == "default")
                invoked(id);
            dbus_error_free(&dbusError);
        }
        dbus_message_unref(message);
    }
}

}  // namespace platform
#else

namespace platform {

// A browser has no session bus: nothing connects, and the notification
// stand-in records its reminders in events.jsonl.
std::unique_ptr<DesktopNotifier> DesktopNotifier::Connect(std::string& error) {
    error = "no session bus in a browser";
    return nullptr;
}

DesktopNotifier::~DesktopNotifier() {
    _connection = nullptr;  // never connected
}

std::uint32_t DesktopNotifier::Show(const std::string&, const std::string&, const std::string&,
                                    const std::string&, std::string& error) {
    error = "no session bus in a browser";
    return 0;
}

void DesktopNotifier::Close(std::uint32_t) {}

void DesktopNotifier::Poll(int, const std::function<void(std::uint32_t)>&) {}

}  // namespace platform

#endif
