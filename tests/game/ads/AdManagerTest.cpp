// The ad manager on the real simulated ad network: fallbacks, the showing
// flag, reloads, slot filtering and listeners bound to their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/ui/UiLayout.h"

using namespace zorvell;

namespace {

// Drives the ad manager through a running game and a simulated network whose timing, fill rate and
// units come from JSON settings. Tests either start the game with ads already installed or install
// the settings and load the game themselves, when the moments before start-up matter. They then
// request ads, advance time, tap the close button and check the manager's flags, the network's
// state and the recorded events. The fallback counter shows whether a show request was turned
// away.
class AdManagerTest : public test::AdsFixture {
protected:
    int fallbacks = 0;
    // The callable captures the fixture, so each request made with it adds to the same counter.
    std::function<void()> Fallback() {
        return [this] { ++fallbacks; };
    }
};

// No units at all, or units that have not loaded yet: every show request runs its fallback at once.
TEST_F(AdManagerTest, ShowRequestsFallBackWhenNothingIsConfiguredOrLoaded) {
    struct Case {
        const char* name;
        const char* settings;
        int frames;  // frames run before the requests
    };
    const Case cases[] = {
        {"nothing configured", R"({"ads": {"testMode": true, "testAdUnits": {"mrec": "m"}}})", 5},
        {"configured, SDK not started yet", test::TEST_MODE, 0},
        {"configured, still loading", R"({"ads": {"initSeconds": 0, "loadSeconds": 5}})", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a game built with its own settings, so the previous one is stopped
        // before the new settings are installed.
        StopGame();
        // The fixture lives through the whole loop, so the count is reset to keep the expected 3
        // per case.
        fallbacks = 0;
        InstallAds(c.settings);
        LoadGame();
        Frames(c.frames);
        Ads().ShowInterstitial(Fallback(), [] { ADD_FAILURE() << "the debug action is never run"; });
        Ads().ShowReward(Fallback(), {}, 0);
        Ads().ShowReward(Fallback(), {}, 7);
        // One interstitial request and two rewarded requests, for slots 0 and 7, each ran the
        // fallback once.
        EXPECT_EQ(fallbacks, 3);
        EXPECT_FALSE(Ads().IsShowingVideoAd());
        EXPECT_FALSE(Network().IsFullScreenAdShowing());
    }
    // With nothing else configured the MREC is still created and can be shown.
    StopGame();
    StartWithAds(cases[0].settings);
    Frames(3);
    Ads().ShowMRECAds();
    EXPECT_TRUE(engine::UiLayout::IsShown(*Engine().Find("AdMrec")));
}

TEST_F(AdManagerTest, TheShowingFlagHoldsFromTheShowToTheDismissalAndTheUnitReloadsOnALaterFrame) {
    StartWithAds();
    WaitForAds();
    Ads().ShowInterstitial(Fallback(), {});
    EXPECT_EQ(fallbacks, 0);
    EXPECT_TRUE(Ads().IsShowingVideoAd());
    EXPECT_EQ(TimeScale(), 0.0f) << "the game stops behind the ad";
    EXPECT_FALSE(Ads().IsInterstitialReady()) << "a shown ad is used up";

    // Time scale is 0 here, so the countdown can only finish because it runs on unscaled time; 0.6
    // s leaves a margin over its 0.5 s.
    RunFor(0.6f);  // the test-mode countdown is 0.5 s of unscaled time
    Tap("AdCloseButton");
    EXPECT_FALSE(Ads().IsShowingVideoAd());
    EXPECT_EQ(TimeScale(), 1.0f);
    // The reload is polled for instead of expected at once, because it happens on a later frame
    // than the dismissal.
    EXPECT_TRUE(RunUntil([&] { return Ads().IsInterstitialReady(); }, 0.5f))
        << "reloaded after the dismissal";

    // Rewarded: the reward clears the flag while the ad is still up; the dismissal reloads later.
    Ads().ShowReward(Fallback(), {}, 0);
    EXPECT_TRUE(Ads().IsShowingVideoAd());
    ASSERT_TRUE(WaitFor("ad-reward", 1.0f));
    // The manager's flag is checked one frame after the reward event was seen.
    Frames(1);
    EXPECT_FALSE(Ads().IsShowingVideoAd());
    EXPECT_TRUE(Network().IsFullScreenAdShowing());
    bool hidden = false;
    // Added while the ad is still up, so that the readiness check inside it runs during the
    // dismissal callback itself.
    Ads().AddOnRewardedAdDismissedEventListener(
        [&](const AdSender&, const AdArgs&) {
            hidden = true;
            EXPECT_FALSE(Ads().IsRewardedAdReady(0)) << "never reloaded inside the SDK's callback";
        },
        0);
    Tap("AdCloseButton");
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(RunUntil([&] { return Ads().IsRewardedAdReady(0); }, 0.5f));
    // Covers both the interstitial and the rewarded show: neither was turned away.
    EXPECT_EQ(fallbacks, 0);
}

// A network that never fills: each kind is asked again 3 s of game time after every failure.
TEST_F(AdManagerTest, AFailedLoadIsRetriedThreeSecondsLaterWithoutEnd) {
    StartWithAds(R"({"ads": {"initSeconds": 0, "loadSeconds": 0, "fillRate": 0}})");
    std::vector<float> interstitial, rewarded;
    // The two failure listeners get different arguments: the interstitial one receives the error
    // code, the rewarded one its slot number.
    Ads().AddOnInterstitialFailedEventListener([&](const AdSender&, const AdArgs& args) {
        EXPECT_EQ(std::get<std::int32_t>(args), engine::AdErrorCode::NO_FILL);
        interstitial.push_back(Now());
    });
    Ads().AddOnRewardedAdFailedEventListener(
        [&](const AdSender&, const AdArgs& args) {
            EXPECT_EQ(std::get<std::int32_t>(args), 0) << "the slot, not the error code";
            rewarded.push_back(Now());
        },
        0);
    // With no start-up or load delay, failures come at about 0, 3 and 6 s. The next would be near
    // 9 s, so 7.5 s holds exactly three.
    RunFor(7.5f);
    for (const auto* times : {&interstitial, &rewarded}) {
        // Asserted, not merely expected, because the lines below index the first three times.
        ASSERT_EQ(times->size(), 3u);
        EXPECT_NEAR((*times)[1] - (*times)[0], 3.0f, 2 * FRAME);
        EXPECT_NEAR((*times)[2] - (*times)[1], 3.0f, 2 * FRAME);
    }
}

// One unit at slots 0 and 1 reports to slot 0 only; a unit outside the list reaches no slot.
TEST_F(AdManagerTest, RewardedListenersHearOnlyTheFirstSlotOfTheirUnit) {
    StartWithAds(R"({"ads": {"testMode": true, "testAdUnits": {"rewards": ["u", "u", "v"]}}})");
    std::vector<std::string> heard[3];
    for (int slot = 0; slot < 3; ++slot)
        Ads().AddOnRewardedAdLoadedEventListener(
            [&, slot](const AdSender& id, const AdArgs& args) {
                EXPECT_EQ(std::get<std::int32_t>(args), slot);
                heard[slot].push_back(id);
            },
            slot);
    Frames(5);
    // Loaded directly on the network, past the manager, so the unit has no place in the configured
    // list.
    Network().LoadRewardedAd("w");
    Frames(2);
    // Unit u is listed twice but heard once, and only at slot 0; slot 1 stays silent.
    EXPECT_EQ(heard[0], (std::vector<std::string>{"u"}));
    EXPECT_TRUE(heard[1].empty());
    EXPECT_EQ(heard[2], (std::vector<std::string>{"v"}));
    EXPECT_EQ(Ads().SlotOf("u"), 0);
    // A unit that is not in the list gives -1.
    EXPECT_EQ(Ads().SlotOf("w"), -1);
}

TEST_F(AdManagerTest, AShowWhileAFullScreenAdIsUpFailsToDisplayAndLeavesTheAdOnScreen) {
    StartWithAds();
    WaitForAds();
    std::vector<std::int32_t> failures;
    // Only the number of calls matters here, so a constant is stored.
    Ads().AddOnRewardedAdFailedToDisplayEventListener(
        [&](const AdSender&, const AdArgs&) { failures.push_back(0); }, 0);
    bool interstitialFailed = false;
    Ads().AddOnInterstitialFailedToDisplayEventListener([&](const AdSender&, const AdArgs& args) {
        interstitialFailed = true;
        EXPECT_EQ(std::get<std::int32_t>(args), engine::AdErrorCode::FULLSCREEN_AD_ALREADY_SHOWING);
    });
    Ads().ShowInterstitial(Fallback(), {});
    // The interstitial already holds the screen, so this request is the one that must fail, and
    // only the rewarded listener may hear of it.
    Ads().ShowReward(Fallback(), {}, 0);
    Frames(2);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(interstitialFailed) << "the interstitial on screen did not fail";
    EXPECT_TRUE(Network().IsFullScreenAdShowing());
    // A failed second show must not clear the flag or restart time, since the first ad is still
    // up.
    EXPECT_TRUE(Ads().IsShowingVideoAd()) << "the ad on screen still counts as showing";
    EXPECT_EQ(Count("ad-shown", "interstitial"), 1u);
    EXPECT_EQ(Count("ad-shown", "rewarded"), 0u);
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(AdManagerTest, TheBannerAskedForBeforeTheSdkIsReadyShowsWithItsFirstLoad) {
    InstallAds(R"({"ads": {"initSeconds": 0.5, "loadSeconds": 0.5}})");
    LoadGame();
    Frames(1);  // the stage manager's first frame asks for the banner
    engine::GameObject* banner = Engine().Find("AdBanner");
    // Before the SDK is ready the banner may be absent or present but hidden; both are accepted.
    EXPECT_TRUE(banner == nullptr || !engine::UiLayout::IsShown(*banner));
    ASSERT_TRUE(WaitFor("ad-shown", 2.0f));
    EXPECT_EQ(Count("ad-shown", "banner"), 1u);
    // 0.5 s of start-up plus 0.5 s of loading gives 1.0 s, with three frames of tolerance.
    EXPECT_NEAR(Now(), 1.0f, 3 * FRAME) << "start-up, then one load";
    EXPECT_TRUE(engine::UiLayout::IsShown(*Engine().Find("AdBanner")));
}

TEST_F(AdManagerTest, AListenerWithAnOwnerEndsWithIt) {
    StartWithAds();
    engine::GameObject& owner = Engine().CreateGameObject("Listener");
    int withOwner = 0, without = 0;
    // Passing the owner ties this listener to that object's lifetime; the one below has no owner
    // and serves as the control.
    Ads().AddOnInterstitialLoadedEventListener([&](const AdSender&, const AdArgs&) { ++withOwner; }, &owner);
    Ads().AddOnInterstitialLoadedEventListener([&](const AdSender&, const AdArgs&) { ++without; });
    WaitForAds();
    // Proves the owned listener was really connected, so that its later silence means something.
    ASSERT_EQ(withOwner, 1);
    engine::Engine::Destroy(owner);
    // Showing and closing the ad uses it up and forces a second load, which only the listener
    // without an owner should hear.
    Ads().ShowInterstitial(Fallback(), {});
    RunFor(0.6f);
    Tap("AdCloseButton");
    Frames(3);  // reloaded
    EXPECT_EQ(without, 2);
    EXPECT_EQ(withOwner, 1) << "not called once its owner is gone";
}

}  // namespace
