// The skin award panel in the game scene: when the award check opens it, the
// preview model, the no-thanks button per pattern, the award itself, and a
// panel with no skin left to give.
#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/characters/Player.h"
#include "game/characters/Walker.h"
#include "game/cosmetics/GiftFixture.h"

using namespace zorvell;

namespace {

// The tests reach the panel in two ways: by clearing a level, which goes through the award check,
// or with OpenPanel, which skips that check and activates the panel directly. The second suits
// tests of the panel's own behaviour.
class SkinGetPanelTest : public test::GiftFixture {
protected:
    void UnlockAll() {
        for (const PlayerSkinSet& skin : Skins().SkinSetList()) Skins().Unlock(skin.Id);
    }
};

TEST_F(SkinGetPanelTest, ClearingTheGiftLevelOpensThePanelOnALaterFrameAndTheNextLevelDoesNot) {
    StartAt(2);
    ClearLevel();
    // The goal's frame has already run when ClearLevel returns, so the panel must still be closed
    // here and open with the next frame.
    EXPECT_FALSE(PanelOpen()) << "not within the frame of the goal";
    EXPECT_EQ(Events().Count("award-panel"), 0u);
    Frames(1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(IsShown("Canvas/ClearResult")) << "the clear screen stays underneath";
    EXPECT_EQ(Events().Count("award-panel"), 1u);

    Frames(1);
    Click("GiftCanvas/SkinGetPanel/GetSkinButton");  // no rewarded ad ready: granted at once
    Frames(2);
    Click("Canvas/ClearResult/NextButton");
    Frames(1);
    ASSERT_EQ(ClearedLevel::LevelInPlay(), 4);
    ClearLevel();
    // Half a second is allowed before looking, because a panel that opened some frames late would
    // be missed by a check right after the goal. Level 4 is no gift level; the next one after 3 is
    // 8.
    RunFor(0.5f);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Events().Count("award-panel"), 1u);
}

TEST_F(SkinGetPanelTest, GetWithoutAReadyAdUnlocksAndSelectsTheNextSkinAndTheNextLevelPlaysIt) {
    StartAt(2);
    ClearLevel();
    Frames(1);
    ASSERT_TRUE(PanelOpen());
    Frames(1);
    Click("GiftCanvas/SkinGetPanel/GetSkinButton");
    Frames(2);
    EXPECT_FALSE(PanelOpen());
    // Skin 1 is unlocked from the first start, so the first award is skin 2. The award has to
    // unlock it, select it and store the selection, and the event carries the id as text.
    EXPECT_TRUE(Skins().UnlockedStates()->at(2));
    EXPECT_EQ(Skins().SelectedSkinId(), 2);
    EXPECT_EQ(Save().GetInt("PlayerSkinId"), 2);
    ASSERT_EQ(Events().Count("skin-unlocked"), 1u);
    for (const auto& event : Events().Events()) {
        if (event.Name == "skin-unlocked") {
            EXPECT_EQ(event.Kind, "2");
        }
    }

    Click("Canvas/ClearResult/NextButton");
    Frames(1);
    const PlayerSkinSet* selected = Skins().SelectedSkin();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Id, 2);
    // The player in the stage is built from the selected skin's template and carries its name, so
    // equal names show that the newly loaded level uses the awarded skin.
    EXPECT_EQ(CurrentStage()->player->GetGameObject().Name(), selected->Skin->GetGameObject().Name());

    // The next gift (level 8) offers the following locked skin.
    ClearedLevel::SetValue(7);
    // Seven cleared levels make this load level 8, the next gift level after 3. Skins 1 and 2 are
    // unlocked by now, so skin 3 is on offer.
    Click("Canvas/ClearResult/NextButton");
    Frames(1);
    ClearLevel();
    Frames(1);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Skins().NextSkin()->Id, 3);
}

TEST_F(SkinGetPanelTest, ACompleteCollectionOpensNothing) {
    StartAt(2);
    UnlockAll();
    ClearLevel();
    RunFor(0.5f);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Events().Count("award-panel"), 0u);
}

