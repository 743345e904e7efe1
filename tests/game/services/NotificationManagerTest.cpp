// Reminder notifications on a fake wall clock: eight reminders per pause
// counted from that pause, all gone on resume, the debug delays, the channel,
// and the intent of a launch from a reminder.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "common/FakeWallClock.h"
#include "engine/services/INotifications.h"
#include "game/services/NotificationManager.h"
#include "game/services/ServicesFixture.h"

namespace zorvell {
namespace {

using Clock = std::chrono::system_clock;

// The notification service's state as a phone would keep it.
class FakeNotifications final : public engine::INotifications {
public:
    void RegisterChannel(const engine::NotificationChannel& channel) override { Channels.push_back(channel); }
    int SendNotification(const engine::Notification& notification, const std::string& channelId) override {
        // Pending and ChannelIds grow together here, but cancelling clears Pending alone.
        // ChannelIds therefore lists every notification ever sent, and a test that expects eight
        // entries must look before a second pause adds more.
        Pending.push_back(notification);
        ChannelIds.push_back(channelId);
        // The id is the number of pending notifications after this one was added, so the first
        // gets 1 and the numbering starts again after a cancel.
        return static_cast<int>(Pending.size());
    }
    // Displayed and scheduled notifications are kept in separate lists, each with its own cancel
    // call, so a resume that makes only one of the two calls leaves entries behind.
    void CancelAllDisplayedNotifications() override { Shown.clear(); }
    void CancelAllScheduledNotifications() override { Pending.clear(); }
    std::optional<engine::NotificationIntent> GetLastNotificationIntent() override { return Intent; }

