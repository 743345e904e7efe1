/*
 * Keeps reminders in memory until their wall time comes, then shows them on the desktop and
 * records them in the events file. SendNotification adds to the pending list; the timer thread, or
 * the frame loop in a browser, calls DeliverDue, which moves due ones to the shown list; a click
 * reported by Poll ends in Invoked, which stores the intent. The mutex guards both lists, the
 * intent, the cancellation counter and the stop flag. It is released before calls to the notifier,
 * because Poll holds the notifier's own mutex while Invoked takes this one.
 */
#include "platform/services/NotificationStandIn.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/store/Prefs.h"

namespace platform {

namespace {

constexpr const char* APP_NAME = "Zorvell";
#ifdef __EMSCRIPTEN__
constexpr bool IN_BROWSER = true;
#else
constexpr bool IN_BROWSER = false;
#endif

// The one JSON form of a reminder, used for both the save and the events file. The desktop id is
// left out.
nlohmann::ordered_json Describe(const NotificationStandIn::Reminder& reminder) {
    return {{"id", reminder.Id},
            {"channel", reminder.ChannelId},
            {"title", reminder.Notification.Title},
            {"body", reminder.Notification.Text},
            {"fireTime", engine::FormatUtcIso8601(reminder.Notification.FireTime)},
            {"number", reminder.Notification.Number}};
}

}  // namespace

// The clock is kept by reference and must outlive this object; without one the system clock is
// used. The thread starts in the body, once the members it reads are constructed. With StartTimer
// false nothing is delivered until someone calls DeliverDue.
NotificationStandIn::NotificationStandIn(std::shared_ptr<EventsFile> events, Options options)
    : _events(std::move(events)),
      _clock(options.Clock ? *options.Clock : engine::SystemWallClock::Instance()),
      _notifier(std::move(options.Notifier)),
      _engine(options.Engine),
      _gameTime(std::move(options.GameTime)) {
    if (_engine) _engine->AddSystem(*this);
    if (options.StartTimer && !IN_BROWSER) _timer = std::thread([this] { TimerLoop(); });
    _pollDue = options.StartTimer && IN_BROWSER;
}

NotificationStandIn::~NotificationStandIn() {
    Shutdown();
}

// Setting the flag under the mutex means the timer sees it either in its loop check or through the
// wake-up. The join comes after the lock is released, since the timer needs the mutex to finish.
// The engine must still be alive at the first call.
void NotificationStandIn::Shutdown() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_timer.joinable()) _timer.join();
    if (_engine) _engine->RemoveSystem(*this);
    _engine = nullptr;
}

void NotificationStandIn::PollServices() {
    // Publishes the game time through an atomic, because the events file may read it on the timer
    // thread.
    if (_gameTime && _engine) _gameTime->store(_engine->Time().time);
    ClearLeftOvers();
    if (_pollDue) PollDueOnMainLoop();
}

void NotificationStandIn::PollDueOnMainLoop() {
    // The browser build has no timer thread: its tick runs here, on the frame loop.
    const auto now = std::chrono::steady_clock::now();
    // The steady clock paces the checks, so a change of the wall clock cannot stall them; the wall
    // clock only decides what is due.
    if (now < _nextPoll) return;
    _nextPoll = now + std::chrono::milliseconds(TIMER_TICK_MS);
    bool anyDue = false;
    {
        std::lock_guard lock(_mutex);
        anyDue = std::any_of(_pending.begin(), _pending.end(), [this](const Reminder& r) {
            return r.Notification.FireTime <= _clock.NowUtc();
        });
    }
    // Called after the lock is released, as DeliverDue takes the same mutex, which is not
    // recursive.
    if (anyDue) DeliverDue(_clock.NowUtc());
}

// Runs once. The methods that change the save call it first, so reminders of this run are not
// mistaken for old ones.
void NotificationStandIn::ClearLeftOvers() {
    if (_leftOversCleared) return;
    _leftOversCleared = true;
    engine::Prefs& prefs = engine::Prefs::Current();
    if (!prefs.HasKey(PENDING_KEY)) return;
    // Parsing without exceptions: damaged text counts as 0 reminders, and the key is deleted all
    // the same.
    const nlohmann::json left = nlohmann::json::parse(prefs.GetString(PENDING_KEY), nullptr, false);
    const std::size_t count = left.is_array() ? left.size() : 0;
    prefs.DeleteKey(PENDING_KEY);
    engine::Log::Info(
        "notifications: {} reminder(s) left from the last run cleared (the app is in the foreground)", count);
}

