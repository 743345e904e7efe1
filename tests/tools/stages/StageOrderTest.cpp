// The shipped game played from a save, without a forced stage: each level
// loads the stage the default order names, falls back to the stage of the
// level's position and then to a random one from 2 to 9 when there is no
// template, wraps around after the last id, and a cleared level counts across
// a restart of the game.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/run/RunEvents.h"
#include "engine/store/Prefs.h"
#include "game/core/RemoteConfigDataStore.h"
#include "tools/stages/StageRun.h"

namespace tools {
namespace {

bool HasTemplate(int id) {
    return std::filesystem::exists(engine::test::AssetsDir() / "templates" / "Stages" /
                                   fmt::format("Stage_{:03d}.json", id));
}

// The stage the rules pick for `level` with the stages that ship, or empty
// when the random fall-back decides.
std::string ExpectedStage(int level) {
    const std::vector<int> order = zorvell::RemoteConfigDataStore::DefaultStageIdList();
    const int index = (level - 1) % static_cast<int>(order.size());
    for (int id : {order[static_cast<std::size_t>(index)], index + 1})
        if (HasTemplate(id)) return fmt::format("Stage_{:03d}", id);
    return {};
}

engine::InputScript ScriptOf(const std::string& json) {
    engine::ScriptError error;
    auto script = engine::InputScript::Parse(json, error);
    EXPECT_TRUE(script) << error.ToString();
    return script.value_or(engine::InputScript{});
}

const engine::InputScript UNTIL_LOADED =
    ScriptOf(R"({"steps": [{"waitFor": "level-loaded", "timeout": 5}]})");

// The save of `dir` says `cleared` levels are cleared.
void WriteClearedLevel(const std::filesystem::path& dir, int cleared) {
    {
        auto prefs = engine::Prefs::Open(dir);
        ASSERT_TRUE(prefs->SetInt("ClearedLevel", cleared));
    }
}

// Starts the game in `dir` and returns the first level-loaded event.
engine::RunEvent FirstLevel(const std::filesystem::path& dir) {
    StageRunDef def;
    def.AssetsDir = engine::test::AssetsDir();
    def.StageId.reset();
    def.DataDir = dir;
    def.Script = UNTIL_LOADED;
    def.Seconds = 5.0f;
    const StageRunResult run = PlayStage(def);
    EXPECT_TRUE(run.Started) << run.Error;
    for (const engine::RunEvent& event : run.Report.Events)
        if (event.Name == engine::RunEvents::LEVEL_LOADED) return event;
    ADD_FAILURE() << "no level loaded";
    return {};
}

TEST(StageOrder, AFreshSaveStartsAtLevelOneWithTheFirstStage) {
    engine::test::TempDir dir("zorvell-order");
    const engine::RunEvent first = FirstLevel(dir.Path());
    EXPECT_EQ(first.Level, 1);
    EXPECT_EQ(first.Stage, "Stage_001");
}

TEST(StageOrder, EachLevelPlaysTheStageOfTheOrderWithItsFallBackAndWrapsAround) {
    // Levels 1-12 run through the first stages (7 and 11 come late in the
    // order); 113 and 114 are stages 7 and 11; 116 and 231 wrap to the start.
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 113, 114, 116, 231}) {
        const std::string expected = ExpectedStage(level);
        if (expected.empty()) continue;  // the random fall-back, below
        engine::test::TempDir dir("zorvell-order");
        WriteClearedLevel(dir.Path(), level - 1);
        const engine::RunEvent first = FirstLevel(dir.Path());
        EXPECT_EQ(first.Level, level);
        EXPECT_EQ(first.Stage, expected) << "level " << level;
    }
    EXPECT_EQ(ExpectedStage(7), "Stage_008") << "the seventh id of the order is 8";
    EXPECT_EQ(ExpectedStage(113), "Stage_007");
    EXPECT_EQ(ExpectedStage(116), "Stage_001");
}

TEST(StageOrder, ALevelWithoutItsStageOrItsPositionsStagePlaysOneFromTwoToNine) {
    int level = 1;
    while (level <= 115 && !ExpectedStage(level).empty()) ++level;
    if (level > 115) GTEST_SKIP() << "every level of the order has a stage";
    std::set<std::string> played;
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine::test::TempDir dir("zorvell-order");
        WriteClearedLevel(dir.Path(), level - 1);
        played.insert(FirstLevel(dir.Path()).Stage);
    }
    ASSERT_EQ(played.size(), 1u) << "the same seed picks the same stage";
    const std::string stage = *played.begin();
    EXPECT_GE(stage, "Stage_002") << "level " << level;
    EXPECT_LE(stage, "Stage_009") << "level " << level;
}

TEST(StageOrder, AClearedLevelCountsAfterARestart) {
    engine::test::TempDir dir("zorvell-order");
    engine::ScriptError error;
    auto solution =
        engine::InputScript::Load(engine::test::AssetsDir() / "solutions" / "Stage_001.json", error);
    ASSERT_TRUE(solution) << error.ToString();

    StageRunDef def;
    def.AssetsDir = engine::test::AssetsDir();
    def.StageId.reset();
    def.DataDir = dir.Path();
    def.Script = *solution;
    def.StopAtOutcome = true;
    const StageRunResult cleared = PlayStage(def);
    ASSERT_TRUE(cleared.Reached(engine::RunEvents::GOAL)) << "the first stage's solution clears level 1";
    {
        auto prefs = engine::Prefs::Open(dir.Path());
        EXPECT_EQ(prefs->GetInt("ClearedLevel"), 1);
    }

    const engine::RunEvent next = FirstLevel(dir.Path());
    EXPECT_EQ(next.Level, 2) << "the game started again at the next level";
    EXPECT_EQ(next.Stage, ExpectedStage(2));
}

}  // namespace
}  // namespace tools
