// The skip button's rewarded ad, and the MREC on the result screens.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiLayout.h"
#include "game/ads/InterstitialShowTimes.h"
#include "game/core/ClearedLevel.h"
#include "game/cosmetics/SkinCollection.h"

using namespace zorvell;

namespace {

// Taps through the skip flow and then drives the level manager directly to bring up result
// screens. The skip tests compare the cleared count before and after the ad's reward. The layout
// test converts UI objects to screen rectangles at several window sizes and compares the ad box
// with the button of the result shown.
class SkipAndResultAdsTest : public test::AdsFixture {
protected:
    // The screen size is static and outlives the fixture, so the layout test's last size must not
    // leak into later tests.
    ~SkipAndResultAdsTest() override { engine::Screen::SetSize({540, 960}); }
    bool Shown(const char* name) {
        engine::GameObject* object = Engine().Find(name);
        return object && engine::UiLayout::IsShown(*object);
    }
    // A missing object and one without a frame both give nullopt, which the caller asserts against
    // before comparing edges.
    std::optional<engine::UiRect> RectOf(const char* name, glm::ivec2 screen) {
        engine::GameObject* object = Engine().Find(name);
        if (!object) return std::nullopt;
        const auto frame = engine::UiLayout::FrameOf(*object, glm::vec2(screen));
        if (!frame) return std::nullopt;
        return frame->ScreenRect();
    }
};

TEST_F(SkipAndResultAdsTest, SkipWatchedToTheEndClearsTheLevelAndTheLevelsOwnEndChangesNothing) {
    StartWithAds();
    WaitForAds();
    Tap("ResetButton");
    ASSERT_TRUE(Shown("SkipButton"));
    Tap("SkipButton");
    EXPECT_EQ(Count("ad-shown", "rewarded"), 1u);
    EXPECT_EQ(ClearedLevel::Value(), 0) << "nothing before the reward";
    ASSERT_TRUE(WaitFor("ad-reward", 1.0f));
    Frames(1);
    EXPECT_EQ(ClearedLevel::Value(), 1);
    Tap("AdCloseButton");
    EXPECT_EQ(Count("ad-closed", "rewarded"), 1u);
    // The skip has already counted this level. Reaching the door afterwards must neither raise the
    // count to 2 nor bring up a second clear screen.
    RunFor(12.0f);  // the fixture stage walks on to its door
    EXPECT_EQ(ClearedLevel::Value(), 1);
    EXPECT_EQ(Events().Count("clear-screen"), 1u);
    EXPECT_EQ(Events().Count("fail-screen"), 0u);
}

TEST_F(SkipAndResultAdsTest, ClosedBeforeItsRewardTheSkipGrantsNothing) {
    StartWithAds();
    WaitForAds();
    Tap("ResetButton");
    Tap("SkipButton");
    Tap("AdCloseButton");
    RunFor(1.0f);
    EXPECT_EQ(ClearedLevel::Value(), 0);
    EXPECT_EQ(Count("ad-reward", "rewarded"), 0u);
}

// At any window shape, the MREC box sits between the result panel's text and its button.
TEST_F(SkipAndResultAdsTest, TheMrecNeverCoversNextOrReplay) {
    StartWithAds();
    WaitForAds();
    // Every skin unlocked: no award panel comes over a clear screen (it hides the MREC).
    for (const PlayerSkinSet& skin : SkinCollection::Singleton->SkinSetList())
        SkinCollection::Singleton->Unlock(skin.Id);
    for (glm::ivec2 size :
         {glm::ivec2{540, 960}, {1080, 1920}, {720, 1280}, {600, 1300}, {1200, 1600}, {960, 540}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        engine::Screen::SetSize(size);
        for (bool clear : {true, false}) {
            // Starting the stage again takes down the previous result, so each size is tested with
            // a clear and a fail screen of its own.
            Manager().InitStage(0);
            if (clear)
                Manager().OnGoal(0);
            else
                Manager().ShowFailResult();
            Frames(1);
            ASSERT_TRUE(Shown("AdMrec"));
            const auto mrec = RectOf("AdMrec", size);
            const auto button = RectOf(clear ? "NextButton" : "ReplayButton", size);
            ASSERT_TRUE(mrec && button);
            // Screen y grows upwards here: the button's top edge must stay under the box's bottom
            // edge.
            EXPECT_LT(button->Max.y, mrec->Min.y) << "the button lies below the box";
        }
    }
    Manager().InitStage(0);
    Frames(1);
    EXPECT_FALSE(Shown("AdMrec")) << "hidden with the result screens";
    // Equal counts show that no box was left open across the repeated results.
    EXPECT_EQ(Count("ad-shown", "mrec"), Count("ad-closed", "mrec"));
}

}  // namespace