// Rewrites the saved list from the pending one, holding the mutex only while copying. DeliverDue
// does not call this, as it may run on the timer thread, so a shown reminder stays in the save
// until the next send or cancel.
void NotificationStandIn::SavePending() {
    engine::Prefs& prefs = engine::Prefs::Current();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    {
        std::lock_guard lock(_mutex);
        for (const Reminder& reminder : _pending) list.push_back(Describe(reminder));
    }
    if (list.empty())
        prefs.DeleteKey(PENDING_KEY);
    else
        prefs.SetString(PENDING_KEY, list.dump());
}

void NotificationStandIn::RegisterChannel(const engine::NotificationChannel& channel) {
    ClearLeftOvers();
    _channels[channel.Id] = channel;
    engine::Log::Info("notifications: channel '{}' ({}) registered", channel.Id, channel.Name);
}

// Returns the reminder's id, counted from 1 in each run, or 0 when the channel was not registered
// beforehand.
int NotificationStandIn::SendNotification(const engine::Notification& notification,
                                          const std::string& channelId) {
    ClearLeftOvers();
    if (!_channels.count(channelId)) {
        engine::Log::Warning("notifications: no channel '{}' is registered; the notification is dropped",
                             channelId);
        return 0;
    }
    Reminder reminder{_nextId++, channelId, notification, 0};
    // Described before the move below, which empties the reminder's strings.
    const nlohmann::ordered_json described = Describe(reminder);
    {
        std::lock_guard lock(_mutex);
        _pending.push_back(std::move(reminder));
    }
    SavePending();
    if (_events) _events->Append("notifications", "scheduled", described);
    // Wakes the timer, so a reminder that is already due need not wait out the tick.
    _wake.notify_all();
    return described["id"].get<int>();
}

void NotificationStandIn::CancelAllDisplayedNotifications() {
    std::vector<Reminder> shown;
    {
        std::lock_guard lock(_mutex);
        shown.swap(_shown);
        // Tells a DeliverDue that is between its two locked sections to take down what it has just
        // shown.
        ++_cancellations;
    }
    if (_notifier)
        for (const Reminder& reminder : shown)
            if (reminder.DesktopId != 0) _notifier->Close(reminder.DesktopId);
}

void NotificationStandIn::CancelAllScheduledNotifications() {
    ClearLeftOvers();
    std::size_t cancelled = 0;
    {
        std::lock_guard lock(_mutex);
        cancelled = _pending.size();
        _pending.clear();
        ++_cancellations;
    }
    SavePending();
    if (cancelled && _events) _events->Append("notifications", "cancelled", {{"count", cancelled}});
}

// Reading does not clear the intent; it stays until another click replaces it.
std::optional<engine::NotificationIntent> NotificationStandIn::GetLastNotificationIntent() {
    std::lock_guard lock(_mutex);
    return _intent;
}

// Works in three steps: take the due reminders out under the lock, show them without it, then file
// them as shown under the lock again. Removing them first keeps two callers from showing the same
// one.
int NotificationStandIn::DeliverDue(std::chrono::system_clock::time_point now) {
    std::vector<Reminder> due;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(_mutex);
        // Due reminders move to the front in their sending order. With fire times 10:00, 10:30,
        // 10:05 and now 10:10, the list becomes 10:00, 10:05, 10:30; the first two are taken and
        // 10:30 stays.
        auto firstLater = std::stable_partition(_pending.begin(), _pending.end(), [now](const Reminder& r) {
            return r.Notification.FireTime <= now;
        });
        due.assign(std::make_move_iterator(_pending.begin()), std::make_move_iterator(firstLater));
        _pending.erase(_pending.begin(), firstLater);
        generation = _cancellations;
    }
    for (Reminder& reminder : due) {
        if (_notifier && _desktopWorks) {
            std::string error;
            reminder.DesktopId =
                _notifier->Show(APP_NAME, reminder.Notification.LargeIcon, reminder.Notification.Title,
                                reminder.Notification.Text, error);
            if (reminder.DesktopId == 0) {
                engine::Log::Warning(
                    "notifications: the desktop did not show reminder {} ({}); recorded in {}", reminder.Id,
                    error, EventsFile::FILE_NAME);
                _desktopWorks = false;  // one line, then the events file only
            }
        }
        if (_events) _events->Append("notifications", "shown", Describe(reminder));
    }
    std::vector<std::uint32_t> late;
    {
        std::lock_guard lock(_mutex);
        for (Reminder& reminder : due) {
            // A resume that cancelled everything while these were being shown takes them down too.
            if (_cancellations != generation) {
                // The counter moved since the first step, for example from 3 to 4, so this
                // reminder is closed below instead of being filed; a click on it then sets no
                // intent.
                if (reminder.DesktopId != 0) late.push_back(reminder.DesktopId);
                continue;
            }
            _shown.push_back(std::move(reminder));
        }
    }
    // Only a successful Show yields a nonzero id, so the notifier exists whenever this list has
    // entries.
    for (std::uint32_t id : late) _notifier->Close(id);
    // Withdrawn reminders count too.
    return static_cast<int>(due.size());
}

