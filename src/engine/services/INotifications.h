#pragma once
// The local-notification service: channels, reminders scheduled for a wall
// time, cancelling what is shown or pending, and the notification that
// opened the app.
//
//   if (auto* notifications = services.Get<engine::INotifications>()) {
//       engine::NotificationChannel channel;
//       channel.Id = "regularly";
//       notifications->RegisterChannel(channel);
//       engine::Notification reminder;
//       reminder.Title = "Back?";
//       reminder.FireTime = clock.NowUtc() + std::chrono::hours(12);
//       notifications->SendNotification(reminder, "regularly");
//   }
//
// Main thread only. Results are identifiers the caller may ignore.

#include <chrono>
#include <optional>
#include <string>

namespace engine {

enum class NotificationImportance { None, Low, Default, High };
enum class LockScreenVisibility { Secret, Private, Public };

/// A channel that notifications are sent on.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    LockScreenVisibility Visibility = LockScreenVisibility::Private;
};

/// One notification, shown once at FireTime.
struct Notification {
    std::string Title;
    std::string Text;
    /// App resource names of the icons.
    std::string SmallIcon;
    std::string LargeIcon;
    /// When it is shown (UTC).
    std::chrono::system_clock::time_point FireTime{};
    /// Count shown on the badge.
    int Number = 0;
};

/// The notification that brought the app to the front.
struct NotificationIntent {
    std::string ChannelId;
    int NotificationId = 0;
};

class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Schedules `notification` on `channelId`; returns its identifier.
    virtual int SendNotification(const Notification& notification, const std::string& channelId) = 0;
    /// Removes every notification of the app that is shown.
    virtual void CancelAllDisplayedNotifications() = 0;
    /// Removes every notification of the app that is still pending.
    virtual void CancelAllScheduledNotifications() = 0;
    /// The notification that opened the app (or brought it to the front), if any.
    virtual std::optional<NotificationIntent> GetLastNotificationIntent() = 0;
};

}  // namespace engine
