// A level ends once: the first of goal, skip reward, death and fall decides,
// except that a skip reward after a failure still clears the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelLoopFixture.h"
#include "game/core/ClearedLevel.h"

using namespace zorvell;

namespace {

// Plays levels to their end in several orders of outcome and checks that the result is counted
// once, with the clear screen left showing. Each table row restarts the game on its own stage,
// goes through its steps and then lets time pass, so that a late second outcome would show in the
// event counts. The other test calls the manager's goal handler directly, twice within one load
// and once after the next level is opened.
class LevelOutcomeTest : public test::LevelLoopFixture {
protected:
    /// Runs until the live stage itself reports `goal` (true) or a death (false).
    bool WaitForStage(bool goal, float seconds) {
        bool seen = false;
        // Listens to the stage itself, because after a skip the clear-screen event has its one
        // expected post and cannot tell that the stage's own goal or death came too.
        Stage* stage = CurrentStage();
        (goal ? stage->OnGoal() : stage->OnDead())
            .Subscribe([&] { seen = true; })
            .AddTo(stage->GetGameObject());
        return RunUntil([&] { return seen; }, seconds);
    }
};

TEST_F(LevelOutcomeTest, TheFirstOutcomeEndsTheLevelAndASkipRewardAfterAFailureStillCounts) {
    enum class Step { Skip, StageGoal, StageDeath, Dead, FailScreen, ClearScreen };
    struct Case {
        const char* name;
        int stage;  // 1 walks to the door, 2 has a pit, 3 a fire ball
        std::vector<Step> steps;
        std::size_t failScreens;
    };
    const Case cases[] = {
        {"skip then the stage's goal", 1, {Step::Skip, Step::StageGoal}, 0},
        {"skip then a death", 3, {Step::Skip, Step::StageDeath}, 0},
        {"death then skip (the failure screen still pending)", 3, {Step::Dead, Step::Skip}, 0},
        {"fall then skip (the failure screen up)", 2, {Step::FailScreen, Step::Skip}, 1},
        {"goal then skip", 1, {Step::ClearScreen, Step::Skip}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the game of the row before goes first; StartGame then
        // makes a new event sink, and the counts below cover this row alone.
        StopGame();
        ClearedLevel::SetValue(0);
        SetDebugStage(c.stage);
        StartGame();
        for (Step step : c.steps) {
            switch (step) {
                case Step::Skip:
                    Manager().OnSkipReward();
                    break;
                case Step::StageGoal:
                    ASSERT_TRUE(WaitForStage(true, 15.0f));
                    break;
                case Step::StageDeath:
                    ASSERT_TRUE(WaitForStage(false, 10.0f));
                    break;
                case Step::Dead:
                    ASSERT_TRUE(WaitFor("dead", 10.0f));
                    break;
                case Step::FailScreen:
                    ASSERT_TRUE(WaitFor("fail-screen", 10.0f));
                    break;
                case Step::ClearScreen:
                    ASSERT_TRUE(WaitFor("clear-screen", 15.0f));
                    break;
            }
        }
        // Leaves time for a failure screen that was still pending when the skip came, which would
        // otherwise appear after the checks.
        RunFor(2.0f);
        EXPECT_EQ(ClearedLevel::Value(), 1);
        EXPECT_EQ(Events().Count("clear-screen"), 1u);
        // In the fall row the failure screen was up before the skip, so its count stays 1 although
        // the screen is hidden at the end.
        EXPECT_EQ(Events().Count("fail-screen"), c.failScreens);
        EXPECT_TRUE(IsShown("Canvas/ClearResult"));
        EXPECT_FALSE(IsShown("Canvas/FailResult"));
    }
}

TEST_F(LevelOutcomeTest, OnGoalCountsOncePerLevelLoad) {
    StartGame();
    Manager().OnGoal(0);
    Manager().OnGoal(0);
    EXPECT_EQ(ClearedLevel::Value(), 1);
    // Moving on loads a level again, which is what lets the next goal count.
    Click("Canvas/ClearResult/NextButton");
    Manager().OnGoal(1);
    EXPECT_EQ(ClearedLevel::Value(), 2) << "the next load counts again";
}

}  // namespace
