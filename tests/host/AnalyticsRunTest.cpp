// A closed interstitial in the whole game: counted, and reported to both
// analytics senders (the milestone at the fifth).

#include <gtest/gtest.h>

#include <sstream>

#include "common/AssetRoot.h"
#include "common/EventLines.h"
#include "common/TempDir.h"
#include "engine/store/Prefs.h"
#include "game/core/StageManager.h"
#include "host/GameHost.h"
#include "host/RunInputs.h"

namespace {

TEST(AnalyticsGame, AClosedInterstitialIsCountedAndReportedToBothSenders) {
    engine::test::TempDir dir("zorvell-analytics");
    host::RunOptions options;
    options.Headless = true;
    options.DataDir = dir / "data";
    options.Scene = "GameScene";
    options.Seconds = 10.0f;
    std::ostringstream errors;
    auto inputs = host::PrepareRun(options, engine::test::AssetsDir(), errors);
    ASSERT_TRUE(inputs) << errors.str();
    {
        // The host lives in its own block so that it is destroyed, and its run closed, before the
        // events are read back from the data directory.
        host::GameHost host(*inputs, options);
        // Marks consent as accepted, which is stored as 0, before the scene loads. Otherwise the
        // consent screen would hold the game.
        engine::Prefs::Current().SetInt("GDPR_OK", 0);
        ASSERT_TRUE(host.GetEngine().LoadSceneNow("GameScene"));
        host.GetEngine().Frame(1.0f / 60.0f);
        zorvell::StageManager* manager = zorvell::StageManager::Singleton.Get();
        ASSERT_TRUE(manager);
        for (int i = 0; i < 5; ++i) {
            manager->OnInterstitialDismissed();
            host.GetEngine().Frame(1.0f / 60.0f);
        }
    }
    std::vector<std::string> ads;
    // Keeps two kinds of lines: those that mention the milestone anywhere, and those that begin
    // with "progression ad". All other events of the run are dropped.
    for (const std::string& line : test::Describe(test::ReadEvents(options.DataDir)))
        if (line.find("inst_times") != std::string::npos || line.find("progression ad") == 0)
            ads.push_back(line);
    const std::string ad =
        R"(progression ad {"action":"Show","adType":"Interstitial","adNetwork":"DesktopMediation","placement":"","duration":30})";
    // Order matters: at the fifth dismissal the milestone is reported before that dismissal's own
    // ad line, so it stands between the fourth and the fifth.
    EXPECT_EQ(ads, (std::vector<std::string>{ad, ad, ad, ad, "events inst_times_5 {}", ad}));
}

}  // namespace
