#pragma once
// The `ads` section of the run's settings, read once into a typed record:
// the SDK key, the ad-unit sets, the MREC unit, the network's name and the
// simulated network's timings. The shipped defaults are
// assets/settings/ads.json; the run's `ads` section overrides them key by
// key, so `{"ads": {"testMode": true}}` alone is a complete configuration.
//
//   const engine::AdSettings ads = engine::AdSettings::Current();
//   if (ads.TestMode) ...   // test units, instant start and loads, fill 1, 0.5 s countdown
//
// Test mode replaces the ad units by the `testAdUnits` of the settings and
// the timings by the test ones. A value of the wrong type or out of range is
// logged with its key and the default is kept. Keys and identifiers are
// secrets of the app's account: nothing here logs them.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Settings;

/// The ad units of one platform. An empty identifier means "not configured".
struct AdUnitSet {
    std::string Interstitial;
    /// One identifier per rewarded slot; an entry may be empty.
    std::vector<std::string> Rewards;
    std::string Banner;
    bool operator==(const AdUnitSet&) const = default;
};

struct AdSettings {
    /// Name of the settings section.
    static constexpr const char* SECTION = "ads";
    /// The shipped defaults, relative to the asset root.
    static constexpr const char* DEFAULTS_FILE = "settings/ads.json";
    /// Timings of test mode.
    static constexpr float TEST_COUNTDOWN_SECONDS = 0.5f;

    /// Identifies the app's account to the ad network.
    std::string SdkKey;
    /// Shown on the simulated network's ads.
    std::string NetworkName;
    AdUnitSet AndroidUnits;
    AdUnitSet IosUnits;
    /// Identifier of the medium-rectangle ad.
    std::string MrecUnit;
    /// Seconds from the start request to the SDK's initialised event (unscaled).
    float InitSeconds = 1.0f;
    /// Seconds a load takes before it succeeds or fails (unscaled).
    float LoadSeconds = 1.5f;
    /// Share of loads that succeed, 0–1.
    float FillRate = 0.9f;
    /// Seconds a full-screen ad runs before it can be closed (interstitial) or rewards (rewarded), unscaled.
    float CountdownSeconds = 5.0f;
    /// Seed of the network's own fill draws.
    std::uint64_t Seed = 1;
    /// Test ad units, start and loads within a frame, fill rate 1, a 0.5 s countdown.
    bool TestMode = false;
    /// The reward record granted by a rewarded ad watched to the end.
    std::string RewardLabel;
    std::int32_t RewardAmount = 1;

    /// `overrides` laid over `defaults` key by key; a unit set is replaced
    /// whole. Problems are logged naming `where` (or the defaults file) and
    /// the key, and leave the default in place.
    static AdSettings Read(const nlohmann::json& defaults, const nlohmann::json& overrides,
                           const std::string& where = "settings");
    /// The shipped defaults under the asset root with the `ads` section of `settings` over them.
    static AdSettings Of(const Settings& settings);
    /// The same for the running engine's settings.
    static AdSettings Current();
};

}  // namespace engine
