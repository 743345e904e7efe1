/*
 * Reads the layer collision matrix and the trigger flag from JSON, and edits single layer pairs.
 * LoadFile opens and parses the file, then hands the document to FromJson, which checks each part
 * on its own. Both start from a default-constructed object whose mask bits are all set, so a
 * rejected part keeps its default and the caller still gets usable settings.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"

namespace engine {

// Both layers must be 0 to 31, since they index the array and serve as shift counts.
// SetCollides(2, 5, false) clears bit 5 of entry 2 and bit 2 of entry 5; the other bits stay as
// they were.
void PhysicsSettings::SetCollides(int a, int b, bool collide) {
    if (collide) {
        CollisionMasks[a] |= 1u << b;
        CollisionMasks[b] |= 1u << a;
    } else {
        CollisionMasks[a] &= ~(1u << b);
        CollisionMasks[b] &= ~(1u << a);
    }
}

PhysicsSettings PhysicsSettings::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("physics settings '{}' could not be opened; every layer collides", path.string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off, so a syntax error comes back as a discarded
    // value.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        Log::Error("physics settings '{}' is not valid JSON; every layer collides", path.string());
        return {};
    }
    return FromJson(json, path.string());
}

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& json, const std::string& source) {
    PhysicsSettings settings;
    if (!json.is_object()) {
        Log::Error("physics settings '{}': the file must hold one JSON object", source);
        return settings;
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "queriesHitTriggers" && key != "layerCollisionMatrix")
            Log::Warning("physics settings '{}': unknown key '{}' ignored", source, key);
    }

    if (auto it = json.find("queriesHitTriggers"); it != json.end()) {
        if (it->is_boolean())
            settings.QueriesHitTriggers = it->get<bool>();
        else
            Log::Error("physics settings '{}': 'queriesHitTriggers' must be true or false", source);
    }

    auto matrix = json.find("layerCollisionMatrix");
    if (matrix == json.end()) return settings;
    if (!matrix->is_array() || matrix->size() != LAYER_COUNT) {
        Log::Error("physics settings '{}': 'layerCollisionMatrix' must be an array of {} rows", source,
                   LAYER_COUNT);
        return settings;
    }
    for (int row = 0; row < LAYER_COUNT; ++row) {
        const nlohmann::json& entry = (*matrix)[static_cast<std::size_t>(row)];
        const std::string* text = entry.is_string() ? entry.get_ptr<const std::string*>() : nullptr;
        bool valid = text && text->size() == LAYER_COUNT;
        if (valid)
            for (char c : *text) valid = valid && (c == '0' || c == '1');
        if (!valid) {
            Log::Error(
                "physics settings '{}': 'layerCollisionMatrix' row {} must be {} characters of 0 and 1; "
                "layer {} collides with everything",
                source, row, LAYER_COUNT, row);
            // The remaining rows are still read, and a later '0' for this layer in another row
            // still keeps that pair apart.
            continue;
        }
        std::uint32_t mask = 0;
        // The leftmost character goes to the lowest bit: a row starting "0110" with zeros after it
        // gives mask 6, layers 1 and 2.
        for (int column = 0; column < LAYER_COUNT; ++column)
            if ((*text)[static_cast<std::size_t>(column)] == '1') mask |= 1u << column;
        settings.CollisionMasks[static_cast<std::size_t>(row)] = mask;
    }
    // Visits each pair once and leaves the masks as read. If row 3 has '1' at 7 but row 7 has '0'
    // at 3, Collides(3, 7) is false because it needs both bits.
    for (int a = 0; a < LAYER_COUNT; ++a)
        for (int b = a + 1; b < LAYER_COUNT; ++b) {
            const bool ab = (settings.CollisionMasks[a] >> b) & 1u;
            const bool ba = (settings.CollisionMasks[b] >> a) & 1u;
            if (ab != ba)
                Log::Warning(
                    "physics settings '{}': layers {} and {} disagree in 'layerCollisionMatrix'; they do "
                    "not collide",
                    source, a, b);
        }
    return settings;
}

}  // namespace engine
