// The shipped game, headless, through the whole app: the first stage cleared
// by its solution script, the next button tapped, the second level loaded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AppMain.h"
#include "common/AssetRoot.h"
#include "common/TempDir.h"

namespace app {
namespace {

using engine::test::AssetsDir;

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Plays `script` in a fresh data directory from the game scene; returns the report's text.
std::string PlayGame(const nlohmann::json& script, int& code) {
    engine::test::TempDir dir("zorvell-game");
    { std::ofstream(dir / "script.json") << script.dump(); }
    const std::string data = (dir / "data").string(), input = (dir / "script.json").string(),
                      report = (dir / "report.json").string();
    const char* argv[] = {"zorvell", "--headless",  "--data-dir", data.c_str(),   "--scene",   "GameScene",
                          "--input", input.c_str(), "--report",   report.c_str(), "--seconds", "60"};
    std::ostringstream out, err;
    code = AppMain(static_cast<int>(std::size(argv)), argv, AssetsDir(), out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GameLoop, FirstStageClearedThenNextLevelLoadsTheSameWayTwice) {
    nlohmann::json script = ReadJson(AssetsDir() / "solutions" / "Stage_001.json");
    if (!script.is_object()) GTEST_SKIP() << "no solution for Stage_001 yet";
    script["steps"].insert(script["steps"].begin(),
                           nlohmann::json{{"tap", "ConsentOkButton"}, {"ifShown", true}});
    script["steps"].push_back({{"tap", "NextButton"}});
    script["steps"].push_back({{"waitFor", "level-loaded"}, {"timeout", 10}});

    int code = -1;
    const std::string first = PlayGame(script, code);
    const std::string second = PlayGame(script, code);
    EXPECT_EQ(first, second) << "the same script gives the same report";

    const auto report = nlohmann::json::parse(first);
    EXPECT_EQ(report["outcome"], "goal");
    EXPECT_EQ(report["level"], 2) << "the next button loaded the second level";
    EXPECT_EQ(report["step"], script["steps"].size());
    EXPECT_FALSE(report.contains("error")) << report.dump(2);
    std::vector<std::string> names;
    for (const auto& e : report["events"])
        if (e["name"] != "cut") names.push_back(e["name"]);  // however many cuts the solution makes
    // A fresh install accepts consent first. The banner comes up once the ad network has started;
    // the MREC shows with the clear screen.
    const std::vector<std::string> expected{"consent-shown", "consent-accepted", "level-loaded", "ad-shown",
                                            "goal",          "ad-shown",         "clear-screen", "ad-closed",
                                            "level-loaded"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(report["events"][2]["stage"], "Stage_001");
}

}  // namespace
}  // namespace app
