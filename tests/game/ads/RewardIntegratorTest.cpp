// Rewarded ads turned into rewards: once per watched ad, never for an ad
// closed early, only for the latest caller, at once when nothing is ready.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/ads/RewardIntegrator.h"

using namespace zorvell;

namespace {

// Hands callbacks to ShowReward and counts their calls while taps and frames play out the
// simulated ad. With an ad ready, the callback waits for the ad's reward; with none ready, it runs
// inside the call. An early close leaves the request waiting, and a newer request replaces it.
class RewardIntegratorTest : public test::AdsFixture {
protected:
    RewardIntegrator& Rewards() { return *RewardIntegrator::Instance(); }
    int first = 0, second = 0;
};

TEST_F(RewardIntegratorTest, AnAdWatchedToTheEndGrantsOnceAtMostAFrameAfterItsReward) {
    StartWithAds();
    WaitForAds();
    Rewards().ShowReward([&] { ++first; });
    EXPECT_EQ(first, 0);
    ASSERT_TRUE(WaitFor("ad-reward", 1.0f));
    // The callback may run one frame later than the reward event.
    Frames(1);
    EXPECT_EQ(first, 1);
    Frames(10);
    Tap("AdCloseButton");
    Frames(10);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(Rewards().IsWaiting());
}

TEST_F(RewardIntegratorTest, ASecondRequestStopsTheFirstSoOnlyTheLatestCallerIsRewarded) {
    StartWithAds();
    WaitForAds();
    Rewards().ShowReward([&] { ++first; });
    Tap("AdCloseButton");  // closed before the countdown ran out: no reward
    RunFor(1.0f);
    EXPECT_EQ(Count("ad-reward", "rewarded"), 0u);
    EXPECT_TRUE(Rewards().IsWaiting()) << "the first request still waits";

    // The second request needs a reloaded ad; without one it would be granted at once and prove
    // nothing about replacement.
    ASSERT_TRUE(RunUntil([&] { return Ads().IsRewardedAdReady(0); }, 1.0f));
    Rewards().ShowReward([&] { ++second; });
    ASSERT_TRUE(WaitFor("ad-reward", 1.0f));
    Frames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(RewardIntegratorTest, WithoutAReadyAdTheRewardIsGrantedAtOnce) {
    struct Case {
        const char* name;
        const char* settings;
    };
    for (const Case& c : {Case{"slot 0 not configured", R"({"ads": {"testMode": true, "testAdUnits": {}}})"},
                          Case{"not loaded yet", R"({"ads": {"initSeconds": 0, "loadSeconds": 9}})"}}) {
        SCOPED_TRACE(c.name);
        StopGame();
        // Both cases share the fixture, so the counter must start again from zero.
        first = 0;
        StartWithAds(c.settings);
        Frames(3);
        Rewards().ShowReward([&] { ++first; });
        EXPECT_EQ(first, 1) << "within the call";
        EXPECT_FALSE(Network().IsFullScreenAdShowing());
    }
}

}  // namespace
