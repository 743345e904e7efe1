// The collection screen through the whole app, as a script plays it: tap the
// collection button, an unlocked skin and the close button; the same level
// loads again, in that skin, in the save.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AppMain.h"
#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/store/Prefs.h"
#include "game/cosmetics/PrefsUtility.h"

namespace app {
namespace {

using engine::test::AssetsDir;

TEST(CollectionScript, ChoosingASkinOnTheScreenRestartsTheSameLevelInIt) {
    engine::test::TempDir dir("zorvell-collection");
    const std::filesystem::path data = dir / "data";
    {  // a save in which the award panel has unlocked skin 4
        auto prefs = engine::Prefs::Open(data);
        engine::Prefs::SetCurrent(prefs.get());
        zorvell::PrefsUtility::SaveDict("PlayerSkinUnlockStates", std::map<int, bool>{{1, true}, {4, true}});
        prefs->SetInt("GDPR_OK", 0);  // consent given in an earlier session
        engine::Prefs::SetCurrent(nullptr);
    }
    std::ofstream(dir / "script.json") << R"({"steps": [
        {"waitFor": "level-loaded", "timeout": 5}, {"wait": 0.5},
        {"tap": "CollectionButton"}, {"wait": 0.2}, {"tap": "CollectionItem_4"}, {"tap": "CollectionCloseButton"},
        {"waitFor": "level-loaded", "timeout": 1}, {"wait": 0.5}]})";
    const std::string dataArg = data.string(), input = (dir / "script.json").string(),
                      report = (dir / "report.json").string(), shot = (dir / "shot.png").string();
    const char* argv[] = {"zorvell",         "--headless",   "--data-dir",   dataArg.c_str(),
                          "--scene",         "GameScene",    "--input",      input.c_str(),
                          "--report",        report.c_str(), "--screenshot", shot.c_str(),
                          "--screenshot-at", "1.2"};
    std::ostringstream out, err;
    ASSERT_EQ(AppMain(static_cast<int>(std::size(argv)), argv, AssetsDir(), out, err), 0) << err.str();

    std::ifstream in(report);
    const nlohmann::json result = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(result.is_object());
    EXPECT_FALSE(result.contains("error")) << result.dump(2);
    std::vector<std::string> loads;
    for (const auto& event : result["events"])
        if (event["name"] == "level-loaded")
            loads.push_back(event["stage"].get<std::string>() + " level " +
                            std::to_string(event["level"].get<int>()));
    EXPECT_EQ(loads, (std::vector<std::string>{"Stage_001 level 1", "Stage_001 level 1"}));
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(engine::Prefs::Open(data)->GetInt("PlayerSkinId"), 4);
}

}  // namespace
}  // namespace app
