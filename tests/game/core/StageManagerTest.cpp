// The level loop on the real game scene: which stage each level plays, how a
// level ends, and how the next one begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LevelLoopFixture.h"
#include "ServedConfig.h"
#include "engine/core/Random.h"
#include "engine/log/LogCapture.h"
#include "game/ads/InterstitialShowTimes.h"
#include "game/ads/InterstitialTimer.h"
#include "game/core/ClearedLevel.h"
#include "game/core/LayerNo.h"
#include "game/core/RemoteConfigDataStore.h"

using namespace zorvell;
using engine::LogLevel;
using engine::RunEvent;

namespace {

class StageManagerTest : public test::LevelLoopFixture {
protected:
    StageBottomLineCollider& StageBottomLine() {
        return *Object("BottomLine")->GetComponent<StageBottomLineCollider>();
    }
    // Dereferences the lookup without a check, so the game scene must already be loaded and hold
    // an active store.
    RemoteConfigDataStore& Store() { return *RemoteConfigDataStore::Instance(); }

    /// Loads the game scene with `order` as the served stage order, then runs its first frame.
    void StartWithOrder(const char* order) {
        // The order of these steps matters: the store exists only once the scene is loaded, and
        // the stage manager takes the stage order during the first frame. Values applied after
        // that frame do not change the order of the running scene.
        LoadGame();
        Store().ApplyValues(test::ServedConfig().Set("StageIdList", order));
        Frames(1);
    }
    /// Plays a run of the game scene with `cleared` levels already cleared.
    void StartAt(int cleared, const char* order = nullptr) {
        // Ending the previous run first lets a test call this repeatedly in a loop. The count is
        // written before the scene starts because the level to play is worked out from it.
        StopGame();
        ClearedLevel::SetValue(cleared);
        // A null order leaves the default values in force; an empty string is different, as it
        // serves an empty order.
        if (order)
            StartWithOrder(order);
        else
            StartGame();
    }

    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const RunEvent& event : Events().Events()) names.push_back(event.Name);
        return names;
    }

    /// Drops a fire ball onto the live player's head (it falls under gravity).
    void BurnPlayer() {
        Player* player = CurrentStage()->player.Get();
        // A failed ASSERT leaves only this helper, not the calling test, so callers confirm the
        // effect themselves by waiting for "dead" or checking IsDead.
        ASSERT_NE(player, nullptr);
        const engine::GameObject* fire = engine::Assets::LoadTemplate("Gimmicks/FireBall");
        ASSERT_NE(fire, nullptr);
        engine::GameObject& ball = Engine().Instantiate(
            *fire, player->GetTransform().Position() + glm::vec3(0, 1.6f, 0), glm::quat(1, 0, 0, 0));
        ball.AddComponent<engine::RigidBody>();
    }
    /// Runs until the live player reaches the door's centre.
    bool WaitForReachDoor(float seconds) {
        bool reached = false;
        // Only an arrival after this subscription counts, so call it while the player is still on
        // his way. The result is false if the time runs out first.
        CurrentStage()
            ->player->OnReachDoor()
            .Subscribe([&] { reached = true; })
            .AddTo(CurrentStage()->GetGameObject());
        return RunUntil([&] { return reached; }, seconds);
    }
};

// --- which stage a level plays ------------------------------------------------

TEST_F(StageManagerTest, AFreshInstallPlaysTheFirstStageAsLevel1WithoutSkip) {
    StartGame();
    EXPECT_EQ(CurrentStageName(), "Stage_001");
    EXPECT_EQ(LevelLabel(), "Level 1");
    EXPECT_FALSE(IsShown("Canvas/SkipButton"));
    EXPECT_FALSE(IsShown("Canvas/ClearResult"));
    EXPECT_FALSE(IsShown("Canvas/FailResult"));
    EXPECT_EQ(Events().Events(), (std::vector<RunEvent>{{"level-loaded", FRAME, 1, "Stage_001"}}));
    // The length of the built-in order, and thus the divisor behind the wrap-around cases in the
    // tests below.
    EXPECT_EQ(Manager().StageNums()->size(), 115u);
}