// Maps the desktop's id back to the reminder; an id not in the shown list is ignored.
void NotificationStandIn::Invoked(std::uint32_t desktopId) {
    std::lock_guard lock(_mutex);
    for (const Reminder& reminder : _shown) {
        if (reminder.DesktopId != desktopId) continue;
        _intent = engine::NotificationIntent{reminder.ChannelId, reminder.Id};
        engine::Log::Info("notifications: opened from reminder {}", reminder.Id);
    }
}

// Returns a copy made under the lock, since the timer may change the list at the same time.
std::vector<NotificationStandIn::Reminder> NotificationStandIn::Pending() const {
    std::lock_guard lock(_mutex);
    return _pending;
}

std::vector<NotificationStandIn::Reminder> NotificationStandIn::Shown() const {
    std::lock_guard lock(_mutex);
    return _shown;
}

void NotificationStandIn::TimerLoop() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        // An early or spurious wake-up is harmless: it only leads to one more look at the list.
        _wake.wait_for(lock, std::chrono::milliseconds(TIMER_TICK_MS));
        if (_stop) break;
        const bool anyDue = std::any_of(_pending.begin(), _pending.end(), [this](const Reminder& r) {
            return r.Notification.FireTime <= _clock.NowUtc();
        });
        lock.unlock();
        if (anyDue) DeliverDue(_clock.NowUtc());
        // Polling after delivery means reminders shown in this tick are already filed when their
        // clicks are looked up. The 0 keeps the thread from waiting on the bus.
        if (_notifier) _notifier->Poll(0, [this](std::uint32_t id) { Invoked(id); });
        lock.lock();
    }
}

// Chooses whether a desktop connection is tried, then registers one object under both its
// interface and its own type. The context's clock is kept by reference, so it must outlive the
// services.
void RegisterNotificationStandIn(engine::Services& services, const StandInContext& context) {
    NotificationStandIn::Options options;
    options.Clock = &context.WallClock();
    options.Engine = context.Engine;
    // A clock of a test's own moves only when the test moves it: the test delivers due reminders itself.
    options.StartTimer = context.Clock == nullptr;
    const char* busAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (context.Headless) {
        engine::Log::Info(
            "notifications: headless run, no desktop notifications; reminders are recorded in {}",
            EventsFile::FILE_NAME);
    } else if (IN_BROWSER) {
        engine::Log::Info("notifications: no session bus in a browser; reminders are recorded in {}",
                          EventsFile::FILE_NAME);
    } else if (!busAddress || !*busAddress) {
        // No address: libdbus would try to launch a bus of its own.
        engine::Log::Info(
            "notifications: no session bus (DBUS_SESSION_BUS_ADDRESS is not set); reminders are "
            "recorded in {}",
            EventsFile::FILE_NAME);
    } else {
        std::string error;
        options.Notifier = DesktopNotifier::Connect(error);
        if (!options.Notifier)
            engine::Log::Info("notifications: no session bus ({}); reminders are recorded in {}", error,
                              EventsFile::FILE_NAME);
    }
    auto gameTime = std::make_shared<std::atomic<float>>(0.0f);
    options.GameTime = gameTime;
    auto events = std::make_shared<EventsFile>(context.DataDir, context.WallClock(),
                                               [gameTime] { return gameTime->load(); });
    auto standIn = std::make_shared<NotificationStandIn>(events, std::move(options));
    services.Register<engine::INotifications>(standIn);
    services.Register<NotificationStandIn>(standIn);
}

}  // namespace platform