TEST_F(SkinGetPanelTest, NoThanksAppearsThreeSecondsAfterEachOpeningOnlyWithPatternOne) {
    for (int pattern : {0, 1, 3, 7}) {
        SCOPED_TRACE("pattern " + std::to_string(pattern));
        // The restart also drops the stored skins, so skin 2 is locked again for each pattern.
        // Otherwise awards could carry over between passes.
        RestartAt(2, pattern);
        const char* name = pattern == 3 ? "SkinGetPanelNoAd" : "SkinGetPanel";
        ClearLevel();
        Frames(1);
        ASSERT_TRUE(PanelOpen(name));
        EXPECT_FALSE(PanelOpen(pattern == 3 ? "SkinGetPanel" : "SkinGetPanelNoAd"));
        // The two waits bracket the three seconds: the button must be hidden after about 2.9 s
        // and, for pattern 1, visible after about 3.1 s. For the other patterns it stays hidden at
        // that same moment.
        RunFor(2.9f);
        EXPECT_FALSE(NoThanksShown(name));
        RunFor(0.2f);
        EXPECT_EQ(NoThanksShown(name), pattern == 1);
        if (pattern != 1) continue;

        Click(std::string("GiftCanvas/") + name + "/NoThanksButton");
        EXPECT_FALSE(PanelOpen(name));
        EXPECT_FALSE(Skins().UnlockedStates()->at(2)) << "no thanks unlocks nothing";
        // The first opening was more than three seconds ago, so a delay counted from there would
        // show the button at once. The 2.9 s wait below must again end before it appears.
        OpenPanel(name);  // an opening soon after the last counts its own 3 s
        EXPECT_FALSE(NoThanksShown(name));
        RunFor(2.9f);
        EXPECT_FALSE(NoThanksShown(name));
    }
}

TEST_F(SkinGetPanelTest, PatternTwoShowsNoBarNoCollectionButtonAndNoPanel) {
    // The fixture applies the served pattern after loading the scene but before its first frame,
    // so the bar and the collection button are already gone when that frame has run.
    StartAt(2, 2);
    EXPECT_FALSE(IsShown("Canvas/GiftProgress"));
    EXPECT_FALSE(IsShown("Canvas/CollectionButton"));
    EXPECT_EQ(Manager().Progress(), nullptr);
    ClearLevel();
    RunFor(0.5f);
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(PanelOpen("SkinGetPanelNoAd"));
}

TEST_F(SkinGetPanelTest, ThePreviewGrowsFromNothingToExactlyFullSizeInOneSecond) {
    StartAt(2);
    ClearLevel();
    Frames(1);
    ASSERT_TRUE(PanelOpen());
    engine::Transform& anchor = *Panel().TargetPositionTr();
    // The clock is read after the frame that opened the panel, so the measured time can be off
    // from the panel's own by about a frame. The tolerance of 0.06 covers this: at 0.5 s any scale
    // from 0.44 to 0.56 passes.
    const float opened = Now();
    float last = anchor.LocalScale().x;
    EXPECT_LT(last, 0.05f);
    bool halfway = false;
    // Runs 0.2 s past the end of the growth, so a scale that goes beyond 1 or falls back would be
    // caught. The last check is exact and allows no remainder such as 0.999.
    while (Now() - opened < 1.2f) {
        Frames(1);
        const glm::vec3 scale = anchor.LocalScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
        EXPECT_GE(scale.x, last);
        const float expected = std::min((Now() - opened) / 1.0f, 1.0f);
        EXPECT_NEAR(scale.x, expected, 0.06f) << "at " << Now() - opened << " s";
        halfway = halfway || (scale.x > 0.4f && scale.x < 0.6f);
        last = scale.x;
    }
    EXPECT_TRUE(halfway);
    EXPECT_EQ(anchor.LocalScale(), glm::vec3(1.0f));
}

