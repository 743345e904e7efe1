// When leaving a level shows an interstitial, and what its dismissal does.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/ads/InterstitialShowTimes.h"
#include "game/ads/InterstitialTimer.h"
#include "game/core/ClearedLevel.h"

using namespace zorvell;

namespace {

class InterstitialPacingTest : public test::AdsFixture {
protected:
    // Quarter-second frames, so that game times are exact.
    static constexpr float STEP = 0.25f;

    /// A run on the fire-ball stage (it fails without changing the count) with `cleared` levels cleared.
    void StartAt(int cleared) {
        StopGame();
        ClearedLevel::SetValue(cleared);
        SetDebugStage(3);
        StartWithAds();
        WaitForAds();
    }
    float SinceTimer() { return Now() - InterstitialTimer::Instance()->StartedTime(); }
    /// Runs quarter-second frames until `seconds` have passed since the timer started, then an exact last
    /// frame.
    void RunToSinceTimer(float seconds) {
        while (SinceTimer() + STEP <= seconds) Frames(1, STEP);
        if (SinceTimer() < seconds) Frames(1, seconds - SinceTimer());
    }
    /// Resets the level; true when an interstitial came up instead of the level.
    bool ResetShowsAnAd() {
        const std::size_t loads = Events().Count("level-loaded");
        Click("Canvas/ResetButton");
        Frames(1);
        const bool shown = Network().IsFullScreenAdShowing();
        EXPECT_EQ(Events().Count("level-loaded"), loads + (shown ? 0 : 1))
            << "the level loads unless an ad is up";
        return shown;
    }
    void CloseAd() {
        RunFor(0.6f);
        Tap("AdCloseButton");
    }
};

TEST_F(InterstitialPacingTest, AnAdNeedsFourClearedLevelsAndMoreThanThirtySeconds) {
    struct Case {
        int cleared;
        float seconds;
        bool ad;
    };
    for (const Case& c : {Case{3, 31.0f, false}, Case{4, 30.0f, false}, Case{4, 30.1f, true}}) {
        SCOPED_TRACE(testing::Message() << c.cleared << " cleared, " << c.seconds << " s");
        StartAt(c.cleared);
        RunToSinceTimer(c.seconds);
        EXPECT_FLOAT_EQ(SinceTimer(), c.seconds);
        EXPECT_EQ(ResetShowsAnAd(), c.ad);
        EXPECT_EQ(Count("ad-shown", "interstitial"), c.ad ? 1u : 0u);
    }
}

TEST_F(InterstitialPacingTest, TheDismissalCountsRestartsTheTimerAndLoadsTheLevel) {
    EXPECT_EQ(InterstitialShowTimes::Value(), 0) << "a fresh install";
    StartAt(4);
    RunToSinceTimer(31.0f);
    ASSERT_TRUE(ResetShowsAnAd());

    // The level does not run on under the ad; the script's clock (unscaled) does.
    const float frozen = Now();
    const float unscaled = Engine().Time().unscaledTime;
    RunFor(0.3f);
    EXPECT_EQ(Now(), frozen);
    EXPECT_GT(Engine().Time().unscaledTime, unscaled + 0.25f);

    const std::size_t loads = Events().Count("level-loaded");
    CloseAd();
    EXPECT_EQ(Events().Count("level-loaded"), loads + 1);
    EXPECT_EQ(InterstitialShowTimes::Value(), 1);
    // The timer restarts with the load; "level-loaded" comes at the level's own first frame, the next one.
    EXPECT_NEAR(LastTime("level-loaded") - InterstitialTimer::Instance()->StartedTime(), 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(TimeScale(), 1.0f);

    Restart();
    EXPECT_EQ(InterstitialShowTimes::Value(), 1) << "kept in the save";
}

TEST_F(InterstitialPacingTest, AfterAnAdTheNextOneWaitsAnotherIntervalFromItsDismissal) {
    StartAt(4);
    RunToSinceTimer(31.0f);
    ASSERT_TRUE(ResetShowsAnAd());
    CloseAd();
    ASSERT_TRUE(RunUntil([&] { return Ads().IsInterstitialReady(); }, 1.0f));
    RunToSinceTimer(20.0f);
    EXPECT_FALSE(ResetShowsAnAd());
    RunToSinceTimer(31.0f);
    EXPECT_TRUE(ResetShowsAnAd());
}

TEST_F(InterstitialPacingTest, ADismissalAfterTheGameSceneLoadedTwiceLoadsOneLevelAndCountsOnce) {
    StartAt(4);
    ASSERT_TRUE(Engine().LoadSceneNow("GameScene"));
    Frames(1);
    EXPECT_EQ(Engine().FindObjectsOfType<MediationAdManager>().size(), 1u) << "the surviving one only";
    RunToSinceTimer(31.0f);
    ASSERT_TRUE(ResetShowsAnAd());
    const std::size_t loads = Events().Count("level-loaded");
    CloseAd();
    EXPECT_EQ(Events().Count("level-loaded"), loads + 1);
    EXPECT_EQ(InterstitialShowTimes::Value(), 1);
}

}  // namespace
