// A stage run in another skin: the choice is stored in the run's save before
// the first level loads, as the collection screen would store it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/store/Prefs.h"
#include "tools/stages/StageRun.h"

using namespace tools;

namespace {

StageRunDef UntilLoaded(const std::filesystem::path& dir) {
    StageRunDef def;
    def.AssetsDir = engine::test::AssetsDir();
    def.DataDir = dir;
    engine::ScriptError error;
    def.Script =
        *engine::InputScript::Parse(R"({"steps": [{"waitFor": "level-loaded", "timeout": 5}]})", error);
    def.Seconds = 5.0f;
    return def;
}

TEST(StageRunSkin, TheRunsSaveHoldsTheSkinAndAnUnknownSkinDoesNotStart) {
    engine::test::TempDir dir("zorvell-skin-run");
    StageRunDef def = UntilLoaded(dir.Path());
    def.SkinId = 6;
    const StageRunResult run = PlayStage(def);
    ASSERT_TRUE(run.Started) << run.Error;
    EXPECT_TRUE(run.Reached("level-loaded"));
    EXPECT_EQ(engine::Prefs::Open(dir.Path())->GetInt("PlayerSkinId"), 6);

    def.SkinId = 99;
    const StageRunResult unknown = PlayStage(def);
    EXPECT_FALSE(unknown.Started);
    EXPECT_EQ(unknown.Error, "the scene has no skin 99");
}

}  // namespace
