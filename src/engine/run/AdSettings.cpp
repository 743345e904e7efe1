#include "engine/run/AdSettings.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/run/Settings.h"

namespace engine {

namespace {

constexpr const char* SECONDS = "must be a number of seconds from 0 to 3600";

// Reads one key of `root` when present; wrong types and ranges are logged and skipped.
class SectionReader {
public:
    SectionReader(const nlohmann::json& root, std::string where) : _root(root), _where(std::move(where)) {}

    void Text(const char* key, std::string& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (value->is_string()) out = value->get<std::string>();
        else if (value->is_null()) out.clear();
        else Bad(key, "must be a text");
    }
    void Flag(const char* key, bool& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (value->is_boolean()) out = value->get<bool>();
        else Bad(key, "must be true or false");
    }
    void Number(const char* key, float& out, float min, float max, const char* what) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        const double number = value->is_number() ? value->get<double>() : NAN;
        if (std::isfinite(number) && number >= min && number <= max) out = static_cast<float>(number);
        else Bad(key, what);
    }
    void Count(const char* key, std::uint64_t& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (value->is_number_unsigned()) out = value->get<std::uint64_t>();
        else Bad(key, "must be a non-negative integer");
    }
    void Units(const char* key, AdUnitSet& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (!value->is_object()) {
            Bad(key, "must be an object with interstitial, rewards and banner");
            return;
        }
        const SectionReader units(*value, _where + "." + key);
        units.Text("interstitial", out.Interstitial);
        units.Text("banner", out.Banner);
        if (const nlohmann::json* rewards = units.Find("rewards")) {
            if (!rewards->is_array()) {
                units.Bad("rewards", "must be a list of texts");
                return;
            }
            out.Rewards.clear();
            for (const nlohmann::json& entry : *rewards) {
                if (!entry.is_string() && !entry.is_null())
                    units.Bad("rewards", "entries must be texts; a bad entry leaves its slot unconfigured");
                out.Rewards.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
            }
        }
    }
    const nlohmann::json* Find(const char* key) const {
        auto it = _root.find(key);
        return it == _root.end() ? nullptr : &*it;
    }
    void Bad(const char* key, const char* what) const {
        Log::Error("{}: '{}' {}; the default is kept", _where, key, what);
    }

private:
    const nlohmann::json& _root;
    std::string _where;
};

}  // namespace

AdSettings AdSettings::Read(const nlohmann::json& defaults, const nlohmann::json& overrides,
                            const std::string& where) {
    nlohmann::json merged = defaults.is_object() ? defaults : nlohmann::json::object();
    if (overrides.is_object())
        for (const auto& [key, value] : overrides.items()) merged[key] = value;

    AdSettings ads;
    const SectionReader reader(merged, where);
    reader.Text("sdkKey", ads.SdkKey);
    reader.Text("networkName", ads.NetworkName);
    reader.Units("androidAdUnits", ads.AndroidUnits);
    reader.Units("iosAdUnits", ads.IosUnits);
    reader.Text("mrecAdUnit", ads.MrecUnit);
    reader.Number("initSeconds", ads.InitSeconds, 0.0f, 3600.0f, SECONDS);
    reader.Number("loadSeconds", ads.LoadSeconds, 0.0f, 3600.0f, SECONDS);
    reader.Number("fillRate", ads.FillRate, 0.0f, 1.0f, "must be a number from 0 to 1");
    reader.Number("countdownSeconds", ads.CountdownSeconds, 0.0f, 3600.0f, SECONDS);
    reader.Count("seed", ads.Seed);
    reader.Flag("testMode", ads.TestMode);
    if (const nlohmann::json* reward = reader.Find("reward"); reward && reward->is_object()) {
        const SectionReader record(*reward, where + ".reward");
        record.Text("label", ads.RewardLabel);
        float amount = static_cast<float>(ads.RewardAmount);
        record.Number("amount", amount, 0.0f, 1e6f, "must be a whole number from 0");
        ads.RewardAmount = static_cast<std::int32_t>(amount);
    }

    if (ads.TestMode) {
        AdUnitSet test;
        std::string testMrec;
        if (const nlohmann::json* units = reader.Find("testAdUnits")) {
            reader.Units("testAdUnits", test);
            if (units->is_object()) SectionReader(*units, where + ".testAdUnits").Text("mrec", testMrec);
        } else {
            Log::Error("{}: test mode without 'testAdUnits'; no ad is configured", where);
        }
        ads.AndroidUnits = test;
        ads.IosUnits = test;
        ads.MrecUnit = testMrec;
        ads.InitSeconds = 0.0f;
        ads.LoadSeconds = 0.0f;
        ads.FillRate = 1.0f;
        ads.CountdownSeconds = TEST_COUNTDOWN_SECONDS;
    }
    return ads;
}

AdSettings AdSettings::Current() {
    return Of(Settings::Current());
}

AdSettings AdSettings::Of(const Settings& settings) {
    const std::shared_ptr<const nlohmann::json> defaults = Assets::LoadJson(DEFAULTS_FILE);
    const nlohmann::json& section = settings.Section(SECTION);
    return Read(defaults ? *defaults : nlohmann::json::object(), section,
                std::string("settings '") + SECTION + "' over " + DEFAULTS_FILE);
}

}  // namespace engine
