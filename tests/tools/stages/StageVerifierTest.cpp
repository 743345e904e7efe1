// The stage check on small stages of its own, built from the real board,
// player and door templates in a copy of the assets: a stage that needs its
// cut passes with its figures; a stage that clears by itself, a solution that
// misses, one solvable only inside a 6 px band, one that kills him before he
// can be read, one that random swipes clear, and missing files each fail, and
// say why. Verdicts are the same with and without the draw list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/run/RunEvents.h"
#include "tools/stages/StageCsv.h"
#include "tools/stages/StageRun.h"
#include "tools/stages/StageVerifier.h"
#include "tools/stages/SwipePlan.h"
#include "tools/stages/VerifyStagesCommand.h"

namespace tools {
namespace {

using nlohmann::json;

// A board bridge between two walls with the player on it and the door on the
// ground below: he walks to and fro until the bridge is cut.
json BridgeStage(const std::string& name, bool withBridge, bool withGround = true) {
    auto box = [](const char* object, glm::vec2 at, glm::vec2 size) {
        return json{{"name", object},
                    {"transform", {{"position", {at.x, at.y, 0}}}},
                    {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y, 2}}}}}}}};
    };
    json children = json::array(
        {box(withGround ? "Ground" : "Ledge", withGround ? glm::vec2{0, -0.6f} : glm::vec2{3.0f, -0.6f},
             withGround ? glm::vec2{7, 1.2f} : glm::vec2{1.0f, 1.2f}),
         box("WallLeft", {-3.3f, 2.2f}, {0.4f, 4.4f}),
         box("WallRight", {3.3f, 2.2f}, {0.4f, 4.4f}),
         {{"name", "Player"},
          {"template", "Characters/Player"},
          {"transform", {{"position", {-1.6, withBridge ? 3.5 : 0.0, 0}}, {"rotation", {0, 90, 0}}}}},
         {{"name", "Door"}, {"template", "Door"}, {"transform", {{"position", {1.9, 0, 0.3}}}}}});
    json boards = json::array();
    if (withBridge) {
        children.push_back({{"name", "Bridge"},
                            {"template", "Boards/BoardHingedBoth"},
                            {"transform", {{"position", {0, 3.4, 0}}, {"scale", {5.8, 0.2, 0.4}}}}});
        boards.push_back({{"ref", name + "/Bridge"}, {"component", "Board"}});
    }
    return {{"name", name},
            {"components",
             {{{"type", "Stage"},
               {"fields",
                {{"_player", {{"ref", name + "/Player"}, {"component", "Player"}}},
                 {"Goal", {{"ref", name + "/Door"}, {"component", "Door"}}},
                 {"Boards", boards}}}}}},
            {"children", children}};
}

