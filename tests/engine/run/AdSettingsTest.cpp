// The `ads` settings over their shipped defaults: test mode alone is enough,
// and a bad value is named and leaves its default.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log/LogCapture.h"
#include "engine/run/AdSettings.h"

namespace engine {
namespace {

// Each unit id is different, and the test ids begin with t, so a comparison shows which set a
// value came from. The numbers also differ from those that test mode gives, so a default left in
// place would be noticed.
const nlohmann::json DEFAULTS = nlohmann::json::parse(R"({
    "sdkKey": "key", "networkName": "Net",
    "androidAdUnits": {"interstitial": "i", "rewards": ["r0", "r1"], "banner": "b"},
    "mrecAdUnit": "m",
    "testAdUnits": {"interstitial": "ti", "rewards": ["tr"], "banner": "tb", "mrec": "tm"},
    "initSeconds": 1.0, "loadSeconds": 1.5, "fillRate": 0.9, "countdownSeconds": 5, "seed": 3})");

TEST(AdSettings, TestModeAloneGivesTheTestUnitsAndInstantTimings) {
    const AdSettings ads = AdSettings::Read(DEFAULTS, nlohmann::json::parse(R"({"testMode": true})"));
    EXPECT_TRUE(ads.TestMode);
    // The whole set is swapped: two reward units become the one test unit, and the list is not
    // merged with the defaults.
    EXPECT_EQ(ads.AndroidUnits, (AdUnitSet{"ti", {"tr"}, "tb"}));
    EXPECT_EQ(ads.MrecUnit, "tm");
    EXPECT_EQ(ads.SdkKey, "key");
    EXPECT_EQ(ads.InitSeconds, 0.0f);
    EXPECT_EQ(ads.LoadSeconds, 0.0f);
    EXPECT_EQ(ads.FillRate, 1.0f);
    // The countdown drops from 5 to 0.5 and not to zero, unlike the init and load times.
    EXPECT_EQ(ads.CountdownSeconds, 0.5f);
}

TEST(AdSettings, OverridesReplaceDefaultsKeyByKey) {
    const AdSettings ads = AdSettings::Read(
        DEFAULTS,
        nlohmann::json::parse(R"({"fillRate": 0.25, "androidAdUnits": {"rewards": ["x", null, ""]}})"));
    // Only the named number changes: fillRate goes from 0.9 to 0.25, while loadSeconds below keeps
    // its default.
    EXPECT_EQ(ads.FillRate, 0.25f);
    EXPECT_EQ(ads.LoadSeconds, 1.5f);
    // The section names only rewards, so interstitial and banner become empty and do not fall back
    // to "i" and "b". Both null and "" give an empty string that keeps its place, so the list
    // still has three entries.
    EXPECT_EQ(ads.AndroidUnits, (AdUnitSet{"", {"x", "", ""}, ""}))
        << "a section replaces the whole unit set";
    EXPECT_EQ(ads.Seed, 3u);
}

TEST(AdSettings, ABadValueIsNamedAndKeepsItsDefault) {
    struct Case {
        const char* overrides;
        const char* key;
    };
    // The rows cover numbers out of range, wrong types and null. In the last row the fault is
    // inside a section, and the key expected in the message is the inner one, 'rewards'.
    for (const Case& c :
         {Case{R"({"fillRate": 1.5})", "'fillRate'"}, Case{R"({"fillRate": "all"})", "'fillRate'"},
          Case{R"({"loadSeconds": -1})", "'loadSeconds'"},
          Case{R"({"countdownSeconds": null})", "'countdownSeconds'"}, Case{R"({"seed": -4})", "'seed'"},
          Case{R"({"testMode": "yes"})", "'testMode'"}, Case{R"({"sdkKey": 12})", "'sdkKey'"},
          Case{R"({"androidAdUnits": ["i"]})", "'androidAdUnits'"},
          Case{R"({"androidAdUnits": {"rewards": "r"}})", "'rewards'"}}) {
        SCOPED_TRACE(c.overrides);
        // The capture has to exist before Read logs, and a new one for each row lets the count
        // start again from zero.
        LogCapture capture;
        const AdSettings ads =
            AdSettings::Read(DEFAULTS, nlohmann::json::parse(c.overrides), "settings.json");
        // This check is fatal because back() below needs at least one captured line.
        ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
        const std::string line = capture.Lines().back().Text;
        EXPECT_NE(line.find("settings.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.key), std::string::npos) << line;
        // The default SDK key would show up as "key" in double quotes. Setting names appear in
        // single quotes, so naming 'sdkKey' does not trip this search.
        EXPECT_EQ(line.find("key\""), std::string::npos) << "values are not echoed";
        // The same fields are checked for every row, so one bad value must leave its own default
        // and the other settings alone.
        EXPECT_EQ(ads.FillRate, 0.9f);
        EXPECT_EQ(ads.LoadSeconds, 1.5f);
        EXPECT_EQ(ads.CountdownSeconds, 5.0f);
        EXPECT_EQ(ads.SdkKey, "key");
        EXPECT_FALSE(ads.TestMode);
        EXPECT_EQ(ads.AndroidUnits.Interstitial, "i");
    }
}

}  // namespace
}  // namespace engine