TEST_F(StageManagerTest, TheDefaultOrderPlaysItsIdsByLevelAndWrapsAroundAfterTheLast) {
    UseCopiedAssets();
    for (int id : {1, 2, 7, 8}) AddStage(id);
    struct Case {
        int cleared;
        const char* stage;
    };
    // The position is the cleared count modulo 115: 115 gives 0 and Stage_001 again, 116 gives 1
    // and Stage_002. Count 6 plays Stage_008, which shows that ids come from the order and are not
    // simply the level number.
    for (const Case& c : {Case{0, "Stage_001"}, Case{6, "Stage_008"}, Case{112, "Stage_007"},
                          Case{115, "Stage_001"}, Case{116, "Stage_002"}}) {
        SCOPED_TRACE("level " + std::to_string(c.cleared + 1));
        StartAt(c.cleared);
        EXPECT_EQ(CurrentStageName(), c.stage);
        EXPECT_EQ(LevelLabel(), "Level " + std::to_string(c.cleared + 1));
    }
}

TEST_F(StageManagerTest, LevelKPlusOnePlaysTheFirstIdAgainForAnyLength) {
    UseCopiedAssets();
    for (int id : {3, 7, 8}) AddStage(id);
    const std::vector<std::pair<const char*, std::vector<const char*>>> orders = {
        {"8,3,7", {"Stage_008", "Stage_003", "Stage_007", "Stage_008", "Stage_003"}},
        {"7", {"Stage_007", "Stage_007"}},
    };
    // With "8,3,7", a count of 3 gives position 3 % 3 = 0 and plays 8 again, and 4 gives position
    // 1 and plays 3. With a single id the position is 0 at every level.
    for (const auto& [order, stages] : orders)
        for (std::size_t cleared = 0; cleared < stages.size(); ++cleared) {
            SCOPED_TRACE(std::string(order) + ", level " + std::to_string(cleared + 1));
            StartAt(static_cast<int>(cleared), order);
            EXPECT_EQ(CurrentStageName(), stages[cleared]);
        }
}

TEST_F(StageManagerTest, TheOrderInForceAtTheFirstFrameStaysForTheWholeScene) {
    UseCopiedAssets();
    for (int id : {1, 3, 8}) AddStage(id);
    StartWithOrder("8,3");
    Store().ApplyValues(test::ServedConfig().Set("StageIdList", "1,1"));  // a fetch that lands later
    Click("Canvas/ResetButton");
    // Reset replays level 1, which is position 0. The order taken at the first frame has 8 there;
    // the values applied later would have given Stage_001.
    EXPECT_EQ(CurrentStageName(), "Stage_008");
    EXPECT_EQ(*Manager().StageNums(), (std::vector<int>{8, 3}));
}

TEST_F(StageManagerTest, TheDebugStagePlaysOnEveryLevel) {
    // The debug number replaces only the stage that is loaded. Five cleared levels still give
    // position 5 and the label "Level 6".
    SetDebugStage(3);
    StartAt(5);
    EXPECT_TRUE(Manager().IsDebug());
    EXPECT_EQ(Manager().DebugStageNumber(), 3);
    EXPECT_EQ(CurrentStageName(), "Stage_003");
    EXPECT_EQ(LevelLabel(), "Level 6");
    EXPECT_EQ(Manager().StageIndex(), 5) << "the position still follows the level";
}

