#include "game/hazards/HazardContact.h"

#include "game/core/LayerName.h"
#include "game/core/LayerNo.h"

namespace zorvell {

bool IsOnLayerWithTag(const engine::GameObject& other, int layer, std::string_view tag) {
    return other.Layer() == layer && other.CompareTag(tag);
}

void BurnMaterial(engine::Material& material, const glm::vec4& color, const glm::vec4& emission) {
    material.SetColor(color);
    material.SetColor(engine::Material::EMISSION_COLOR, emission);
}

}  // namespace zorvell
