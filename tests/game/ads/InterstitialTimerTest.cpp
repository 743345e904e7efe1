// Interstitial pacing clock and the persisted count of closed interstitials.
#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "game/ads/InterstitialShowTimes.h"
#include "game/ads/InterstitialTimer.h"
#include "game/core/GameFixture.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/core/ServedConfig.h"

using namespace zorvell;

namespace {

// Steps a timer and a config store by hand and compares CanShow exactly at the interval and just
// past it. The store supplies the interval, and the timer counts in game time from its latest
// StartTimer. The show-count fixture needs neither component: it works through the save alone and
// reopens the file to prove that the count was written.
class InterstitialTimerTest : public test::GameFixture {
protected:
    void SetUp() override {
        store = &Engine().CreateGameObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
        timer = &Engine().CreateGameObject("InterstitialTimer").AddComponent<InterstitialTimer>();
    }
    /// Frames of 0.25 s (exact in binary) until game time is `t`.
    void RunTo(float t) {
        while (Now() + 0.25f <= t) Engine().Frame(0.25f);
        // A target off the quarter-second grid ends in one shorter frame; a time already passed
        // runs no frame at all.
        if (Now() < t) Engine().Frame(t - Now());
    }

    RemoteConfigDataStore* store = nullptr;
    InterstitialTimer* timer = nullptr;
};

TEST_F(InterstitialTimerTest, AllowsOnlyMoreThanTheIntervalAfterTheStart) {
    EXPECT_EQ(InterstitialTimer::Instance(), timer);
    timer->StartTimer();
    RunTo(30.0f);
    ASSERT_EQ(Now(), 30.0f);
    EXPECT_FALSE(timer->CanShow()) << "exactly 30.0 s is not more than the interval";
    Engine().Frame(0.1f);
    EXPECT_TRUE(timer->CanShow()) << "at 30.1 s";
}

TEST_F(InterstitialTimerTest, ARestartCountsFromItsOwnTime) {
    timer->StartTimer();
    RunTo(40.0f);
    EXPECT_TRUE(timer->CanShow());
    // Restarting at 40 s moves the limit from 30 s to 70 s, so 60 s is refused and 71 s is
    // allowed.
    timer->StartTimer();
    EXPECT_EQ(timer->StartedTime(), 40.0f);
    RunTo(60.0f);
    EXPECT_FALSE(timer->CanShow()) << "T + 20 s";
    RunTo(71.0f);
    EXPECT_TRUE(timer->CanShow()) << "T + 31 s";
}

TEST_F(InterstitialTimerTest, UsesTheIntervalInForceInTheStore) {
    store->ApplyValues(test::ServedConfig().Set("InterstitialInterval", 10.0));
    ASSERT_EQ(store->InterstitialInterval.Value(), 10.0f);
    timer->StartTimer();
    RunTo(10.0f);
    EXPECT_FALSE(timer->CanShow());
    RunTo(10.25f);
    EXPECT_TRUE(timer->CanShow());
}

TEST_F(InterstitialTimerTest, WithoutAStoreTheBuiltInIntervalApplies) {
    engine::Engine::Destroy(store->GetGameObject());
    timer->StartTimer();
    RunTo(30.0f);
    // Capturing starts just before the first query, so the expected warning cannot come from the
    // set-up or the earlier frames.
    engine::LogCapture capture;
    EXPECT_FALSE(timer->CanShow());
    RunTo(30.25f);
    EXPECT_TRUE(timer->CanShow());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "RemoteConfigDataStoreis nothing"));
}

class InterstitialShowTimesTest : public test::GameFixture {};

TEST_F(InterstitialShowTimesTest, IsZeroOnAFreshInstallAndPersistsInTheSaveFile) {
    EXPECT_EQ(InterstitialShowTimes::Value(), 0);
    // Reading the default must not create the key.
    EXPECT_FALSE(Save().HasKey("InterstitialShowTimes"));
    InterstitialShowTimes::SetValue(InterstitialShowTimes::Value() + 1);
    EXPECT_EQ(Save().GetInt("InterstitialShowTimes"), 1);

    OpenSave();  // a restart reads the file again
    EXPECT_EQ(InterstitialShowTimes::Value(), 1);
}

}  // namespace
