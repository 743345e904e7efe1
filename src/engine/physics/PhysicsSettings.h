#pragma once
// Project-wide physics settings: which layers collide with which, and whether
// ray casts hit trigger volumes. Read once at start-up from the project's
// physics settings asset, assets/settings/physics.json:
//
//   {
//     "queriesHitTriggers": false,
//     "layerCollisionMatrix": [
//       "11111111111111111111111111111111",   row 0: layer 0 against layers 0..31
//       ...                                   32 rows, '1' collides, '0' does not
//     ]
//   }
//
// Row i, character j says whether layer i collides with layer j (the leftmost
// character is layer 0). Two layers collide only when both of their entries
// say so. A missing or broken file, row or key is logged and the default
// (everything collides, ray casts skip triggers) is used in its place.

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

struct PhysicsSettings {
    /// Number of layers (0–31).
    static constexpr int LAYER_COUNT = 32;
    /// The settings asset, relative to the asset root.
    static constexpr const char* FILE_PATH = "settings/physics.json";

    /// Bit j of entry i: layer i collides with layer j.
    std::array<std::uint32_t, LAYER_COUNT> CollisionMasks;
    /// Whether ray casts hit trigger volumes unless a caller says otherwise.
    bool QueriesHitTriggers = false;

    PhysicsSettings() { CollisionMasks.fill(0xFFFFFFFFu); }

    /// True when objects on layers `a` and `b` make contacts (both entries agree).
    bool Collides(int a, int b) const {
        return ((CollisionMasks[a] >> b) & 1u) != 0 && ((CollisionMasks[b] >> a) & 1u) != 0;
    }
    /// Sets both entries of the pair.
    void SetCollides(int a, int b, bool collide);

    /// Reads the settings file; logs each problem (naming the file and key)
    /// and keeps the default for what it cannot read.
    static PhysicsSettings LoadFile(const std::filesystem::path& path);
    /// Reads settings from parsed JSON; `source` names the file in log lines.
    static PhysicsSettings FromJson(const nlohmann::json& json, const std::string& source);
};

}  // namespace engine
