#pragma once
// The run's settings: one JSON object read from the `--settings` file (or
// the shipped defaults), with a section per outside service and the seed:
//
//   {"seed": 7, "ads": {"fillRate": 0.9, ...}, "remoteConfig": {"url": "..."}}
//
// Keys and identifiers of the services (SDK keys, ad units, URLs) live here,
// never as literals in code. The app registers the record in the engine's
// Services; stand-ins and the game read it through `Settings::Current()`.
//
//   const nlohmann::json& ads = engine::Settings::Current().Section("ads");
//   float fill = ads.value("fillRate", 1.0f);

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    /// Key of the random generator's seed (a non-negative integer).
    static constexpr const char* SEED = "seed";

    /// Empty settings: every section is an empty object.
    Settings();
    /// `root` must be an object (asserted); use Load or Parse for outside data.
    explicit Settings(nlohmann::json root);

    /// Parses JSON text (at most 1 MiB) that must be an object; nothing (and `error`) otherwise.
    /// Never throws, whatever the text.
    static std::optional<Settings> Parse(std::string_view text, std::string& error);
    /// Reads and parses a file; an unreadable or oversized file or bad JSON gives nothing and `error`.
    static std::optional<Settings> Load(const std::filesystem::path& file, std::string& error);

    /// Lays `over` on top of these settings key by key: objects merge
    /// recursively, any other value replaces the one here.
    void Overlay(const Settings& over);

    /// The settings of the running engine, or empty settings when none are registered.
    static const Settings& Current();

    const nlohmann::json& Root() const { return _root; }
    /// The object under `name`; an empty object when absent or not an object (the latter logged).
    const nlohmann::json& Section(std::string_view name) const;
    /// The seed, when the settings give a usable one (a bad value is logged and ignored).
    std::optional<std::uint64_t> Seed() const;

private:
    nlohmann::json _root;
};

}  // namespace engine
