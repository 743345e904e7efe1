/*
 * Holds the plain helpers behind the hazard tables. ApplyHazardRules uses the layer-and-tag test
 * to pick a row and the layer log for rows that ask for it, while the burn functions recolour
 * materials in place.
 */
#include "game/hazards/HazardContact.h"

#include <string>

#include "engine/log/Log.h"
#include "game/core/LayerName.h"

namespace zorvell {

bool IsOnLayerWithTag(const engine::GameObject& other, int layer, std::string_view tag) {
    return other.Layer() == layer && other.CompareTag(tag);
}

void LogLayerOf(const engine::GameObject& other) {
    engine::Log::Info(std::string("layer: ").append(LayerNameOf(other.Layer())));
}

void BurnMaterial(engine::Material& material, const glm::vec4& color, const glm::vec4& emission) {
    material.SetColor(color);
    material.SetColor(engine::Material::EMISSION_COLOR, emission);
}

void BurnRenderer(engine::Renderer* renderer, const glm::vec4& color, const glm::vec4& emission,
                  BurnedMaterials which) {
    if (!renderer) return;
    if (which == BurnedMaterials::Main) {
        BurnMaterial(renderer->GetMaterial(), color, emission);
        return;
    }
    // Reached for any value other than Main. Null entries in the list are skipped, so one empty
    // slot does not stop the rest from burning.
    for (engine::Material* material : renderer->GetMaterials())
        if (material) BurnMaterial(*material, color, emission);
}

}  // namespace zorvell