TEST_F(SkinGetPanelTest, EachOpeningRebuildsOnePreviewWithoutPhysicsThatWalksOnTheSpot) {
    StartAt(2);
    OpenPanel();
    engine::GameObject* first = Panel().Instance();
    ASSERT_NE(first, nullptr);
    // This reference reads as null once its object is destroyed. The raw pointer may be compared
    // while the model lives, but must not be followed after the second opening.
    const engine::Ref<engine::GameObject> firstRef(first);
    Panel().GetGameObject().SetActive(false);
    EXPECT_EQ(Panel().Instance(), first) << "the model stays until the next opening";
    EXPECT_FALSE(IsShown("SkinPreview/Camera"));
    OpenPanel();
    EXPECT_FALSE(firstRef.Get()) << "the first model is destroyed";
    engine::GameObject& model = *Panel().Instance();
    EXPECT_EQ(Panel().TargetPositionTr()->ChildCount(), 1u);
    EXPECT_TRUE(IsShown("SkinPreview/Camera"));
    EXPECT_EQ(model.Name(), Skins().NextSkin()->Skin->GetGameObject().Name());

    EXPECT_TRUE(model.GetComponentsInChildren<engine::RigidBody>(true).empty());
    EXPECT_TRUE(model.GetComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_TRUE(model.GetComponentsInChildren<Player>(true).empty());
    Walker* walker = model.GetComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    // Walking without Advance plays the walk but leaves the position alone. The position is
    // compared exactly after a second, so even a small drift or fall would fail, and the
    // quaternion, written with w first, is the identity.
    EXPECT_FALSE(walker->Advance);
    EXPECT_TRUE(walker->IsWalking());
    const glm::vec3 at = model.GetTransform().Position();
    RunFor(1.0f);
    EXPECT_EQ(model.GetTransform().Position(), at) << "walks on the spot, and nothing of the world moves it";
    EXPECT_EQ(model.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(SkinGetPanelTest, NothingUnderAnOpenPanelTakesInput) {
    StartAt(2);
    ClearLevel();
    Frames(1);
    ASSERT_TRUE(PanelOpen());
    // Baseline for the counts below, since starting the scene has already loaded a level. Clicks
    // and taps under the panel must leave it unchanged, and after the award the same Next button
    // must add exactly one, which shows that it was the panel that held it back.
    const std::size_t loads = Events().Count("level-loaded");
    Click("Canvas/ClearResult/NextButton");
    Click("Canvas/ResetButton");
    Frames(2);
    EXPECT_EQ(Events().Count("level-loaded"), loads) << "no level loads under the panel";
    EXPECT_EQ(Manager().StageFaillureCount(), 0);
    Tap("ResetButton");  // taps land on the panel, not on what it covers
    Tap("CollectionButton");
    EXPECT_EQ(Events().Count("level-loaded"), loads);
    EXPECT_NE(CurrentStage(), nullptr);
    EXPECT_TRUE(PanelOpen());

    Click("GiftCanvas/SkinGetPanel/GetSkinButton");
    Frames(2);
    Click("Canvas/ClearResult/NextButton");
    Frames(1);
    EXPECT_EQ(Events().Count("level-loaded"), loads + 1);
}

TEST_F(SkinGetPanelTest, WithNoSkinLeftThePanelLogsAndCloses) {
    StartAt(0);
    {
        // Here the collection is full before the panel opens, so it closes itself while opening.
        // The block ends this log capture before the second case starts its own.
        UnlockAll();
        engine::LogCapture log;
        OpenPanel();
        EXPECT_FALSE(PanelOpen());
        EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "no locked skin to award"));
    }
    // Locked skins are needed again for the panel to stay open, and the restart provides them by
    // dropping the stored skins. The panel then finds the collection full at the click on Get,
    // which has its own error text and must not report an unlock.
    RestartAt(0);
    OpenPanel();
    ASSERT_TRUE(PanelOpen());
    UnlockAll();  // the states change while the panel is open
    engine::LogCapture log;
    Click("GiftCanvas/SkinGetPanel/GetSkinButton");
    Frames(2);
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "no skin is left to unlock"));
    EXPECT_EQ(Events().Count("skin-unlocked"), 0u);
}

}  // namespace
