#pragma once
// The "settings" object of a scene file, kept as raw JSON for the modules
// that read it by key (physics, rendering, the game):
//
//   if (const auto* gravity = scene.Extension<SceneSettings>().Find("gravity")) ...
//
// Set before the scene's first creation call, so Awake can read it. A scene
// built by code has empty settings.

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class Scene;

class SceneSettings {
public:
    explicit SceneSettings(Scene&) {}

    /// The value under `key`, or null when the scene sets none.
    const nlohmann::json* Find(std::string_view key) const;
    /// The whole settings object (empty when the scene has none).
    const nlohmann::json& All() const { return _settings; }
    /// Replaces the settings (the scene loader calls this); `settings` is an object.
    void Set(nlohmann::json settings) { _settings = std::move(settings); }

private:
    nlohmann::json _settings = nlohmann::json::object();
};

}  // namespace engine
