#pragma once
// NotificationManager: reminder notifications that bring lapsed players back.
// A scene singleton that survives scene loads; nothing in the game calls it,
// it acts on the app's pause and resume alone.
//
// At its first frame it registers the channel "regularly". Going to the
// background cancels every reminder and schedules eight new ones, from
// 11 h 54 min to 167 h 54 min later (with `forDebug`: 11 s to 167 s);
// coming back cancels every reminder, shown or pending.
//
// Fire times are wall-clock times from the engine's engine::IWallClock
// service when one is registered (tests), else the system clock. Each
// scheduled reminder posts the run event "notification-scheduled".

#include <string>

#include "game/core/SingletonComponent.h"

namespace zorvell {

/// Title and body of one reminder.
struct NotificationContent {
    std::string Title;
    std::string Body;
};

class NotificationManager final : public SingletonComponent<NotificationManager> {
    ENGINE_COMPONENT(NotificationManager)
public:
    NotificationManager();

    /// Delays in seconds (afterHour) instead of hours and minutes.
    bool forDebug = false;

    /// Schedules one reminder `afterHour` hours and `afterMinute` minutes from
    /// now (with forDebug: `afterHour` seconds).
    void DoNotification(int afterHour, int afterMinute, const std::string& title, const std::string& body);
    /// Removes every shown and every pending notification of the app.
    static void CancelAllNotification();
    /// True when the app was opened from a notification of this channel.
    bool SendEventOnOpenFromNotificationIfNeed();

    const std::string& ChannelId() const { return _channelId; }

    void VisitFields(engine::FieldVisitor& v) override { v.Field("forDebug", forDebug); }

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    std::string _channelId;
    NotificationContent _push12;
    NotificationContent _push24;
    NotificationContent _push48;
    NotificationContent _push72;
    NotificationContent _push96;
    NotificationContent _push120;
    NotificationContent _push144;
    NotificationContent _push168;
};

}  // namespace zorvell
