#pragma once
// The game scene with the real simulated ad network, started from settings
// (test mode unless a test says otherwise).
//
//   class MyTest : public test::AdsFixture {};
//   TEST_F(MyTest, ...) {
//       StartWithAds();                       // {"ads": {"testMode": true}}
//       ASSERT_TRUE(RunUntil([&] { return Ads().IsInterstitialReady(); }, 1));
//       Tap("AdCloseButton");
//   }

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/run/Settings.h"
#include "game/ads/MediationAdManager.h"
#include "game/core/LevelLoopFixture.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace zorvell::test {

inline const char* TEST_MODE = R"({"ads": {"testMode": true}})";

class AdsFixture : public LevelLoopFixture {
protected:
    /// Installs the settings and a simulated ad network built from them in the engine (no scene yet).
    void InstallAds(const std::string& settings = TEST_MODE) {
        std::string error;
        auto parsed = engine::Settings::Parse(settings, error);
        ASSERT_TRUE(parsed) << error;
        auto& services = Engine().GetServices();
        services.Register<engine::Settings>(std::make_shared<engine::Settings>(*parsed));
        platform::RegisterSimulatedAdNetwork(services,
                                             {Dir().Path(), services.Get<engine::Settings>(), true});
    }
    /// The game scene with ads, its first frame run.
    void StartWithAds(const std::string& settings = TEST_MODE) {
        InstallAds(settings);
        StartGame();
    }
    /// Runs until the ad network has started and the interstitial and slot 0 have loaded.
    void WaitForAds() {
        ASSERT_TRUE(
            RunUntil([&] { return Ads().IsInterstitialReady() && Ads().IsRewardedAdReady(0); }, 1.0f));
    }

    MediationAdManager& Ads() { return *MediationAdManager::Instance(); }
    platform::SimulatedAdNetwork& Network() {
        return *static_cast<platform::SimulatedAdNetwork*>(Engine().GetServices().Get<engine::IAdNetwork>());
    }
    float TimeScale() { return Engine().Time().timeScale; }
    std::size_t Count(const std::string& name, const std::string& kind) {
        std::size_t count = 0;
        for (const auto& event : Events().Events()) count += event.Name == name && event.Kind == kind;
        return count;
    }
};

}  // namespace zorvell::test