TEST_F(StageManagerTest, AMissingStageFallsBackToThePositionPlusOneSilently) {
    UseCopiedAssets();
    AddStage(2);
    engine::LogCapture capture;
    StartAt(1, "50,60,70");  // level 2: id 60 has no template, position 1 + 1 = 2 has
    EXPECT_EQ(CurrentStageName(), "Stage_002");
    // Falling back from an absent template is an expected path, so it must leave no error or
    // warning. A template that exists but is unusable is logged, as a later test shows.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(StageManagerTest, ThenToARandomStageFrom2To9DrawnWithTheEnginesGenerator) {
    UseCopiedAssets();
    // Every id that can be drawn gets a template, so the draw itself decides the result. Stage_001
    // is left out on purpose, since level 1 would otherwise stop at the position fallback.
    for (int id = 2; id <= 9; ++id) AddStage(id);
    for (std::uint64_t seed : {7u, 8u, 9u}) {
        SCOPED_TRACE(seed);
        StopGame();
        LoadGame();
        Store().ApplyValues(test::ServedConfig().Set("StageIdList", "50,60,70"));
        // StartWithOrder cannot be used here, because the seed has to be set between loading and
        // the first frame. The stage must be the first number drawn after seeding, or it would not
        // match the first draw of the reference generator.
        Engine().GetRandom().Seed(seed);
        Frames(1);  // level 1: neither id 50 nor position 0 + 1 has a template
        engine::Random expected(seed);
        // The upper bound is exclusive, so Range(2, 10) covers the ids 2 to 9.
        EXPECT_EQ(CurrentStageName(), StageName(expected.Range(2, 10)));
    }
}

TEST_F(StageManagerTest, ATemplateWithoutAPlayerCountsAsMissing) {
    UseCopiedAssets();
    AddStage(2);
    AddStage(1);
    // Stage_001 without its player reference.
    const auto file = engine::Assets::Root() / "templates/Stages/Stage_001.json";
    nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
    // Relies on the Stage being the first component in the template's JSON; if the component order
    // changes, this edits the wrong one.
    json["components"][0]["fields"]["_player"] = nullptr;
    std::ofstream(file) << json.dump();
    engine::Assets::SetRoot(engine::Assets::Root());

    engine::LogCapture capture;
    StartAt(1, "1,1");  // level 2: id 1 is unusable, position 1 + 1 = 2 is fine
    EXPECT_EQ(CurrentStageName(), "Stage_002");
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "stage template Stages/Stage_001 has no player (the _player of its "
                                 "Stage); it is not loaded"));
}

TEST_F(StageManagerTest, WithNoUsableTemplateAtAllTheLevelStaysEmptyAndTheLoopGoesOn) {
    UseCopiedAssets();
    engine::LogCapture capture;
    // All three attempts fail: id 50, position 0 + 1 = 1, and the random id from 2 to 9, because
    // no stage was added to the copied assets.
    StartAt(0, "50");
    EXPECT_EQ(CurrentStage(), nullptr);
    EXPECT_EQ(LevelLabel(), "Level 1");
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "StageManager: no stage could be loaded for level 1 (stage id 50)"));
    // A reset with no stage loaded must still go through the normal path. It counts a failure,
    // which is what makes the skip button appear.
    Click("Canvas/ResetButton");
    Frames(2);
    EXPECT_EQ(CurrentStage(), nullptr);
    EXPECT_TRUE(IsShown("Canvas/SkipButton"));
}

TEST_F(StageManagerTest, AnEmptyStageOrderPlaysTheBuiltInOrder) {
    engine::LogCapture capture;
    // An empty list has no position to play, so the built-in list takes its place as a whole, and
    // the error log tells this apart from a normal start.
    StartWithOrder("");
    EXPECT_EQ(*Manager().StageNums(), RemoteConfigDataStore::DefaultStageIdList());
    EXPECT_EQ(CurrentStageName(), "Stage_001");
    EXPECT_TRUE(capture.Contains(
        LogLevel::Error, "StageManager: the stage order StageIdList is empty; the built-in order is played"));
}

TEST_F(StageManagerTest, ADamagedCountInTheSaveStillPlaysAPositionOfTheOrder) {
    constexpr int MAX = std::numeric_limits<int>::max();
    struct Case {
        int cleared;
        int index;
        const char* label;
    };
    // -5 is treated as 0 cleared levels. The largest int is treated as one less, so that adding 1
    // for the label still fits: the label shows 2147483647 and the position is 2147483646 % 115 =
    // 96.
    for (const Case& c : {Case{-5, 0, "Level 1"}, Case{MAX, (MAX - 1) % 115, "Level 2147483647"}}) {
        SCOPED_TRACE(c.cleared);
        StartAt(c.cleared);  // a negative count plays level 1; the largest count does not overflow
        EXPECT_EQ(Manager().StageIndex(), c.index);
        EXPECT_EQ(LevelLabel(), c.label);
    }
}

