#pragma once
// Local notifications on the desktop.
//
// Channels are kept in memory. Each sent notification is a pending reminder,
// kept in the save under the one key PENDING_KEY (a JSON list) and written to
// events.jsonl (service "notifications", event "scheduled"). A timer thread,
// which runs whatever the frame loop does (the window loop sleeps while
// minimised), shows each reminder when its wall time comes: through the
// desktop's notification service on the session bus, or, with no bus
// (headless runs, CI; said once in the log), as an events.jsonl line
// ("shown"); in the browser build, which has no threads, the frame loop
// does the timer's work. Cancelling removes pending reminders (and the key) and closes
// the shown ones. Clicking a shown reminder records it as the last intent.
//
// The app starts in the foreground, where nothing of the app is pending: a
// save still holding reminders from a run that ended in the background is
// cleared at the first frame, and none of them pops up.
//
// Everything but the timer runs on the main thread; the save is written only
// from there.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/INotifications.h"
#include "platform/services/DesktopNotifier.h"
#include "platform/services/EventsFile.h"
#include "platform/services/StandIns.h"

namespace platform {

class NotificationStandIn final : public engine::INotifications, public engine::EngineSystem {
public:
    /// Key of the pending reminders in the save.
    static constexpr const char* PENDING_KEY = "notifications.pending";
    /// Longest sleep of the timer between two looks at the clock and the bus, milliseconds.
    static constexpr int TIMER_TICK_MS = 250;

    /// One reminder, pending or shown.
    struct Reminder {
        int Id = 0;
        std::string ChannelId;
        engine::Notification Notification;
        /// The desktop service's id once shown there (0 otherwise).
        std::uint32_t DesktopId = 0;
    };

    struct Options {
        /// Wall clock of the fire times.
        const engine::IWallClock* Clock = nullptr;
        /// The desktop service; null: reminders go to events.jsonl only.
        std::unique_ptr<DesktopNotifier> Notifier;
        /// Run the timer thread (tests drive DeliverDue themselves).
        bool StartTimer = true;
        /// The engine whose frame loop runs PollServices (may be null).
        engine::Engine* Engine = nullptr;
        /// Game time for the events file's lines, updated every frame (the timer thread reads it).
        std::shared_ptr<std::atomic<float>> GameTime;
    };

    NotificationStandIn(std::shared_ptr<EventsFile> events, Options options);
    ~NotificationStandIn() override;
    NotificationStandIn(const NotificationStandIn&) = delete;
    NotificationStandIn& operator=(const NotificationStandIn&) = delete;

    // engine::INotifications
    void RegisterChannel(const engine::NotificationChannel& channel) override;
    int SendNotification(const engine::Notification& notification, const std::string& channelId) override;
    void CancelAllDisplayedNotifications() override;
    void CancelAllScheduledNotifications() override;
    std::optional<engine::NotificationIntent> GetLastNotificationIntent() override;

    // engine::EngineSystem: the first frame clears reminders left in the save.
    void PollServices() override;

    /// Shows every pending reminder due at `now`; returns how many. Thread-safe.
    int DeliverDue(std::chrono::system_clock::time_point now);
    /// The player clicked the shown reminder with this desktop id. Thread-safe.
    void Invoked(std::uint32_t desktopId);

    std::vector<Reminder> Pending() const;
    std::vector<Reminder> Shown() const;
    /// Stops the timer thread. Idempotent.
    void Shutdown();

private:
    void ClearLeftOvers();
    void SavePending();
    void TimerLoop();
    void PollDueOnMainLoop();

    std::shared_ptr<EventsFile> _events;
    const engine::IWallClock& _clock;
    std::unique_ptr<DesktopNotifier> _notifier;
    engine::Engine* _engine;
    std::shared_ptr<std::atomic<float>> _gameTime;
    std::map<std::string, engine::NotificationChannel> _channels;
    bool _leftOversCleared = false;
    /// No timer thread (the browser build): the frame loop delivers due reminders.
    bool _pollDue = false;
    std::chrono::steady_clock::time_point _nextPoll{};
    int _nextId = 1;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<Reminder> _pending;
    std::vector<Reminder> _shown;
    std::optional<engine::NotificationIntent> _intent;
    std::uint64_t _cancellations = 0;  // cancel calls so far
    bool _stop = false;
    std::atomic<bool> _desktopWorks{true};
    std::thread _timer;
};

void RegisterNotificationStandIn(engine::Services& services, const StandInContext& context);

}  // namespace platform
