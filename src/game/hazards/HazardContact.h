#pragma once
// Small helpers shared by the enemies' hazard dispatch (Agent, Animal): how a
// contact is matched against a hazard, the layer names written to the log and
// the burnt look of a material.
//
//   if (IsOnLayerWithTag(other, LayerNo::DEAD_AREA, TagName::FIRE)) { ... }
//   engine::Log::Info(std::string("player layer: ").append(LayerNameOf(other.Layer())));

#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/LayerName.h"

namespace zorvell {

/// True when `other` is on layer `layer` (a LayerNo number) and tagged `tag`.
bool IsOnLayerWithTag(const engine::GameObject& other, int layer, std::string_view tag);


/// The burnt look: `color` as the main colour and `emission` as "_EmissionColor" (RGBA 0–1).
void BurnMaterial(engine::Material& material, const glm::vec4& color, const glm::vec4& emission);

}  // namespace zorvell
