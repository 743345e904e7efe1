// One jitter run replayed by its number: on a shipped stage that the check
// passes with two jittered runs failing, every run N ends as the check
// counted it, and the script written for it plays the same cuts and outcome.
// Scripts written by the tools parse back to the same steps.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/AssetRoot.h"
#include "engine/run/RunEvents.h"
#include "tools/stages/JitterReplay.h"
#include "tools/stages/ScriptJson.h"
#include "tools/stages/StageRun.h"
#include "tools/stages/StageSolution.h"

namespace tools {
namespace {

// Times count from the level's start, so two runs can be compared even if their levels loaded at
// different moments.
std::vector<float> CutTimes(const StageRunResult& run) {
    std::vector<float> times;
    for (const engine::RunEvent& event : run.Report.Events)
        if (event.Name == engine::RunEvents::CUT) times.push_back(event.Time - run.LevelStart());
    return times;
}

TEST(JitterReplay, RunNEndsAsTheJitterCheckCountedItAndItsScriptPlaysTheSame) {
    VerifyDef def;
    def.AssetsDir = engine::test::AssetsDir();
    // The assertions below read only the jitter figures, so the margins are not needed.
    def.Margins = false;
    def.Jobs = 4;
    ShippedStage stage;
    for (const ShippedStage& shipped : FindShippedStages(def.AssetsDir))
        if (shipped.Id == 21) stage = shipped;
    const StageVerdict verdict = VerifyStage(stage, def);
    // The loop below and the error text at the end of the test both count on 20 runs.
    ASSERT_EQ(verdict.JitterRuns, 20) << verdict.Line();
    // Has to stop the test when empty, since front() is called on this list further down.
    ASSERT_FALSE(verdict.JitterFailures.empty()) << "stage 21 has jitter runs that fail: " << verdict.Line();
    // Every run is either a clear or a listed failure: with two failures, 20 - 18 = 2.
    EXPECT_EQ(static_cast<int>(verdict.JitterFailures.size()), verdict.JitterRuns - verdict.JitterClears);
    EXPECT_NE(verdict.Line().find(verdict.JitterFailures.size() == 1 ? " (run " : " (runs "),
              std::string::npos)
        << verdict.Line();

    std::string error;
    const std::optional<StageSolution> solution = LoadStageSolution(stage, def, error);
    ASSERT_TRUE(solution) << error;
    // Run numbers start at 1, both here and in JitterFailures.
    for (int number = 1; number <= verdict.JitterRuns; ++number) {
        const std::optional<JitterReplay> replay = ReplayJitterRun(*solution, def, number, error);
        ASSERT_TRUE(replay) << error;
        const bool failed =
            std::count(verdict.JitterFailures.begin(), verdict.JitterFailures.end(), number) > 0;
        // Checked both ways: a run listed as failed must miss the goal again, and a run that is
        // not listed must reach it again.
        EXPECT_EQ(replay->Result.End() != RunEnd::Goal, failed) << replay->Text();
    }

    // The first failed run as a script of its own, played as `zorvell --headless --stage 21 --input` plays
    // it.
    const std::optional<JitterReplay> replay =
        ReplayJitterRun(*solution, def, verdict.JitterFailures.front(), error);
    ASSERT_TRUE(replay) << error;
    engine::ScriptError scriptError;
    // Goes through JSON text instead of using replay->Script() directly, so a digit lost in
    // writing or parsing would show up as different cuts below.
    const std::optional<engine::InputScript> script =
        engine::InputScript::Parse(ScriptJson(replay->Script(), "a jitter run"), scriptError);
    ASSERT_TRUE(script) << scriptError.ToString();
    StageRunDef run;
    run.AssetsDir = def.AssetsDir;
    run.StageId = 21;
    run.Script = *script;
    // The time limit comes from the same def the replay was given, so a different limit cannot be
    // what changes the outcome.
    run.Seconds = def.SolutionSeconds;
    run.StopAtOutcome = true;
    const StageRunResult played = PlayStage(run);
    ASSERT_TRUE(played.Started) << played.Error;
    EXPECT_EQ(played.End(), replay->Result.End());
    // Exact equality of the float times: the replay and the written script must cut at the very
    // same moments, not just equally often.
    EXPECT_EQ(CutTimes(played), CutTimes(replay->Result));
    // Two empty lists would also be equal, so at least one cut is required for the comparison to
    // mean something.
    EXPECT_FALSE(CutTimes(played).empty());

    // 0 and 21 are the nearest numbers outside the range of 1 to 20. Both give no replay, and the
    // message checked next is the one left by the second call.
    EXPECT_FALSE(ReplayJitterRun(*solution, def, 0, error));
    EXPECT_FALSE(ReplayJitterRun(*solution, def, 21, error));
    EXPECT_EQ(error, "jitter run 21 does not exist: the check plays runs 1 to 20");
}

TEST(ScriptJson, ParsesBackToTheSameSteps) {
    engine::InputScript script;
    engine::InputStep tap;
    tap.Kind = engine::StepKind::Tap;
    tap.Target = "ConsentOkButton";
    tap.IfShown = true;
    engine::InputStep loaded;
    loaded.Kind = engine::StepKind::WaitFor;
    loaded.Event = engine::RunEvents::LEVEL_LOADED;
    loaded.Timeout = 10.0f;
    engine::InputStep wait;
    wait.Kind = engine::StepKind::Wait;
    // 7.5 frames of 1/60 s are 0.125 s, the value looked for in the text at the end.
    wait.Seconds = 1.0f / 60.0f * 7.5f;
    engine::InputStep world;
    world.Kind = engine::StepKind::Swipe;
    world.From = {-2.2080986f, 3.6f};
    // Values that are hard to write: a third of 0.1 has no short decimal form, and the other is
    // negative and tiny enough to invite an exponent.
    world.To = {0.1f / 3.0f, -1e-7f};
    world.Duration = 0.08f;
    // Starts as a copy of the world swipe and keeps its To, so the awkward numbers are tried in
    // screen space as well.
    engine::InputStep screen = world;
    screen.Space = engine::PointSpace::Screen;
    screen.From = {540.25f, 1900.0f};
    // A duration of zero must come back as zero and not be replaced by a default.
    screen.Duration = 0.0f;
    engine::InputStep pause;
    pause.Kind = engine::StepKind::Pause;
    pause.Pause = true;
    script.Steps = {tap, loaded, wait, world, screen, pause};

    // The quotes in the description have to be escaped for the text to parse, and the note given
    // for 3 must not add or change a step.
    const std::string text = ScriptJson(script, "say \"why\"", {{3, "the plank"}});
    engine::ScriptError error;
    const std::optional<engine::InputScript> parsed = engine::InputScript::Parse(text, error);
    ASSERT_TRUE(parsed) << error.ToString() << "\n" << text;
    ASSERT_EQ(parsed->Steps.size(), script.Steps.size());
    // All fields are compared for every step, including those its kind does not use, so whatever
    // the writer leaves out must come back as the default of InputStep. Floats have to match
    // exactly.
    for (std::size_t i = 0; i < script.Steps.size(); ++i) {
        const engine::InputStep& a = script.Steps[i];
        const engine::InputStep& b = parsed->Steps[i];
        EXPECT_EQ(a.Kind, b.Kind) << i;
        EXPECT_EQ(a.Seconds, b.Seconds) << i;
        EXPECT_EQ(a.Event, b.Event) << i;
        EXPECT_EQ(a.Timeout, b.Timeout) << i;
        EXPECT_EQ(a.From, b.From) << i;
        EXPECT_EQ(a.To, b.To) << i;
        EXPECT_EQ(a.Space, b.Space) << i;
        EXPECT_EQ(a.Duration, b.Duration) << i;
        EXPECT_EQ(a.Target, b.Target) << i;
        EXPECT_EQ(a.IfShown, b.IfShown) << i;
        EXPECT_EQ(a.Pause, b.Pause) << i;
    }
    EXPECT_NE(text.find("\"wait\":0.125"), std::string::npos) << "floats at their shortest: " << text;
}

}  // namespace
}  // namespace tools