    std::vector<engine::NotificationChannel> Channels;
    std::vector<engine::Notification> Pending;
    std::vector<engine::Notification> Shown;
    std::vector<std::string> ChannelIds;
    std::optional<engine::NotificationIntent> Intent;
};

struct NotificationRig {
    explicit NotificationRig(bool forDebug = false) {
        auto& services = fixture.engine->GetServices();
        services.Register<engine::INotifications>(notifications);
        // The rig holds the clock by value, so the shared pointer gets a deleter that does
        // nothing. The default one would try to delete a member.
        services.Register<engine::IWallClock>(std::shared_ptr<engine::IWallClock>(&clock, [](auto*) {}));
        manager =
            &fixture.engine->CreateGameObject("NotificationManager").AddComponent<NotificationManager>();
        // Set after AddComponent has returned, so the flag cannot affect anything the manager does
        // while it is being added.
        manager->forDebug = forDebug;
        fixture.Frames(1);
    }
    // Gives the seconds from `from` to each pending notification, in the order they were sent. The
    // differences in these tests are whole seconds, so the resulting doubles can be compared for
    // equality.
    std::vector<double> DelaysFrom(Clock::time_point from) const {
        std::vector<double> delays;
        for (const auto& n : notifications->Pending)
            delays.push_back(std::chrono::duration<double>(n.FireTime - from).count());
        return delays;
    }
    test::ServicesFixture fixture;
    engine::test::FakeWallClock clock;
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    NotificationManager* manager;
};

// Turns whole hours into seconds and adds the same extra to each: 11 hours with 54 minutes extra
// gives 39600 + 3240 = 42840.
std::vector<double> Hours(const std::vector<int>& hours, double extraSeconds) {
    std::vector<double> seconds;
    for (int h : hours) seconds.push_back(h * 3600.0 + extraSeconds);
    return seconds;
}

// After the first entry there is one reminder a day, 24 hours apart. With the 54 minutes added,
// the first falls 6 minutes short of 12 hours and the last 6 minutes short of seven days.
const std::vector<int> HOURS{11, 23, 47, 71, 95, 119, 143, 167};

TEST(NotificationManager, RegistersItsChannelAndSurvivesSceneLoads) {
    NotificationRig rig;
    ASSERT_EQ(rig.notifications->Channels.size(), 1u);
    const engine::NotificationChannel& channel = rig.notifications->Channels[0];
    EXPECT_EQ(channel.Id, "regularly");
    EXPECT_EQ(channel.Name, "regularly push");
    EXPECT_EQ(channel.Description, "Notification is pushed regularly");
    EXPECT_EQ(channel.Importance, engine::NotificationImportance::High);
    EXPECT_EQ(channel.Visibility, engine::LockScreenVisibility::Private);
    // The four flags are joined with "or", so the single check fails as soon as one of them is on.
    EXPECT_FALSE(channel.CanBypassDnd || channel.CanShowBadge || channel.EnableLights ||
                 channel.EnableVibration);
    ASSERT_NE(rig.manager->GetGameObject().GetScene(), nullptr);
    // No scene is loaded here. Survival is judged by the object having been moved to the engine's
    // persistent scene.
    EXPECT_EQ(rig.manager->GetGameObject().GetScene()->Name(), engine::Engine::PERSISTENT_SCENE);
}

TEST(NotificationManager, BackWithinAMinuteLeavesNothingAndASecondPauseCountsFromItself) {
    NotificationRig rig;
    // The fake clock moves only through Advance, so the time read here is exactly the time of the
    // pause on the next line.
    const Clock::time_point firstPause = rig.clock.NowUtc();
    rig.fixture.engine->SetPaused(true);
    EXPECT_EQ(rig.DelaysFrom(firstPause), Hours(HOURS, 54 * 60.0));
    // A reference into Pending, valid until the resume below clears that list. It is copied into
    // Shown before that and must not be read later.
    const engine::Notification& first = rig.notifications->Pending.front();
    EXPECT_EQ(first.Title, "\u3010Cut\u2757\uFE0FCut\u2757\uFE0FCut\u2757\uFE0F\u2702\uFE0F\u3011");
    EXPECT_EQ(first.Text, "Can you make the blue man reach the door\u2753\U0001F6AA");
    EXPECT_EQ(first.SmallIcon, "icon_s");
    EXPECT_EQ(first.LargeIcon, "icon_l");
    EXPECT_EQ(first.Number, 1);
    EXPECT_EQ(rig.notifications->ChannelIds, std::vector<std::string>(8, "regularly"));
    EXPECT_EQ(rig.fixture.events->Count(engine::RunEvents::NOTIFICATION_SCHEDULED), 8u);

    rig.clock.Advance(40.0);
    // The fake does not move a reminder from Pending to Shown when its time comes, so the test
    // puts one there by hand to give the resume something displayed to cancel.
    rig.notifications->Shown.push_back(first);
    rig.fixture.engine->SetPaused(false);
    EXPECT_TRUE(rig.notifications->Pending.empty());
    EXPECT_TRUE(rig.notifications->Shown.empty());

    // Together with the 40 seconds above, the second pause comes 3640 seconds after the first.
    // Reminders still counted from the first pause would show 39200 instead of 42840 as the first
    // delay.
    rig.clock.Advance(3600.0);
    const Clock::time_point secondPause = rig.clock.NowUtc();
    rig.fixture.engine->SetPaused(true);
    EXPECT_EQ(rig.DelaysFrom(secondPause), Hours(HOURS, 54 * 60.0)) << "eight, counted from the second pause";
}

TEST(NotificationManager, DebugDelaysAreTheHoursInSeconds) {
    NotificationRig rig(/*forDebug=*/true);
    const Clock::time_point pause = rig.clock.NowUtc();
    rig.fixture.engine->SetPaused(true);
    // In debug mode the hour figures are used as seconds and the 54 minutes are left out: 11 hours
    // 54 minutes becomes 11 seconds.
    EXPECT_EQ(rig.DelaysFrom(pause), (std::vector<double>{11, 23, 47, 71, 95, 119, 143, 167}));
}

TEST(NotificationManager, OpenedFromOneOfItsRemindersOnlyWhenTheIntentIsOfItsChannel) {
    NotificationRig rig;
    EXPECT_FALSE(rig.manager->SendEventOnOpenFromNotificationIfNeed()) << "a normal launch";
    // An intent is present but its channel is foreign, so a check that only asks whether there is
    // an intent would fail here.
    rig.notifications->Intent = engine::NotificationIntent{"other", 3};
    EXPECT_FALSE(rig.manager->SendEventOnOpenFromNotificationIfNeed());
    rig.notifications->Intent = engine::NotificationIntent{"regularly", 1};
    EXPECT_TRUE(rig.manager->SendEventOnOpenFromNotificationIfNeed());
}

}  // namespace
}  // namespace zorvell
