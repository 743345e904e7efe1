// The stage check on small stages of its own, built from the real board,
// player and door templates in a copy of the assets: a stage that needs its
// cut passes; a stage that clears by itself, a solution that misses, one that
// only works with pixel-perfect swipes, and missing files each fail, and say why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/TempDir.h"
#include "tools/stages/StageRun.h"
#include "tools/stages/StageVerifier.h"

namespace tools {
namespace {

using nlohmann::json;

std::filesystem::path ShippedAssets() {
    if (const char* env = std::getenv("ZORVELL_ASSETS"); env && *env) return env;
    return ZORVELL_SOURCE_DIR "/assets";
}

// A board bridge between two walls with the player on it and the door on the
// ground below: he walks to and fro until the bridge is cut.
json BridgeStage(const std::string& name, bool withBridge) {
    auto box = [](const char* object, glm::vec2 at, glm::vec2 size) {
        return json{{"name", object},
                    {"transform", {{"position", {at.x, at.y, 0}}}},
                    {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y, 2}}}}}}}};
    };
    json children = json::array(
        {box("Ground", {0, -0.6f}, {7, 1.2f}),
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

// A vertical swipe at `x` from `top` down to `bottom`, after `wait` seconds.
json CutScript(float top, float bottom, float wait = 1.0f, bool startWithLoad = true, float x = 0.9f) {
    json steps = json::array();
    if (startWithLoad) steps.push_back({{"waitFor", "level-loaded"}, {"timeout", 10}});
    steps.push_back({{"wait", wait}});
    steps.push_back({{"swipe", {{"from", {x, top}}, {"to", {x, bottom}}, {"duration", 0.25}}}});
    steps.push_back({{"waitFor", "goal"}, {"timeout", 8}});
    return {{"steps", steps}};
}

class StageVerifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(ShippedAssets(), assets.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(assets / "templates" / "Stages");
        std::filesystem::remove_all(assets / "solutions");
        std::filesystem::create_directories(assets / "templates" / "Stages");
        std::filesystem::create_directories(assets / "solutions");
        def.AssetsDir = assets.Path();
        def.JitterReplays = 3;
        def.JitterClearsNeeded = 3;
        def.IdleSeconds = 8.0f;  // these stages clear in under 6 s, or never
    }

    void Write(const std::filesystem::path& file, const json& content) {
        std::ofstream(assets / file) << content.dump(2);
    }
    void Stage(int id, bool withBridge) {
        const std::string name = fmt::format("Stage_{:03d}", id);
        Write("templates/Stages/" + name + ".json", BridgeStage(name, withBridge));
    }
    void Solution(int id, const json& script) {
        Write(fmt::format("solutions/Stage_{:03d}.json", id), script);
    }
    StageVerdict Verify(int id) {
        for (const ShippedStage& stage : FindShippedStages(assets.Path()))
            if (stage.Id == id) return VerifyStage(stage, def);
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

TEST_F(StageVerifierTest, AStageThatNeedsItsCutPassesWithEveryJitteredReplay) {
    Stage(1, true);
    Solution(1, CutScript(4.4f, 2.4f));
    const StageVerdict verdict = Verify(1);
    EXPECT_TRUE(verdict.Passed) << verdict.Line();
    EXPECT_EQ(verdict.Cuts, 1);
    EXPECT_GT(verdict.GoalTime, 1.0f);
    EXPECT_FALSE(verdict.ClearsWithoutInput);
    EXPECT_EQ(verdict.JitterRuns, 3);
    EXPECT_EQ(verdict.JitterClears, 3);
    EXPECT_GT(verdict.Stats.Frames, 60u);
    EXPECT_NE(verdict.Line().find("Stage_001  ok"), std::string::npos) << verdict.Line();
}

TEST_F(StageVerifierTest, AStageThatClearsWithoutInputFails) {
    Stage(2, false);  // he walks along the ground straight to the door
    Solution(2, CutScript(4.4f, 2.4f));
    const StageVerdict verdict = Verify(2);
    EXPECT_FALSE(verdict.Passed);
    EXPECT_TRUE(verdict.ClearsWithoutInput);
    EXPECT_NE(verdict.Problem.find("clears without input"), std::string::npos) << verdict.Problem;
}

TEST_F(StageVerifierTest, ASolutionThatNeverCutsFailsAndSaysHowTheRunEnded) {
    Stage(3, true);
    Solution(3, CutScript(6.0f, 5.0f));  // the swipe passes above the bridge
    const StageVerdict verdict = Verify(3);
    EXPECT_FALSE(verdict.Passed);
    EXPECT_EQ(verdict.Cuts, 0);
    EXPECT_NE(verdict.Problem.find("does not reach the goal: a waitFor gave up"), std::string::npos)
        << verdict.Problem;
}

TEST_F(StageVerifierTest, ASwipeThatOnlyGrazesTheBoardIsFragile) {
    Stage(4, true);
    // A hair inside the bridge's right end (x 2.9, held there by its hinge): the swipe
    // cuts, but a shift of a few thousandths misses the board about half the time.
    Solution(4, CutScript(4.4f, 2.4f, 1.0f, true, 2.8998f));
    def.JitterReplays = 10;
    def.JitterClearsNeeded = 8;
    const StageVerdict verdict = Verify(4);
    EXPECT_FALSE(verdict.Passed) << verdict.Line();
    EXPECT_LT(verdict.JitterClears, 8);
    EXPECT_GT(verdict.JitterClears, 0) << "the swipe as written cuts";
    EXPECT_NE(verdict.Problem.find("fragile"), std::string::npos) << verdict.Problem;
}

TEST_F(StageVerifierTest, MissingFilesAndScriptsThatDoNotWaitForTheLevelFail) {
    Stage(5, true);                      // no solution
    Solution(6, CutScript(4.4f, 2.4f));  // no template
    Stage(7, true);
    Solution(7, CutScript(4.4f, 2.4f, 1.0f, false));  // starts with a wait
    Stage(8, true);
    Write("solutions/Stage_008.json", json{{"steps", {{{"swipe", "left"}}}}});  // malformed
    EXPECT_NE(Verify(5).Problem.find("no solution script"), std::string::npos);
    EXPECT_NE(Verify(6).Problem.find("without a stage template"), std::string::npos);
    EXPECT_NE(Verify(7).Problem.find("must start by waiting for level-loaded"), std::string::npos);
    EXPECT_NE(Verify(8).Problem.find("solution script: step 1"), std::string::npos) << Verify(8).Problem;
}

TEST_F(StageVerifierTest, ABrokenTemplateIsReportedAsNotLoadedRatherThanPlayedAsAnotherStage) {
    Stage(1, true);  // the fall-back the stage manager picks for a broken forced stage
    Write("templates/Stages/Stage_009.json", json{{"name", "Stage_009"}});  // no Stage, no player, no door
    Solution(9, CutScript(4.4f, 2.4f));
    const StageVerdict verdict = Verify(9);
    EXPECT_FALSE(verdict.Passed);
    EXPECT_NE(verdict.Problem.find("did not load"), std::string::npos) << verdict.Problem;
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
