/*
 * Builds AdSettings from JSON in layers: the fields' initial values, then the defaults file, then
 * the section of the given Settings. SectionReader checks each key on its own, so a bad value is
 * logged and leaves the earlier layer's value in place. Test mode is decided after both layers are
 * merged, and then replaces ad units, timings and fill rate. Current and Of only gather the two
 * JSON sources for Read.
 */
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
    // Keeps a reference to `root`, so the JSON must outlive the reader; `where` is the prefix for
    // log messages.
    SectionReader(const nlohmann::json& root, std::string where) : _root(root), _where(std::move(where)) {}

    // A missing key keeps the earlier value, while an explicit null empties it, so an override can
    // blank a default text.
    void Text(const char* key, std::string& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (value->is_string())
            out = value->get<std::string>();
        else if (value->is_null())
            out.clear();
        else
            Bad(key, "must be a text");
    }
    void Flag(const char* key, bool& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (value->is_boolean())
            out = value->get<bool>();
        else
            Bad(key, "must be true or false");
    }
    void Number(const char* key, float& out, float min, float max, const char* what) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        // Anything that is not a number becomes NAN, which fails isfinite and ends in the same
        // error as a value out of range. The check is made on the double, before narrowing to
        // float.
        const double number = value->is_number() ? value->get<double>() : NAN;
        if (std::isfinite(number) && number >= min && number <= max)
            out = static_cast<float>(number);
        else
            Bad(key, what);
    }
    void Count(const char* key, std::uint64_t& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        // The JSON library stores parsed non-negative integers as unsigned, so -1 and 1.0 are both
        // refused.
        if (value->is_number_unsigned())
            out = value->get<std::uint64_t>();
        else
            Bad(key, "must be a non-negative integer");
    }
    /// Replaces `out` by the set under `key` when it reads cleanly; keeps `out` otherwise.
    void Units(const char* key, AdUnitSet& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (!value->is_object()) {
            Bad(key, "must be an object with interstitial, rewards and banner");
            return;
        }
        const SectionReader units(*value, _where + "." + key);
        // Filled on the side so that one bad entry leaves `out` whole. A clean set replaces `out`
        // entirely: an override with only a banner ends with an empty interstitial and no rewards,
        // not those of the defaults.
        AdUnitSet set;
        if (!units.Id("interstitial", set.Interstitial) || !units.Id("banner", set.Banner)) return;
        if (const nlohmann::json* rewards = units.Find("rewards")) {
            if (!rewards->is_array()) {
                units.Bad("rewards", "must be a list of texts");
                return;
            }
            for (const nlohmann::json& entry : *rewards) {
                if (!entry.is_string() && !entry.is_null()) {
                    units.Bad("rewards", "must be a list of texts");
                    return;
                }
                // Null becomes an empty text rather than being dropped, so later entries keep
                // their positions: in ["a", null, "c"], "c" stays at index 2.
                set.Rewards.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
            }
        }
        out = std::move(set);
    }
    /// An identifier: a text, or null for "not configured"; false (logged) for anything else.
    bool Id(const char* key, std::string& out) const {
        // A missing key counts as success and leaves `out` as it was.
        const nlohmann::json* value = Find(key);
        if (!value || value->is_null()) return true;
        if (!value->is_string()) {
            Bad(key, "must be a text");
            return false;
        }
        out = value->get<std::string>();
        return true;
    }
    // The pointer leads into `root`; null means the key is absent, which differs from a key
    // holding JSON null.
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

namespace {

// Lays the keys present in `root` over `ads`.
void Apply(AdSettings& ads, const nlohmann::json& root, const std::string& where) {
    if (!root.is_object()) return;
    const SectionReader reader(root, where);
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
    if (const nlohmann::json* reward = reader.Find("reward")) {
        if (!reward->is_object()) {
            reader.Bad("reward", "must be an object with label and amount");
        } else {
            const SectionReader record(*reward, where + ".reward");
            record.Text("label", ads.RewardLabel);
            // Starts from the present amount, so a missing or refused key writes the same amount
            // back. Whole numbers up to 1e6 are exact in a float.
            float amount = static_cast<float>(ads.RewardAmount);
            record.Number("amount", amount, 0.0f, 1e6f, "must be a whole number from 0");
            ads.RewardAmount = static_cast<std::int32_t>(amount);
        }
    }
}

// The test units of `root`, when it has a readable set; true when it had one.
bool TestUnits(const nlohmann::json& root, const std::string& where, AdUnitSet& units, std::string& mrec) {
    // The key must be known to exist before the const operator[] below, which does not allow a
    // missing one.
    if (!root.is_object() || !root.contains("testAdUnits")) return false;
    const SectionReader reader(root, where);
    AdUnitSet set;
    reader.Units("testAdUnits", set);
    const nlohmann::json& test = root["testAdUnits"];
    if (!test.is_object()) return false;
    std::string testMrec;
    if (!SectionReader(test, where + ".testAdUnits").Id("mrec", testMrec)) return false;
    // Both outputs are assigned only here, so a false return leaves them untouched for the
    // caller's next source.
    units = std::move(set);
    mrec = std::move(testMrec);
    return true;
}

}  // namespace

AdSettings AdSettings::Read(const nlohmann::json& defaults, const nlohmann::json& overrides,
                            const std::string& where) {
    AdSettings ads;
    // Order matters: the later call wins for each key it can read.
    Apply(ads, defaults, DEFAULTS_FILE);
    Apply(ads, overrides, where);

    if (ads.TestMode) {
        AdUnitSet test;
        std::string testMrec;
        // The overrides are asked first, and the defaults only if that fails; the two sets are not
        // merged. If neither has one, the units below become empty, so the regular ad units are
        // not used in test mode.
        if (!TestUnits(overrides, where, test, testMrec) &&
            !TestUnits(defaults, DEFAULTS_FILE, test, testMrec))
            Log::Error("{}: test mode without 'testAdUnits'; no ad is configured", where);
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
    // If the defaults did not load, an empty object stands in and the fields' initial values
    // remain beneath the section.
    return Read(defaults ? *defaults : nlohmann::json::object(), section,
                std::string("settings '") + SECTION + "'");
}

}  // namespace engine
