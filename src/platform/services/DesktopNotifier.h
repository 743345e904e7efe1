#pragma once
// The desktop's notification service, org.freedesktop.Notifications on the
// session bus, through libdbus. Thread-safe (one private connection guarded
// by a mutex), so the notification stand-in's timer thread can use it.
//
//   auto notifier = platform::DesktopNotifier::Connect(error);   // null: no session bus
//   std::uint32_t id = notifier->Show("Zorvell", "icon_l", "title", "body");
//   notifier->Poll([](std::uint32_t id) { /* the player clicked it */ });

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct DBusConnection;

namespace platform {

class DesktopNotifier {
public:
    /// Connects to the session bus; null (with `error` filled) when there is none.
    static std::unique_ptr<DesktopNotifier> Connect(std::string& error);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    /// Shows one notification; its server's id, or 0 (with `error`) when the call failed.
    std::uint32_t Show(const std::string& appName, const std::string& icon, const std::string& title,
                       const std::string& body, std::string& error);
    /// Removes a shown notification.
    void Close(std::uint32_t id);
    /// Reads what the bus sent, without blocking longer than `timeoutMs`; calls `invoked`
    /// for every notification whose default action the player took.
    void Poll(int timeoutMs, const std::function<void(std::uint32_t)>& invoked);

private:
    explicit DesktopNotifier(DBusConnection* connection) : _connection(connection) {}
    std::mutex _mutex;
    DBusConnection* _connection;
};

}  // namespace platform
