/*
 * Keeps a fixed queue of reminders in step with whether the app is in the foreground. Start
 * registers the channel under _channelId, the same id that DoNotification sends to and that
 * SendEventOnOpenFromNotificationIfNeed compares with. OnApplicationPause first empties the queue
 * and then, on a pause, refills it through DoNotification, one call for each slot. The service is
 * looked up again on every use, and without one these methods do little more than log.
 */
#include "game/services/NotificationManager.h"

#include <chrono>

#include "engine/core/WallClock.h"
#include "engine/run/RunEvents.h"
#include "engine/services/INotifications.h"

namespace zorvell {

namespace {

// "【Cut❗️Cut❗️Cut❗️✂️】" and "Can you make the blue man reach the door❓🚪".
constexpr const char* REMINDER_TITLE =
    "\u3010Cut\u2757\uFE0FCut\u2757\uFE0FCut\u2757\uFE0F\u2702\uFE0F\u3011";
constexpr const char* REMINDER_BODY = "Can you make the blue man reach the door\u2753\U0001F6AA";

// Goes through TryCurrent so that the static CancelAllNotification, which has no component to ask,
// can use it too. Null means either no engine or no such service, and callers must test for it.
engine::INotifications* Service() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->GetServices().Get<engine::INotifications>() : nullptr;
}

}  // namespace

NotificationManager::NotificationManager() : _channelId("regularly") {
    const NotificationContent content{REMINDER_TITLE, REMINDER_BODY};
    _push12 = _push24 = _push48 = _push72 = _push96 = _push120 = _push144 = _push168 = content;
}

void NotificationManager::Start() {
    if (engine::INotifications* service = Service()) {
        engine::NotificationChannel channel;
        channel.Id = _channelId;
        channel.Name = "regularly push";
        channel.Description = "Notification is pushed regularly";
        channel.Importance = engine::NotificationImportance::High;
        channel.CanBypassDnd = false;
        channel.CanShowBadge = false;
        channel.EnableLights = false;
        channel.EnableVibration = false;
        channel.Visibility = engine::LockScreenVisibility::Private;
        service->RegisterChannel(channel);
    }
    // Stands outside the service check, so the object outlives scene loads even when there was no
    // channel to register.
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void NotificationManager::OnApplicationPause(bool paused) {
    engine::Log::Info("pause");
    // Runs before the paused test, so both directions clear the queue. Without it each further
    // pause would add another eight reminders to those still pending.
    CancelAllNotification();
    if (!paused) return;
    const NotificationContent* slots[] = {&_push12, &_push24,  &_push48,  &_push72,
                                          &_push96, &_push120, &_push144, &_push168};
    // Paired with slots by index, so both arrays and the loop bound must change together. Each
    // entry is one hour less than its slot's number, and the 54 minutes are added on top: _push24
    // fires after 23 h 54 min, six minutes short of a full day.
    const int hours[] = {11, 23, 47, 71, 95, 119, 143, 167};
    for (int i = 0; i < 8; ++i) DoNotification(hours[i], 54, slots[i]->Title, slots[i]->Body);
}

void NotificationManager::DoNotification(int afterHour, int afterMinute, const std::string& title,
                                         const std::string& body) {
    engine::Log::Info("DoNotification");
    engine::Log::Info("DoNotification on Android");
    using std::chrono::seconds;
    // The last slot gives 167 * 3600 + 54 * 60 = 604440 seconds. With forDebug the minutes are
    // ignored.
    const seconds delay =
        forDebug
            ? seconds(afterHour)
            : seconds(static_cast<long long>(afterHour) * 3600 + static_cast<long long>(afterMinute) * 60);
    const engine::IWallClock* clock = GetEngine().GetServices().Get<engine::IWallClock>();
    if (!clock) clock = &engine::SystemWallClock::Instance();

    engine::Notification notification;
    notification.Title = title;
    notification.Text = body;
    notification.SmallIcon = "icon_s";
    notification.LargeIcon = "icon_l";
    notification.FireTime = clock->NowUtc() + delay;
    notification.Number = 1;
    if (engine::INotifications* service = Service()) {
        (void)service->SendNotification(notification, _channelId);
        engine::RunEvents::PostKind(engine::RunEvents::NOTIFICATION_SCHEDULED, "notification");
    }
    engine::Log::Info("DoNotification End");
}

void NotificationManager::CancelAllNotification() {
    engine::INotifications* service = Service();
    if (!service) return;
    service->CancelAllDisplayedNotifications();
    service->CancelAllScheduledNotifications();
}

// Posts nothing itself: the result goes to the log and the return value. A missing service and a
// missing intent both end as false.
bool NotificationManager::SendEventOnOpenFromNotificationIfNeed() {
    engine::INotifications* service = Service();
    const auto intent = service ? service->GetLastNotificationIntent() : std::nullopt;
    if (intent && intent->ChannelId == _channelId) {
        engine::Log::Info("Open From Notification");
        return true;
    }
    engine::Log::Info("Not Open From Notification");
    return false;
}

}  // namespace zorvell
