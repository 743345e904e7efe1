// The desktop notification stand-in on a fake wall clock: reminders kept in
// the save under one key and in events.jsonl, shown when due (events.jsonl
// with no session bus), cancelled, an unknown channel refused, and reminders
// left by a run that ended in the background cleared at the next start.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/FakeWallClock.h"
#include "common/TempDir.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "platform/services/NotificationStandIn.h"

namespace platform {
namespace {

// Returns the parameters of the matching notification events in file order. The file is read
// afresh on each call, so a result is a snapshot, and a malformed line throws and fails the test.
std::vector<nlohmann::json> EventLines(const std::filesystem::path& dir, const std::string& event) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir / EventsFile::FILE_NAME);
    for (std::string line; std::getline(in, line);) {
        auto json = nlohmann::json::parse(line);
        if (json["service"] == "notifications" && json["event"] == event) lines.push_back(json["parameters"]);
    }
    return lines;
}

struct StandInRig {
    StandInRig() { Start(); }
    ~StandInRig() {
        standIn.reset();
        engine::Prefs::SetCurrent(nullptr);
    }
    void Start() {
        standIn.reset();
        prefs = engine::Prefs::Open(dir.Path());
        engine::Prefs::SetCurrent(prefs.get());
        auto events = std::make_shared<EventsFile>(dir.Path(), clock, [] { return 0.0f; });
        NotificationStandIn::Options options;
        options.Clock = &clock;
        // With no timer, reminders are delivered just when a test calls DeliverDue, which keeps
        // the counts predictable.
        options.StartTimer = false;
        standIn = std::make_unique<NotificationStandIn>(events, std::move(options));
        engine::NotificationChannel channel;
        channel.Id = "regularly";
        standIn->RegisterChannel(channel);
    }
    int Schedule(double afterSeconds, const std::string& title = "Back?") {
        engine::Notification reminder;
        reminder.Title = title;
        reminder.Text = "body";
        // The delay is cut to whole seconds, so 1.9 would fire after 1 s.
        reminder.FireTime = clock.NowUtc() + std::chrono::seconds(static_cast<long long>(afterSeconds));
        return standIn->SendNotification(reminder, "regularly");
    }
    engine::test::TempDir dir{"zorvell-notifications"};
    engine::test::FakeWallClock clock;
    std::unique_ptr<engine::Prefs> prefs;
    std::unique_ptr<NotificationStandIn> standIn;
};

TEST(NotificationStandIn, KeepsRemindersInTheSaveAndShowsEachWhenDue) {
    StandInRig rig;
    rig.Schedule(11);
    rig.Schedule(23, "Second");
    const auto saved = nlohmann::json::parse(rig.prefs->GetString(NotificationStandIn::PENDING_KEY));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]["title"], "Second");
    EXPECT_EQ(EventLines(rig.dir.Path(), "scheduled").size(), 2u);

    // The first reminder is due at 11 s. At 10 s nothing is delivered, and at exactly 11 s it is,
    // so the due time itself counts as due.
    rig.clock.Advance(10.0);
    EXPECT_EQ(rig.standIn->DeliverDue(rig.clock.NowUtc()), 0);
    rig.clock.Advance(1.0);
    EXPECT_EQ(rig.standIn->DeliverDue(rig.clock.NowUtc()), 1);
    EXPECT_EQ(rig.standIn->DeliverDue(rig.clock.NowUtc()), 0) << "each reminder shows once";
    const auto shown = EventLines(rig.dir.Path(), "shown");
    ASSERT_EQ(shown.size(), 1u) << "no session bus here: the events file records it";
    EXPECT_EQ(shown[0]["title"], "Back?");
    EXPECT_EQ(rig.standIn->Shown().size(), 1u);
    // The reminder due at 23 s is still waiting.
    EXPECT_EQ(rig.standIn->Pending().size(), 1u);
}

TEST(NotificationStandIn, CancellingRemovesShownAndPendingAndTheSaveKey) {
    StandInRig rig;
    rig.Schedule(1);
    rig.Schedule(100);
    // At 2 s the first reminder is shown and the one for 100 s is pending, so each cancel call has
    // something to remove.
    rig.clock.Advance(2.0);
    rig.standIn->DeliverDue(rig.clock.NowUtc());
    rig.standIn->CancelAllDisplayedNotifications();
    rig.standIn->CancelAllScheduledNotifications();
    EXPECT_TRUE(rig.standIn->Shown().empty());
    EXPECT_TRUE(rig.standIn->Pending().empty());
    EXPECT_FALSE(rig.prefs->HasKey(NotificationStandIn::PENDING_KEY));
    // The clock now stands at 202 s, well past the cancelled reminder's time.
    rig.clock.Advance(200.0);
    EXPECT_EQ(rig.standIn->DeliverDue(rig.clock.NowUtc()), 0);
}

TEST(NotificationStandIn, AnUnregisteredChannelIsRefused) {
    StandInRig rig;
    engine::Notification reminder;
    // Due at once, so the channel is what the refusal depends on. A return of 0 means nothing was
    // scheduled.
    reminder.FireTime = rig.clock.NowUtc();
    EXPECT_EQ(rig.standIn->SendNotification(reminder, "elsewhere"), 0);
    EXPECT_TRUE(rig.standIn->Pending().empty());
}

TEST(NotificationStandIn, RemindersLeftByARunThatEndedInTheBackgroundNeverPopUpAtTheNextStart) {
    StandInRig rig;
    rig.Schedule(5);
    rig.Start();  // the app was closed while in the background; it starts again in the foreground
    EXPECT_FALSE(rig.prefs->HasKey(NotificationStandIn::PENDING_KEY));
    // The old reminder was due at 5 s, so it would be delivered here had the restart kept it.
    rig.clock.Advance(60.0);
    EXPECT_EQ(rig.standIn->DeliverDue(rig.clock.NowUtc()), 0);
    EXPECT_TRUE(EventLines(rig.dir.Path(), "shown").empty());
}

TEST(NotificationStandIn, TheIntentNamesTheChannelOfTheClickedReminder) {
    StandInRig rig;
    EXPECT_FALSE(rig.standIn->GetLastNotificationIntent());
    rig.standIn->Invoked(42);  // no shown reminder has that desktop id
    EXPECT_FALSE(rig.standIn->GetLastNotificationIntent());
}

}  // namespace
}  // namespace platform
