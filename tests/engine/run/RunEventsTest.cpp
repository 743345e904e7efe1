/*
 * Checks the log of run events and the launch options, which are both found through the services
 * of the running engine. A component posts events from inside real frames, which shows the game
 * time each one is stamped with. Posting without an engine or without a registered log has to be
 * harmless, so game code can post without asking first. Searching the log by name and falling back
 * to default options are tested directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/run/LaunchOptions.h"
#include "engine/run/RunEvents.h"

namespace engine {
namespace {

// Posts a goal from its first Update and a cut from its third physics step.
class Poster final : public Component {
    ENGINE_COMPONENT(Poster)
public:
    int steps = 0;
    bool posted = false;

protected:
    void FixedUpdate() override {
        // The test for equality makes this post once, however many steps follow.
        if (++steps == 3) RunEvents::Post(RunEvents::CUT, 2, "Stage_002");
    }
    void Update() override {
        // Update runs every frame, and the flag keeps the goal to a single entry.
        if (posted) return;
        posted = true;
        RunEvents::Post(RunEvents::GOAL, 2, "Stage_002");
    }
};

TEST(RunEvents, PostRecordsGameTimeLevelAndStageOfTheRunningEngine) {
    Engine engine;
    engine.GetServices().Register<RunEvents>(std::make_shared<RunEvents>());
    engine.CreateGameObject("Poster").AddComponent<Poster>();
    // Six frames make 0.1 s of game time, enough for the third physics step at 0.06 s. The goal is
    // posted in the first frame, so it comes first in the list.
    for (int i = 0; i < 6; ++i) engine.Frame(1.0f / 60.0f);

    const auto& events = RunEvents::Current()->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (RunEvent{"goal", 1.0f / 60.0f, 2, "Stage_002"})) << "frame time of the first frame";
    EXPECT_EQ(events[1].Name, "cut");
    EXPECT_FLOAT_EQ(events[1].Time, 0.06f) << "inside a step: that step's own time";
    EXPECT_EQ(RunEvents::Current()->Level(), 2);
    EXPECT_EQ(RunEvents::Current()->Stage(), "Stage_002");
}

TEST(RunEvents, PostWithoutASinkDoesNothing) {
    RunEvents::Post(RunEvents::GOAL, 1, "Stage_001");  // no engine
    Engine engine;
    EXPECT_EQ(RunEvents::Current(), nullptr);
    RunEvents::Post(RunEvents::GOAL, 1, "Stage_001");  // an engine without a sink
}

TEST(RunEvents, FindStartsAtTheGivenIndex) {
    RunEvents events;
    events.Add("goal", 1.0f, 1, "");
    events.Add("cut", 2.0f, 1, "");
    events.Add("goal", 3.0f, 1, "");
    EXPECT_EQ(events.Find("goal"), 0u);
    // The start index is included in the search: from 1 the goal at 0 is passed over and the one
    // at 2 is found.
    EXPECT_EQ(events.Find("goal", 1), 2u);
    // The result for no match equals the size and is not a valid index, so callers must compare it
    // before use.
    EXPECT_EQ(events.Find("goal", 3), 3u) << "none: the size";
    EXPECT_EQ(events.Count("goal"), 2u);
}

TEST(LaunchOptions, CurrentIsTheRegisteredRecordOrTheDefaults) {
    EXPECT_EQ(LaunchOptions::Current().Scene, "LoadingScene");
    Engine engine;
    // An engine without a registered record gives the defaults too, and there no stage is set.
    EXPECT_FALSE(LaunchOptions::Current().Stage);
    auto options = std::make_shared<LaunchOptions>();
    options->Stage = 7;
    engine.GetServices().Register<LaunchOptions>(options);
    EXPECT_EQ(LaunchOptions::Current().Stage, 7);
}

}  // namespace
}  // namespace engine
