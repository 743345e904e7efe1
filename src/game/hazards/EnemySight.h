#pragma once
// The enemies' sight: a ray from the enemy along one direction that reports
// the object of the first collider it meets on the given layers (trigger
// volumes count as the project's physics settings say: not seen). Objects on layers outside the mask, such as
// dead characters on "Died", are seen through; boards, locks and the solid world in the mask block the view.
//
//   engine::GameObject* seen = SightRay(GetGameObject(), origin, GetTransform().Right(),
//                                       SIGHT_DISTANCE, Agent::SIGHT_MASK);
//   if (seen && seen->Layer() == LayerNo::PLAYER) ...

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace zorvell {

/// How far every enemy sees, world units.
inline constexpr float SIGHT_DISTANCE = 30.0f;

/// The object first met by a ray from `origin` along `direction` (world space,
/// any length; z is dropped) within `distance` units on the layers of
/// `layerMask`, in the physics world of `self`'s scene; null when nothing is met.
engine::GameObject* SightRay(const engine::GameObject& self, const glm::vec3& origin,
                             const glm::vec3& direction, float distance, std::uint32_t layerMask);

}  // namespace zorvell