// --- how a level ends ----------------------------------------------------------

TEST_F(StageManagerTest, AGoalShowsTheClearScreenAndNextPlaysLevel2WhichSurvivesARestart) {
    StartGame();
    ASSERT_TRUE(WaitFor("clear-screen", 15.0f));
    EXPECT_TRUE(IsShown("Canvas/ClearResult"));
    EXPECT_TRUE(IsShown("Canvas/ClearResult/NextButton"));
    // Read from the save while the clear screen is still up, so the count does not depend on the
    // player pressing Next.
    EXPECT_EQ(Save().GetInt("ClearedLevel"), 1) << "written at once";
    EXPECT_EQ(LevelLabel(), "Level 1") << "the label changes with the next load";
    EXPECT_EQ(CurrentStageName(), "Stage_001") << "the cleared stage stays under the clear screen";

    Tap("NextButton");
    EXPECT_FALSE(IsShown("Canvas/ClearResult"));
    EXPECT_EQ(LevelLabel(), "Level 2");
    EXPECT_EQ(CurrentStageName(), "Stage_002");
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"level-loaded", "goal", "clear-screen", "level-loaded"}));
    // The indexes rely on the event list compared just above: 1 is the goal of level 1, 3 is the
    // load of level 2.
    EXPECT_EQ(Events().Events()[1].Level, 1);
    EXPECT_EQ(Events().Events()[3].Level, 2);

    // The new run has only the save to go by, so reaching level 2 again shows that the cleared
    // count was stored and not just kept in memory.
    Restart();
    EXPECT_EQ(LevelLabel(), "Level 2");
    EXPECT_EQ(CurrentStageName(), "Stage_002");
}

TEST_F(StageManagerTest, ADeathIsPostedWithItsCauseAndShowsTheFailureScreenOneSecondLater) {
    SetDebugStage(3);  // the fire ball
    StartGame();
    ASSERT_TRUE(WaitFor("dead", 10.0f));
    const float died = LastTime("dead");
    const auto& events = Events().Events();
    // The iterator is used without an end check, which holds because the ASSERT above has already
    // seen a "dead" event.
    const auto dead =
        std::find_if(events.begin(), events.end(), [](const RunEvent& e) { return e.Name == "dead"; });
    EXPECT_EQ(dead->Kind, "Fire") << "the event names what killed him";
    EXPECT_FALSE(IsShown("Canvas/FailResult"));
    ASSERT_TRUE(WaitFor("fail-screen", 2.0f));
    EXPECT_TRUE(IsShown("Canvas/FailResult"));
    // The screen appears on the first frame at or after the one-second delay, so it may be up to
    // one FRAME late. The 1e-4 absorbs float rounding.
    EXPECT_GE(LastTime("fail-screen") - died, 1.0f - 1e-4f);
    EXPECT_LE(LastTime("fail-screen") - died, 1.0f + FRAME + 1e-4f);
    EXPECT_FALSE(IsShown("Canvas/ClearResult"));
    EXPECT_EQ(ClearedLevel::Value(), 0);
}

TEST_F(StageManagerTest, AFallThroughTheBottomLineShowsTheFailureScreenAtOnce) {
    SetDebugStage(2);  // the pit
    StartGame();
    ASSERT_TRUE(WaitFor("fell", 10.0f));
    EXPECT_TRUE(IsShown("Canvas/FailResult"));
    // Equal times mean the same frame: a fall has no delay, unlike a death, which waits one
    // second.
    EXPECT_EQ(LastTime("fail-screen"), LastTime("fell"));
    // Runs well past the one-second death delay, so a second failure screen arriving by that route
    // would be counted.
    RunFor(2.0f);
    EXPECT_EQ(Events().Count("fail-screen"), 1u);
    EXPECT_EQ(Events().Count("dead"), 0u);
}

