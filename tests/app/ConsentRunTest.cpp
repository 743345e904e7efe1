// Headless runs of the game scene with its services: the consent screen on a
// fresh install (a run without the tap stays there; the optional tap plays
// level 1 and is stored; the next start skips it), reminders scheduled by a
// pause and cleared at the next start, and the rating dialog after level 4,
// which alone takes input while it is up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/store/Prefs.h"

namespace app {
namespace {

using engine::test::AssetsDir;

// Plays `script` from the game scene on `data`; returns the report.
nlohmann::json Play(const engine::test::TempDir& dir, const std::filesystem::path& data,
                    const nlohmann::json& script, const char* seconds = "30",
                    const std::vector<std::string>& extra = {}) {
    std::ofstream(dir / "script.json") << script.dump();
    const std::string dataArg = data.string(), input = (dir / "script.json").string(),
                      report = (dir / "report.json").string();
    std::vector<const char*> argv{"zorvell",  "--headless",   "--data-dir", dataArg.c_str(),
                                  "--scene",  "GameScene",    "--input",    input.c_str(),
                                  "--report", report.c_str(), "--seconds",  seconds};
    for (const std::string& arg : extra) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    AppMain(static_cast<int>(argv.size()), argv.data(), AssetsDir(), out, err);
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<double> Times(const nlohmann::json& report, const std::string& name) {
    std::vector<double> times;
    for (const auto& event : report["events"])
        if (event["name"] == name) times.push_back(event["time"].get<double>());
    return times;
}

int CountLines(const std::filesystem::path& file, const std::string& fragment) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(fragment) != std::string::npos;
    return count;
}

const nlohmann::json ACCEPT = {{"tap", "ConsentOkButton"}, {"ifShown", true}};
const nlohmann::json LOADED = {{"waitFor", "level-loaded"}, {"timeout", 5}};

TEST(ConsentRun, AFreshInstallWaitsOnTheConsentScreenUntilOk) {
    engine::test::TempDir dir("zorvell-consent");
    const auto data = dir / "data";
    const auto held = Play(dir, data, {{"steps", {{{"wait", 3.0}}}}});
    EXPECT_EQ(Times(held, "consent-shown").size(), 1u) << held.dump(2);
    EXPECT_TRUE(Times(held, "level-loaded").empty()) << "no level behind the screen";
    EXPECT_FALSE(engine::Prefs::Open(data)->HasKey("GDPR_OK"));

    const auto accepted = Play(dir, data, {{"steps", {ACCEPT, LOADED, {{"pause", true}}, {{"wait", 0.5}}}}});
    EXPECT_EQ(Times(accepted, "consent-accepted").size(), 1u) << accepted.dump(2);
    EXPECT_EQ(accepted["stage"], "Stage_001");
    EXPECT_EQ(Times(accepted, "notification-scheduled").size(), 8u);
    {
        auto prefs = engine::Prefs::Open(data);
        EXPECT_TRUE(prefs->HasKey("GDPR_OK"));
        EXPECT_EQ(nlohmann::json::parse(prefs->GetString("notifications.pending")).size(), 8u)
            << "the run ended in the background";
    }
    EXPECT_EQ(CountLines(data / "events.jsonl", R"("service":"notifications","event":"scheduled")"), 8);

    // The next start: no screen, the level at once, and last run's reminders gone.
    const auto again = Play(dir, data, {{"steps", {ACCEPT, LOADED}}});
    EXPECT_TRUE(Times(again, "consent-shown").empty());
    EXPECT_EQ(Times(again, "level-loaded").size(), 1u) << again.dump(2);
    EXPECT_FALSE(engine::Prefs::Open(data)->HasKey("notifications.pending"));
    EXPECT_EQ(CountLines(data / "events.jsonl", R"("event":"shown")"), 0);
}

TEST(ConsentRun, ClearingLevelFourShowsTheRatingDialogOnceAndOnlyItTakesTaps) {
    engine::test::TempDir dir("zorvell-rating");
    const auto data = dir / "data";
    {
        auto prefs = engine::Prefs::Open(data);
        prefs->SetInt("ClearedLevel", 3);
        prefs->SetInt("GDPR_OK", 0);
    }
    std::ifstream in(AssetsDir() / "solutions" / "Stage_001.json");
    nlohmann::json script = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(script.is_object());
    for (const nlohmann::json& step : nlohmann::json::array({
             {{"waitFor", "rating-dialog"}, {"timeout", 3}},
             {{"wait", 0.5}},
             {{"tap", "NextButton"}},  // under the dialog: the dialog's shade takes it
             {{"wait", 1.0}},
             {{"tap", "NotNowButton"}},
             {{"tap", "NextButton"}},
             LOADED,
         }))
        script["steps"].push_back(step);
    const auto report = Play(dir, data, script, "40", {"--stage", "1"});

    const auto dialogs = Times(report, "rating-dialog");
    const auto loads = Times(report, "level-loaded");
    ASSERT_EQ(dialogs.size(), 1u) << report.dump(2);
    ASSERT_EQ(loads.size(), 2u) << report.dump(2);
    EXPECT_GT(loads[1], dialogs[0] + 1.4) << "the next level waited for the dialog to close";
    EXPECT_EQ(report["level"], 5);
    EXPECT_EQ(engine::Prefs::Open(data)->GetInt("ALREADY_RATED"), 1);
    EXPECT_EQ(CountLines(data / "events.jsonl", R"("service":"review","event":"notNow")"), 1);
}

}  // namespace
}  // namespace app
