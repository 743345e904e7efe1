/*
 * Casts a single ray in the scene of the given object and turns the hit into the object owning the
 * collider.
 */
#include "game/hazards/EnemySight.h"

#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace zorvell {

engine::GameObject* SightRay(const engine::GameObject& self, const glm::vec3& origin,
                             const glm::vec3& direction, float distance, std::uint32_t layerMask) {
    const std::optional<engine::RaycastHit> hit =
        engine::Physics::RaycastIn(self, origin, direction, distance, layerMask);
    // A miss and a hit without a collider both give null.
    if (!hit || !hit->HitCollider) return nullptr;
    return &hit->HitCollider->GetGameObject();
}

}  // namespace zorvell