TEST_F(StageManagerTest, AGoalAfterADeathDoesNotClearTheLevel) {
    StartGame();
    ASSERT_TRUE(WaitForReachDoor(10.0f));
    BurnPlayer();  // dies at the door, before the goal is reported 2 s after arriving
    // The limit of 1 s keeps the death inside the 2 s between arriving at the door and the goal
    // report, which is the window under test.
    ASSERT_TRUE(WaitFor("dead", 1.0f));
    // Long enough for both the goal report that must not come and the failure screen that must,
    // one second after the death.
    RunFor(3.0f);
    EXPECT_EQ(Events().Count("goal"), 0u);
    EXPECT_EQ(Events().Count("clear-screen"), 0u);
    EXPECT_TRUE(IsShown("Canvas/FailResult"));
    EXPECT_FALSE(IsShown("Canvas/ClearResult"));
    EXPECT_EQ(ClearedLevel::Value(), 0);
}

TEST_F(StageManagerTest, ADeathAfterTheGoalDoesNotFailTheLevel) {
    StartGame();
    ASSERT_TRUE(WaitFor("goal", 15.0f));
    BurnPlayer();
    RunFor(2.5f);
    // Without this check the test would also pass if the fire ball had missed. The death is real;
    // it is only the "dead" event and the failure screen that the earlier goal holds back.
    ASSERT_TRUE(CurrentStage()->player->IsDead().Value()) << "the player did die";
    EXPECT_EQ(Events().Count("dead"), 0u);
    EXPECT_EQ(Events().Count("fail-screen"), 0u);
    EXPECT_FALSE(IsShown("Canvas/FailResult"));
    EXPECT_TRUE(IsShown("Canvas/ClearResult"));
    EXPECT_EQ(ClearedLevel::Value(), 1);
}

TEST_F(StageManagerTest, AFallAfterTheGoalDoesNotFailTheLevel) {
    StartGame();
    ASSERT_TRUE(WaitFor("goal", 15.0f));
    // The test's own listener counts contacts with the bottom line, so a missing "fell" event
    // means that the fall was ignored, not that it never happened.
    int entries = 0;
    auto counting = StageBottomLine().OnCollision().Subscribe([&] { ++entries; });
    CurrentStage()->player->GetTransform().SetPosition({0, -9, 0});  // a cut would drop him like this
    RunFor(1.0f);
    ASSERT_EQ(entries, 1) << "the bottom line did see him";
    EXPECT_EQ(Events().Count("fell"), 0u);
    EXPECT_EQ(Events().Count("fail-screen"), 0u);
    EXPECT_FALSE(IsShown("Canvas/FailResult"));
    EXPECT_TRUE(IsShown("Canvas/ClearResult"));
}

// --- restarting a level --------------------------------------------------------

TEST_F(StageManagerTest, ResetCountsAFailureReloadsTheLevelAndShowsSkipUntilTheNextGoal) {
    StartGame();
    RunFor(1.0f);
    const Stage* first = CurrentStage();
    Click("Canvas/ResetButton");
    EXPECT_NE(CurrentStage(), first) << "a new copy of the stage";
    EXPECT_EQ(CurrentStageName(), "Stage_001");
    // Pressing reset counts as a failure even though the player neither died nor fell, and any
    // count above 0 at a load shows the skip button.
    EXPECT_EQ(Manager().StageFaillureCount(), 1);
    EXPECT_TRUE(IsShown("Canvas/SkipButton"));
    EXPECT_EQ(LevelLabel(), "Level 1");

    ASSERT_TRUE(WaitFor("clear-screen", 15.0f));
    // The goal sets the count back to 0 at once, but the button is switched only when a level
    // loads, so the two disagree while the clear screen is up.
    EXPECT_EQ(Manager().StageFaillureCount(), 0);
    EXPECT_TRUE(IsShown("Canvas/SkipButton")) << "hidden only at the next load";
    Click("Canvas/ClearResult/NextButton");
    EXPECT_FALSE(IsShown("Canvas/SkipButton"));
}

