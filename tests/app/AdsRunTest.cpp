// The app with its ad network in test mode, headless: a script waits under
// an open full-screen ad (its clock is unscaled) and taps its close button.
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

// A reset, then the skip button: its rewarded ad holds the game while the script waits and closes it.
const char* SKIP_SCRIPT = R"({"steps": [
    {"tap": "ConsentOkButton", "ifShown": true},
    {"waitFor": "level-loaded", "timeout": 10},
    {"wait": 0.5},
    {"tap": "ResetButton"},
    {"waitFor": "level-loaded", "timeout": 5},
    {"tap": "SkipButton"},
    {"waitFor": "ad-reward", "timeout": 3},
    {"wait": 1.0},
    {"tap": "AdCloseButton"},
    {"waitFor": "ad-closed", "timeout": 1}]})";

TEST(AdsRun, AScriptWaitsUnderAnOpenAdAndClosesIt) {
    engine::test::TempDir dir("zorvell-ads-run");
    std::ofstream(dir / "script.json") << SKIP_SCRIPT;
    std::ofstream(dir / "settings.json") << R"({"ads": {"testMode": true}})";
    const std::string data = (dir / "data").string(), input = (dir / "script.json").string(),
                      settings = (dir / "settings.json").string(), report = (dir / "report.json").string();
    const char* argv[] = {"zorvell",   "--headless",   "--data-dir",  data.c_str(), "--scene",
                          "GameScene", "--input",      input.c_str(), "--settings", settings.c_str(),
                          "--report",  report.c_str(), "--seconds",   "30"};
    std::ostringstream out, err;
    ASSERT_EQ(AppMain(static_cast<int>(std::size(argv)), argv, AssetsDir(), out, err), 0) << err.str();

    std::ifstream in(report);
    const auto json = nlohmann::json::parse(in);
    EXPECT_FALSE(json.contains("error")) << json.dump(2);
    EXPECT_EQ(json["step"], 10) << "every step played";
    float shown = -1, closed = -1;
    for (const auto& e : json["events"]) {
        if (e["name"] == "ad-shown" && e["kind"] == "rewarded") shown = e["time"];
        if (e["name"] == "ad-closed" && e["kind"] == "rewarded") closed = e["time"];
    }
    ASSERT_GE(shown, 0.0f);
    EXPECT_EQ(closed, shown) << "game time stood still while the ad was up";
    EXPECT_EQ(json["level"], 1);
}

}  // namespace
}  // namespace app
