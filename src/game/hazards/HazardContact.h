#pragma once
// The hazard rules of the characters and enemies (Player, Agent, Animal).
// Each keeps one table of rows, tried in order against the object on the
// other side of a contact or trigger entry: the first row whose layer and tag
// match (and whose exception does not hold) wins; its effect runs and the
// rest are not tried. Whether the row kills is the owner's to act on.
//
//   static constexpr std::array RULES{
//       HazardRule<Agent>{"OnFireEnter", LayerNo::DEAD_AREA, TagName::FIRE, &Agent::Burn},
//       ...
//   };
//   if (const HazardRule<Agent>* rule = ApplyHazardRules(*this, RULES, other); rule && rule->kills) Die();
//
// The burnt look, shared by every hazard that burns:
//
//   BurnRenderer(_renderer.Get(), _firedColor, _firedEmissionColor, BurnedMaterials::Main);

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace zorvell {

/// True when `other` is on layer `layer` (a LayerNo number) and tagged `tag`.
bool IsOnLayerWithTag(const engine::GameObject& other, int layer, std::string_view tag);

/// Logs "layer: " and the name of `other`'s layer (information).
void LogLayerOf(const engine::GameObject& other);

/// One rule of an owner's hazard table.
template <class Owner>
struct HazardRule {
    /// The rule's name ("OnFireEnter", "OnBombEnter", ...).
    std::string_view name;
    /// The other object's layer (a LayerNo number) and tag that the rule takes.
    int layer = 0;
    std::string_view tag;
    /// What the owner does to itself (burn, bleed, launch), given the other object.
    void (Owner::*effect)(engine::GameObject& other) = nullptr;
    /// The row kills the owner.
    bool kills = true;
    /// Objects the row leaves out although layer and tag match (a "Spring"
    /// without its Spring, an agent's own bullet); null: none.
    bool (Owner::*leavesOut)(const engine::GameObject& other) const = nullptr;
    /// The row logs the other object's layer (LogLayerOf) each time it is tried.
    bool logsLayer = false;
};

/// Tries the rows of `rules` in order on `other`; the row that applied, or null.
template <class Owner, std::size_t N>
const HazardRule<Owner>* ApplyHazardRules(Owner& owner, const std::array<HazardRule<Owner>, N>& rules,
                                          engine::GameObject& other) {
    for (const HazardRule<Owner>& rule : rules) {
        if (rule.logsLayer) LogLayerOf(other);
        if (!IsOnLayerWithTag(other, rule.layer, rule.tag)) continue;
        if (rule.leavesOut && (owner.*rule.leavesOut)(other)) continue;
        (owner.*rule.effect)(other);
        return &rule;
    }
    return nullptr;
}

/// The burnt look: `color` as the main colour and `emission` as "_EmissionColor" (RGBA 0–1).
void BurnMaterial(engine::Material& material, const glm::vec4& color, const glm::vec4& emission);

/// Which of a renderer's materials burn.
enum class BurnedMaterials {
    Main,   ///< the first (the body's own instance)
    Every,  ///< each of them
};

/// Burns the renderer's materials (BurnMaterial); nothing when `renderer` is absent.
void BurnRenderer(engine::Renderer* renderer, const glm::vec4& color, const glm::vec4& emission,
                  BurnedMaterials which);

}  // namespace zorvell