TEST_F(StageManagerTest, ReplayAfterAFailurePlaysTheSameStageAgainWithSkip) {
    SetDebugStage(3);
    StartGame();
    ASSERT_TRUE(WaitFor("fail-screen", 10.0f));
    Tap("ReplayButton");
    EXPECT_FALSE(IsShown("Canvas/FailResult"));
    EXPECT_EQ(Manager().StageFaillureCount(), 1);
    EXPECT_TRUE(IsShown("Canvas/SkipButton"));
    EXPECT_EQ(LevelLabel(), "Level 1");
    EXPECT_EQ(Events().Count("level-loaded"), 2u);

    ASSERT_TRUE(WaitFor("fail-screen", 10.0f)) << "the new copy plays out like the first";
    Click("Canvas/FailResult/ReplayButton");
    // Failures add up over replays of the same level, from 1 to 2; reloading alone does not reset
    // the count.
    EXPECT_EQ(Manager().StageFaillureCount(), 2);
}

TEST_F(StageManagerTest, AResetWithinTheSecondAfterADeathDropsThePendingFailureScreen) {
    SetDebugStage(3);
    StartGame();
    ASSERT_TRUE(WaitFor("dead", 10.0f));
    // The failure screen is due 1 s after the death, so the reset lands halfway. The 1.5 s that
    // follow end 2 s after the death, past the due time, yet must stay short of a failure screen
    // from the new copy itself.
    RunFor(0.5f);
    Click("Canvas/ResetButton");
    RunFor(1.5f);
    EXPECT_FALSE(IsShown("Canvas/FailResult"));
    EXPECT_EQ(Events().Count("fail-screen"), 0u);
}

// --- interstitial pacing without an ad manager ------------------------------------

TEST_F(StageManagerTest, BelowTheFirstShowCountALevelLoadsAtOnce) {
    SetDebugStage(1);
    StartAt(3);
    RunFor(31.0f);
    // Confirms that the time condition is met after 31 s, so with 3 levels cleared it is the level
    // count alone that holds the interstitial back.
    ASSERT_TRUE(InterstitialTimer::Instance()->CanShow());
    const Stage* before = CurrentStage();
    Click("Canvas/ResetButton");
    EXPECT_NE(CurrentStage(), before);
    EXPECT_EQ(InterstitialShowTimes::Value(), 0);
}

TEST_F(StageManagerTest, WhenAnInterstitialIsDueAndThereIsNoAdManagerTheLevelLoadsAtOnce) {
    SetDebugStage(1);
    StartAt(4);
    // Kept for the comparison at the end: an unchanged start time shows that a load without an
    // interstitial does not begin a new waiting period.
    const float started = InterstitialTimer::Instance()->StartedTime();
    EXPECT_EQ(started, FRAME) << "the timer starts with the stage manager";
    RunFor(31.0f);
    ASSERT_TRUE(InterstitialTimer::Instance()->CanShow());
    const Stage* before = CurrentStage();
    Click("Canvas/ResetButton");
    EXPECT_NE(CurrentStage(), before);
    EXPECT_EQ(InterstitialShowTimes::Value(), 0) << "nothing was shown, nothing is counted";
    EXPECT_EQ(InterstitialTimer::Instance()->StartedTime(), started) << "and the timer is not restarted";
}

TEST_F(StageManagerTest, AClosedInterstitialIsCountedRestartsTheTimerAndLoadsTheLevel) {
    SetDebugStage(1);
    StartAt(4);
    RunFor(31.0f);
    const Stage* before = CurrentStage();
    // Calls the closing callback directly, since no ad manager is there to do it. The callback
    // does the counting, the timer restart and the load that was waiting for it.
    Manager().OnInterstitialDismissed();
    EXPECT_EQ(Save().GetInt("InterstitialShowTimes"), 1);
    EXPECT_EQ(InterstitialTimer::Instance()->StartedTime(), Now());
    EXPECT_FALSE(InterstitialTimer::Instance()->CanShow());
    EXPECT_NE(CurrentStage(), before);
    // The timer has just restarted and CanShow is false, yet the count still rises to 2: the
    // callback records each closing without checking whether one was due.
    Manager().OnInterstitialDismissed();
    EXPECT_EQ(InterstitialShowTimes::Value(), 2);
}

}  // namespace