// A swipe from `from` to `to` after `wait` seconds, then waiting for the goal.
json SwipeScript(glm::vec2 from, glm::vec2 to, float wait = 1.0f, bool startWithLoad = true) {
    json steps = json::array();
    if (startWithLoad) steps.push_back({{"waitFor", "level-loaded"}, {"timeout", 10}});
    steps.push_back({{"wait", wait}});
    steps.push_back({{"swipe", {{"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"duration", 0.25}}}});
    steps.push_back({{"waitFor", "goal"}, {"timeout", 8}});
    return {{"steps", steps}};
}

// A vertical swipe at `x` from `top` down to `bottom`, after `wait` seconds.
json CutScript(float top, float bottom, float wait = 1.0f, bool startWithLoad = true, float x = 0.9f) {
    return SwipeScript({x, top}, {x, bottom}, wait, startWithLoad);
}

class StageVerifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(engine::test::AssetsDir(), assets.Path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(assets / "templates" / "Stages");
        std::filesystem::remove_all(assets / "solutions");
        std::filesystem::create_directories(assets / "templates" / "Stages");
        std::filesystem::create_directories(assets / "solutions");
        def.AssetsDir = assets.Path();
        def.Replays = 4;         // 4 must clear of jitter, at most 1 of random play
        def.IdleSeconds = 8.0f;  // these stages clear in under 6 s, or never
    }

    void Write(const std::filesystem::path& file, const json& content) {
        std::ofstream(assets / file) << content.dump(2);
    }
    void Stage(int id, bool withBridge, bool withGround = true) {
        const std::string name = fmt::format("Stage_{:03d}", id);
        Write("templates/Stages/" + name + ".json", BridgeStage(name, withBridge, withGround));
    }
    void Solution(int id, const json& script) {
        Write(fmt::format("solutions/Stage_{:03d}.json", id), script);
    }
    StageVerdict Verify(int id, int position = 0) {
        for (const ShippedStage& stage : FindShippedStages(assets.Path()))
            if (stage.Id == id) return VerifyStage(stage, def, position);
        ADD_FAILURE() << "no stage " << id;
        return {};
    }

    engine::test::TempDir assets{"zorvell-verify"};
    VerifyDef def;
};

TEST_F(StageVerifierTest, FindsEveryIdWithATemplateOrASolutionInOrder) {
    Stage(12, true);
    Stage(3, true);
    Solution(3, CutScript(4.4f, 2.4f));
    Solution(40, CutScript(4.4f, 2.4f));
    Write("solutions/Notes.json", json::object());
    Write("templates/Stages/Stage_7.json", json::object());  // fewer than three digits: not a stage file

    const std::vector<ShippedStage> stages = FindShippedStages(assets.Path());
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].Name(), "Stage_003");
    EXPECT_FALSE(stages[0].Template.empty());
    EXPECT_FALSE(stages[0].Solution.empty());
    EXPECT_EQ(stages[1].Name(), "Stage_012");
    EXPECT_TRUE(stages[1].Solution.empty());
    EXPECT_EQ(stages[2].Name(), "Stage_040");
    EXPECT_TRUE(stages[2].Template.empty());
}

TEST_F(StageVerifierTest, AStageThatNeedsItsCutPassesWithItsFigures) {
    Stage(1, true);
    Solution(1, CutScript(4.4f, 2.4f));
    const StageVerdict verdict = Verify(1);  // the first stage of the order: random play is not judged
    EXPECT_TRUE(verdict.Passed) << verdict.Line();
    EXPECT_EQ(verdict.Position, 1);
    EXPECT_EQ(verdict.Cuts, 1);
    EXPECT_GT(verdict.GoalTime, 1.0f);
    EXPECT_FALSE(verdict.ClearsWithoutInput);
    EXPECT_LT(verdict.ReadingTime, 0.0f) << "he walks to and fro on the bridge and never dies";
    EXPECT_EQ(verdict.Swipes, 1);
    EXPECT_EQ(verdict.JitterRuns, 4);
    EXPECT_EQ(verdict.JitterClears, 4);
    // The cut at 1.0 s may come as early as the load and much later; the bridge is
    // 5.8 units wide around the cut at x 0.9, so it may move far across.
    EXPECT_NEAR(verdict.TimingMargin, 1.0f, 0.02f);
    EXPECT_GE(verdict.FirstCutUntil, 3.0f);
    EXPECT_GE(verdict.PositionMargin, 100.0f);
    EXPECT_GE(verdict.PositionWindow, 2.0f * verdict.PositionMargin);
    EXPECT_EQ(verdict.RandomRuns, 4);
    EXPECT_GT(verdict.Runs, 20);
    EXPECT_GT(verdict.Stats.Frames, 60u);
    EXPECT_NE(verdict.Line().find("Stage_001  ok"), std::string::npos) << verdict.Line();
}

TEST_F(StageVerifierTest, AStageSolvableOnlyInsideASixPixelBandFails) {
    Stage(1, true);
    // A swipe almost along the bridge's line that crosses it by 3 reference px
    // each side: moved across by more than that, it passes above or below it.
    StageRunDef probe;
    probe.AssetsDir = assets.Path();
    probe.Seconds = 0.2f;
    const float pixelsPerUnit = PlayStage(probe).ReferencePixelsPerWorldUnit;
    ASSERT_GT(pixelsPerUnit, 0.0f);
    const float reach = 3.0f / pixelsPerUnit;
    Solution(1, SwipeScript({-0.5f, 3.4f + reach}, {1.5f, 3.4f - reach}));
    const StageVerdict verdict = Verify(1);
    EXPECT_FALSE(verdict.Passed);
    EXPECT_EQ(verdict.Cuts, 1) << "the solution as written cuts";
    EXPECT_LE(verdict.PositionWindow, 8.0f) << verdict.Line();
    EXPECT_LE(verdict.PositionMargin, 4.0f);
    EXPECT_LT(verdict.JitterClears, verdict.JitterRuns) << "a finger misses it";
    EXPECT_NE(verdict.Line().find("position margin"), std::string::npos) << verdict.Line();
}

TEST_F(StageVerifierTest, AStageThatKillsHimBeforeHeCanBeReadFails) {
    Stage(2, true, /*withGround=*/false);  // cut or not, he falls out of the stage
    Solution(2, CutScript(4.4f, 2.4f));
    Stage(3, false, /*withGround=*/false);
    Solution(3, CutScript(4.4f, 2.4f));
    EXPECT_FALSE(Verify(2).Passed);
    const StageVerdict verdict = Verify(3);
    EXPECT_FALSE(verdict.Passed);
    EXPECT_GE(verdict.ReadingTime, 0.0f);
    EXPECT_LT(verdict.ReadingTime, 2.0f) << "he drops off the ledge at once";
}

TEST_F(StageVerifierTest, RandomSwipesThatClearTheStageFailItLaterInTheOrder) {
    Stage(1, true);
    Solution(1, CutScript(4.4f, 2.4f));
    def.Margins = false;
    def.Replays = 10;
    const StageVerdict early = Verify(1, 2);
    const StageVerdict later = Verify(1, 40);
    EXPECT_EQ(early.RandomClears, later.RandomClears) << "the same seeds";
    EXPECT_GT(later.RandomClears, 2) << "most swipes across the play area cut the bridge";
    EXPECT_TRUE(early.Passed) << early.Line();
    EXPECT_FALSE(later.Passed);
    EXPECT_NE(later.Line().find("random play"), std::string::npos) << later.Line();
}

TEST_F(StageVerifierTest, NeitherTheDrawListNorParallelProcessesChangeAVerdictOrFigure) {
    Stage(1, true);
    Solution(1, CutScript(4.4f, 2.4f, 1.0f, true, 2.5f));
    const StageVerdict without = Verify(1, 40);
    def.Jobs = 3;  // its replays shared by three processes
    const StageVerdict parallel = Verify(1, 40);
    def.Jobs = 1;
    def.BuildDrawList = true;
    const StageVerdict with = Verify(1, 40);
    auto figures = [](const StageVerdict& v) {
        json document = v.ToJson();
        for (const char* clock : {"workSeconds", "cpuSeconds", "wallSeconds"}) document.erase(clock);
        return document.dump();
    };
    EXPECT_EQ(figures(without), figures(with));
    EXPECT_EQ(figures(without), figures(parallel));
    EXPECT_GT(without.Runs, 20);
}

TEST_F(StageVerifierTest, AReplayEntersTheLevelThroughAResetSomeFramesAfterItsLoad) {
    Stage(1, true);
    StageRunDef run;
    run.AssetsDir = assets.Path();
    // The reloaded level posts its "level-loaded" at its own first frame, after the tap.
    engine::InputStep reloaded;
    reloaded.Kind = engine::StepKind::WaitFor;
    reloaded.Event = engine::RunEvents::LEVEL_LOADED;
    reloaded.Timeout = 1.0f;
    run.Script.Steps = {reloaded};
    run.Seconds = 1.0f;
    for (int frames : {2, 7}) {
        run.ResetAfterFrames = frames;
        const StageRunResult result = PlayStage(run);
        std::vector<float> loads;
        for (const engine::RunEvent& event : result.Report.Events)
            if (event.Name == engine::RunEvents::LEVEL_LOADED) loads.push_back(event.Time);
        ASSERT_EQ(loads.size(), 2u) << "loaded, then reloaded by the reset";
        // The tap's down goes out `frames` frames after the load, its up (the click) one later.
        EXPECT_NEAR((loads[1] - loads[0]) * 60.0f, frames + 2.0f, 1.01f);
        EXPECT_FLOAT_EQ(result.LevelStart(), loads[1]);
    }
}

TEST_F(StageVerifierTest, ATimedPlanPlaysExactlyLikeItsScript) {
    Stage(1, true);
    const json script = CutScript(4.4f, 2.4f, 1.3f);
    Solution(1, script);
    engine::ScriptError error;
    const auto parsed = engine::InputScript::Parse(script.dump(), error);
    ASSERT_TRUE(parsed) << error.ToString();
    std::string planError;
    const auto plan = SwipePlan::From(*parsed, 60, planError);
    ASSERT_TRUE(plan) << planError;
    StageRunDef run;
    run.AssetsDir = assets.Path();
    run.Script = *parsed;
    run.StopAtOutcome = true;
    const StageRunResult original = PlayStage(run);
    run.Script = plan->ToScript();
    const StageRunResult replanned = PlayStage(run);
    ASSERT_TRUE(original.Reached(engine::RunEvents::GOAL));
    EXPECT_EQ(replanned.TimeOf(engine::RunEvents::GOAL), original.TimeOf(engine::RunEvents::GOAL));
    EXPECT_EQ(replanned.Report.Events.size(), original.Report.Events.size());
}

TEST_F(StageVerifierTest, TheCommandPrintsALinePerStageAndTheTotalsAndWritesACsvRowPerStage) {
    Stage(1, true);
    Solution(1, CutScript(4.4f, 2.4f));
    Stage(2, false);  // clears without input
    Solution(2, CutScript(4.4f, 2.4f));
    Stage(3, true);
    Solution(3, CutScript(4.4f, 2.4f, 1.2f));
    ::setenv("ZORVELL_ASSETS", assets.Path().c_str(), 1);
    const std::string csv = (assets / "figures.csv").string();
    auto run = [&](std::vector<const char*> args) {
        std::ostringstream out, err;
        const int code = VerifyStagesMain(static_cast<int>(args.size()), args.data(), {}, out, err);
        return std::tuple{code, out.str(), err.str()};
    };
    auto rows = [&] {
        std::ifstream file(csv);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    };

    const auto [code, out, err] =
        run({"verify-stages", "--replays", "2", "--no-margins", "--jobs", "3", "--csv", csv.c_str()});
    EXPECT_EQ(code, 1) << err;
    for (const char* line : {"Stage_001  ok", "Stage_002  FAIL", "Stage_003  ok", "\n2 passed, 1 failed\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
    std::vector<std::string> lines = rows();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], STAGE_CSV_HEADER);
    EXPECT_EQ(lines[1].rfind("Stage_001,1,1,1,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("Stage_002,2,2,0,", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("clears without input"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].rfind("Stage_003,3,3,1,", 0), 0u) << lines[3];

    // Written as in the file name: 010 is stage 10, not octal 8.
    Stage(10, true);
    Solution(10, CutScript(4.4f, 2.4f));
    const auto [oneCode, oneOut, oneErr] =
        run({"verify-stages", "--stage", "010", "--baseline", "--csv", csv.c_str()});
    EXPECT_EQ(oneCode, 0) << oneErr;
    EXPECT_NE(oneOut.find("1 passed, 0 failed"), std::string::npos) << oneOut;
    lines = rows();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("Stage_010,", 0), 0u) << lines[1];

    // --swipes: one line per swipe of the solution under the stage's line, with its window.
    const auto [spanCode, spanOut, spanErr] =
        run({"verify-stages", "--stage", "1", "--replays", "0", "--swipes"});
    EXPECT_EQ(spanCode, 0) << spanErr;
    EXPECT_NE(spanOut.find("\n    swipe 1: starts "), std::string::npos) << spanOut;
    EXPECT_NE(spanOut.find(" s later, and moved "), std::string::npos) << spanOut;
    EXPECT_EQ(spanOut.find("swipe 2:"), std::string::npos) << spanOut;

    const auto [badCode, badOut, badErr] =
        run({"verify-stages", "--csv", (assets / "no" / "such" / "f.csv").c_str()});
    EXPECT_EQ(badCode, 2);
    EXPECT_NE(badErr.find("cannot write the CSV file"), std::string::npos) << badErr;
    ::unsetenv("ZORVELL_ASSETS");
}

TEST(StageBars, DependOnThePositionInTheDefaultOrder) {
    struct Case {
        int position;
        float reading, timing, pixels;
        bool random;
    };
    const Case cases[] = {{1, 3.0f, 0.5f, 60.0f, false},  {3, 3.0f, 0.5f, 60.0f, false},
                          {4, 3.0f, 0.5f, 60.0f, true},   {10, 3.0f, 0.5f, 60.0f, true},
                          {11, 3.0f, 0.15f, 40.0f, true}, {30, 3.0f, 0.15f, 40.0f, true},
                          {31, 2.0f, 0.15f, 40.0f, true}, {0, 2.0f, 0.15f, 40.0f, true}};
    for (const Case& c : cases) {
        const StageBars bars = StageBars::AtPosition(c.position);
        EXPECT_EQ(bars.ReadingTime, c.reading) << c.position;
        EXPECT_EQ(bars.TimingMargin, c.timing) << c.position;
        EXPECT_EQ(bars.PositionMargin, c.pixels) << c.position;
        EXPECT_EQ(bars.JudgeRandomPlay, c.random) << c.position;
    }
    EXPECT_EQ(DefaultOrderPosition(1), 1);
    EXPECT_EQ(DefaultOrderPosition(8), 7);
    EXPECT_EQ(DefaultOrderPosition(21), 18);
    EXPECT_EQ(DefaultOrderPosition(20), 115);
    EXPECT_EQ(DefaultOrderPosition(500), 0);
}

TEST_F(StageVerifierTest, AStageThatClearsWithoutInputFails) {
    Stage(2, false);  // he walks along the ground straight to the door
    Solution(2, CutScript(4.4f, 2.4f));
    const StageVerdict verdict = Verify(2);
    EXPECT_FALSE(verdict.Passed);
    EXPECT_TRUE(verdict.ClearsWithoutInput);
    EXPECT_NE(verdict.Problem().find("clears without input"), std::string::npos) << verdict.Problem();
}

TEST_F(StageVerifierTest, ASolutionThatNeverCutsFailsAndSaysHowTheRunEnded) {
    Stage(3, true);
    Solution(3, CutScript(6.0f, 5.0f));  // the swipe passes above the bridge
    const StageVerdict verdict = Verify(3);
    EXPECT_FALSE(verdict.Passed);
    EXPECT_EQ(verdict.Cuts, 0);
    EXPECT_NE(verdict.Problem().find("does not reach the goal: a waitFor gave up"), std::string::npos)
        << verdict.Problem();
}

TEST_F(StageVerifierTest, MissingFilesAndScriptsThatDoNotWaitForTheLevelFail) {
    Stage(5, true);                      // no solution
    Solution(6, CutScript(4.4f, 2.4f));  // no template
    Stage(7, true);
    Solution(7, CutScript(4.4f, 2.4f, 1.0f, false));  // starts with a wait
    Stage(8, true);
    Write("solutions/Stage_008.json", json{{"steps", {{{"swipe", "left"}}}}});  // malformed
    EXPECT_NE(Verify(5).Problem().find("no solution script"), std::string::npos);
    EXPECT_NE(Verify(6).Problem().find("without a stage template"), std::string::npos);
    EXPECT_NE(Verify(7).Problem().find("must start by waiting for level-loaded"), std::string::npos);
    EXPECT_NE(Verify(8).Problem().find("solution script: step 1"), std::string::npos) << Verify(8).Problem();
}

TEST_F(StageVerifierTest, ASolutionMayOpenWithTheOptionalConsentTapOnly) {
    Stage(1, true);
    json accepted = CutScript(4.4f, 2.4f);
    accepted["steps"].insert(accepted["steps"].begin(), json{{"tap", "ConsentOkButton"}, {"ifShown", true}});
    Solution(1, accepted);
    const StageVerdict verdict = Verify(1);  // the run is pre-accepted: the tap finds nothing to tap
    EXPECT_TRUE(verdict.Passed) << verdict.Line();
    EXPECT_EQ(verdict.Cuts, 1);
    EXPECT_EQ(verdict.JitterClears, verdict.JitterRuns);

    Stage(2, true);
    json other = CutScript(4.4f, 2.4f);
    other["steps"].insert(other["steps"].begin(), json{{"tap", "ResetButton"}, {"ifShown", true}});
    Solution(2, other);
    EXPECT_NE(Verify(2).Problem().find("must start by waiting for level-loaded"), std::string::npos);
}

TEST_F(StageVerifierTest, ABrokenTemplateIsReportedAsNotLoadedRatherThanPlayedAsAnotherStage) {
    Stage(1, true);  // the fall-back the stage manager picks for a broken forced stage
    Write("templates/Stages/Stage_009.json", json{{"name", "Stage_009"}});  // no Stage, no player, no door
    Solution(9, CutScript(4.4f, 2.4f));
    const StageVerdict verdict = Verify(9);
    EXPECT_FALSE(verdict.Passed);
    EXPECT_NE(verdict.Problem().find("did not load"), std::string::npos) << verdict.Problem();
}

TEST_F(StageVerifierTest, EachRunStartsFromAFreshSave) {
    Stage(1, true);
    json script = CutScript(4.4f, 2.4f);
    script["steps"].push_back({{"tap", "NextButton"}});
    script["steps"].push_back({{"waitFor", "level-loaded"}, {"timeout", 5}});
    engine::ScriptError error;
    auto parsed = engine::InputScript::Parse(script.dump(), error);
    ASSERT_TRUE(parsed) << error.ToString();
    StageRunDef run;
    run.AssetsDir = assets.Path();
    run.StageId = 1;
    run.Script = *parsed;

    const StageRunResult first = PlayStage(run);
    ASSERT_TRUE(first.Started) << first.Error;
    EXPECT_EQ(first.Report.Error, "");
    ASSERT_FALSE(first.Report.Events.empty());
    EXPECT_EQ(first.Report.Events.back().Name, "level-loaded");
    EXPECT_EQ(first.Report.Events.back().Level, 2) << "the clear counted in the first run's save";

    const StageRunResult second = PlayStage(run);
    ASSERT_FALSE(second.Report.Events.empty());
    EXPECT_EQ(second.Report.Events.front().Level, 1) << "the second run does not see the first one's save";
    EXPECT_EQ(second.Report.Events.front().Stage, "Stage_001");
}

}  // namespace
}  // namespace tools
