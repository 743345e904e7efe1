/*
 * Holds the settings as one JSON object and hands out parts of it. Outside text goes through
 * Parse, which Load calls after reading the file; both signal failure with no value and a message
 * in `error`. Lookups tolerate missing or mistyped entries: Section gives a shared empty object
 * and Seed gives nothing, so callers apply their own defaults.
 */
#include "engine/run/Settings.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/run/TextFile.h"

namespace engine {

namespace {

// Section returns a reference, so its fallback has to outlive the call, as a static does.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json EMPTY = nlohmann::json::object();
    return EMPTY;
}

void OverlayObject(nlohmann::json& base, const nlohmann::json& over) {
    for (const auto& [key, value] : over.items()) {
        auto it = base.find(key);
        // Only two objects merge: {"ads": {"a": 1, "b": 2}} overlaid with {"ads": {"b": 3}} keeps
        // a and sets b to 3. An array or null replaces the old value whole.
        if (it != base.end() && it->is_object() && value.is_object())
            OverlayObject(*it, value);
        else
            base[key] = value;
    }
}

}  // namespace

void Settings::Overlay(const Settings& over) {
    OverlayObject(_root, over._root);
}

Settings::Settings() : _root(nlohmann::json::object()) {}

Settings::Settings(nlohmann::json root) : _root(std::move(root)) {
    assert(_root.is_object());
}

std::optional<Settings> Settings::Parse(std::string_view text, std::string& error) {
    // Repeats the cap that Load applies, because Parse also takes text that did not come from a
    // file.
    if (text.size() > MAX_INPUT_FILE_BYTES) {
        error = "larger than " + DescribeBytes(MAX_INPUT_FILE_BYTES);
        return std::nullopt;
    }
    nlohmann::json root;
    try {
        // Without exceptions the parser discards bad input, numbers beyond a
        // double included; the catch is for anything the library still throws.
        root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    } catch (const nlohmann::json::exception&) {
        root = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    // Valid JSON such as [1] or 7 stops here, which keeps the constructor's assertion true.
    if (!root.is_object()) {
        error = "must be a JSON object";
        return std::nullopt;
    }
    return Settings(std::move(root));
}

std::optional<Settings> Settings::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    switch (ReadTextFile(file, MAX_INPUT_FILE_BYTES, text)) {
        case TextFileStatus::Ok:
            break;
        case TextFileStatus::TooLarge:
            error = "settings '" + file.string() + "': larger than " + DescribeBytes(MAX_INPUT_FILE_BYTES);
            return std::nullopt;
        case TextFileStatus::Unreadable:
            error = "cannot read settings '" + file.string() + "'";
            return std::nullopt;
    }
    auto settings = Parse(text, error);
    // Parse knows no file name, so the path is put in front of its message here.
    if (!settings) error = "settings '" + file.string() + "': " + error;
    return settings;
}

const Settings& Settings::Current() {
    static const Settings EMPTY;
    Engine* engine = Engine::TryCurrent();
    const Settings* settings = engine ? engine->GetServices().Get<Settings>() : nullptr;
    return settings ? *settings : EMPTY;
}

const nlohmann::json& Settings::Section(std::string_view name) const {
    auto it = _root.find(name);
    if (it == _root.end()) return EmptyObject();
    if (!it->is_object()) {
        Log::Error("settings: '{}' must be an object; using defaults", name);
        return EmptyObject();
    }
    // This refers into _root, so a later Overlay can change what the caller sees.
    return *it;
}

std::optional<std::uint64_t> Settings::Seed() const {
    auto it = _root.find(SEED);
    if (it == _root.end()) return std::nullopt;
    // The parser stores 7 as unsigned; -7, 7.5 and "7" get other types and are refused.
    if (!it->is_number_unsigned()) {
        Log::Error("settings: 'seed' must be a non-negative integer; ignored");
        return std::nullopt;
    }
    return it->get<std::uint64_t>();
}

}  // namespace engine
