#pragma once
// Result of a ray cast (see PhysicsWorld::Raycast and Physics::Raycast).

#include <glm/glm.hpp>

namespace engine {

class Collider;
class RigidBody;

/// Whether a ray cast hits trigger volumes.
enum class QueryTriggers {
    UseSettings,  ///< the project's "queriesHitTriggers" setting
    Ignore,
    Collide,
};

struct RaycastHit {
    Collider* HitCollider = nullptr;
    /// The collider's rigid body, or null for a static collider.
    RigidBody* HitBody = nullptr;
    /// World point on the ray (its z follows the 3D ray).
    glm::vec3 Point{0.0f};
    /// Surface normal in the x-y plane, unit length.
    glm::vec3 Normal{0.0f};
    /// Distance along the ray from its origin, world units.
    float Distance = 0.0f;
};

}  // namespace engine
