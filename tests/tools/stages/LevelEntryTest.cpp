// A level plays the same however it was reached: started fresh, through Next
// after clearing the level before it, or through a reset tapped at any frame.
// Played with the shipped solutions of stages whose timing is tight.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "tools/stages/StageRun.h"

namespace tools {
namespace {

engine::InputScript Solution(int stageId) {
    char name[32];
    std::snprintf(name, sizeof name, "Stage_%03d.json", stageId);
    engine::ScriptError error;
    auto script = engine::InputScript::Load(engine::test::AssetsDir() / "solutions" / name, error);
    EXPECT_TRUE(script) << error.ToString();
    return script ? *script : engine::InputScript{};
}

engine::InputStep Step(engine::StepKind kind) {
    engine::InputStep step;
    step.Kind = kind;
    return step;
}

/// `lead` steps, then the stage's solution.
engine::InputScript Then(std::vector<engine::InputStep> lead, const engine::InputScript& solution) {
    engine::InputScript script;
    script.Steps = std::move(lead);
    script.Steps.insert(script.Steps.end(), solution.Steps.begin(), solution.Steps.end());
    return script;
}

engine::InputStep WaitFor(const char* event) {
    engine::InputStep step = Step(engine::StepKind::WaitFor);
    step.Event = event;
    step.Timeout = 30.0f;
    return step;
}

engine::InputStep Wait(float seconds) {
    engine::InputStep step = Step(engine::StepKind::Wait);
    step.Seconds = seconds;
    return step;
}

engine::InputStep Tap(const char* target) {
    engine::InputStep step = Step(engine::StepKind::Tap);
    step.Target = target;
    return step;
}

/// The events of the last level played, "name@ms" with milliseconds since its "level-loaded"
/// (the banner's left out).
std::vector<std::string> LastLevel(const engine::RunReport& report) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < report.Events.size(); ++i)
        if (report.Events[i].Name == engine::RunEvents::LEVEL_LOADED) from = i;
    std::vector<std::string> events;
    if (report.Events.empty()) return events;
    const float start = report.Events[from].Time;
    for (std::size_t i = from; i < report.Events.size(); ++i) {
        // The banner comes up when the ad network is ready, whatever the level does.
        if (report.Events[i].Kind == "banner") continue;
        events.push_back(
            report.Events[i].Name + "@" +
            std::to_string(static_cast<int>(std::lround((report.Events[i].Time - start) * 1000.0f))));
    }
    return events;
}

std::vector<std::string> Play(int stageId, const engine::InputScript& script) {
    StageRunDef def;
    def.AssetsDir = engine::test::AssetsDir();
    def.StageId = stageId;
    def.Script = script;
    def.Seconds = 60.0f;
    const StageRunResult result = PlayStage(def);
    EXPECT_TRUE(result.Started) << result.Error;
    return LastLevel(result.Report);
}

TEST(LevelEntry, AStageReachedThroughNextOrAResetPlaysAsAFreshOne) {
    for (int stageId : {8, 10}) {
        SCOPED_TRACE("stage " + std::to_string(stageId));
        const engine::InputScript solution = Solution(stageId);
        const std::vector<std::string> fresh = Play(stageId, Then({}, solution));
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(fresh.back().rfind("clear-screen@", 0), 0u) << "the fresh run clears the stage";

        // Cleared once (the same stage is forced on every level), then Next.
        engine::InputScript cleared = Then({}, solution);
        cleared.Steps.push_back(WaitFor(engine::RunEvents::CLEAR_SCREEN));
        cleared.Steps.push_back(Tap("NextButton"));
        EXPECT_EQ(Play(stageId, Then(cleared.Steps, solution)), fresh) << "through Next";

        // A reset at each frame of the 0.1 s in which frames and physics steps realign, and one later.
        for (int frame : {0, 1, 2, 3, 4, 5, 13}) {
            const std::vector<engine::InputStep> reset = {WaitFor(engine::RunEvents::LEVEL_LOADED),
                                                          Wait(0.5f + static_cast<float>(frame) / 60.0f),
                                                          Tap("ResetButton")};
            EXPECT_EQ(Play(stageId, Then(reset, solution)), fresh) << "reset after " << frame << " frames";
        }
    }
}

}  // namespace
}  // namespace tools
