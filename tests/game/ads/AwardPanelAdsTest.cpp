// The skin award panel with the simulated ad network: the MREC goes when the
// panel opens, and the get button's rewarded ad grants the skin only when
// watched to the end.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/core/ClearedLevel.h"
#include "game/cosmetics/SkinCollection.h"

using namespace zorvell;

namespace {

class AwardPanelAdsTest : public test::AdsFixture {
protected:
    AwardPanelAdsTest() { AddStage(3, 1); }  // level 3 walks to its door
    bool PanelOpen() { return IsShown("GiftCanvas/SkinGetPanel"); }
    bool Unlocked(int id) { return SkinCollection::Singleton->UnlockedStates()->at(id); }
};

TEST_F(AwardPanelAdsTest, ThePanelHidesTheMrecAndOnlyAWatchedAdUnlocksAndSelectsTheSkin) {
    ClearedLevel::SetValue(2);
    StartWithAds();
    WaitForAds();
    ASSERT_TRUE(WaitFor("clear-screen", 20.0f));
    EXPECT_EQ(Count("ad-shown", "mrec"), 1u);
    Frames(2);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Count("ad-closed", "mrec"), 1u) << "the panel hides the MREC";

    Tap("GetSkinButton");
    EXPECT_EQ(Count("ad-shown", "rewarded"), 1u);
    Tap("AdCloseButton");  // before its reward
    RunFor(0.5f);
    EXPECT_TRUE(PanelOpen());
    EXPECT_FALSE(Unlocked(2));

    Tap("GetSkinButton");
    ASSERT_TRUE(WaitFor("ad-reward", 2.0f));
    Frames(1);
    Tap("AdCloseButton");
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(Unlocked(2));
    EXPECT_EQ(SkinCollection::Singleton->SelectedSkinId(), 2);
    EXPECT_EQ(Save().GetInt("PlayerSkinId"), 2);
    EXPECT_EQ(Events().Count("skin-unlocked"), 1u);
}

}  // namespace
