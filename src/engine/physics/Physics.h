#pragma once
// Physics on Box2D: rigid bodies, box/sphere/capsule colliders, trigger
// volumes, hinges, contact events, ray casts and the layer collision matrix.
// Everything moves in the x-y plane; z is for drawing only.
//
// Set-up (once, by the app or a test):
//   RegisterPhysicsComponents(ComponentRegistry::Global());
//   PhysicsSystem physics(engine, PhysicsSettings::LoadFile(root / PhysicsSettings::FILE_PATH));
//
// Components (each lists its authored fields in VisitFields):
//   RigidBody        dynamic or kinematic body; velocity, mass, gravity scale …
//   BoxCollider, SphereCollider, CapsuleCollider   shapes; IsTrigger for trigger volumes
//   HingeJoint       hinge to a connected body or to the world; SetAnchor re-anchors
// Contacts reach components that derive from CollisionHandler (CollisionHandler.h).
//
// Queries:
//   if (auto hit = Physics::Raycast(origin, forward, 30.0f, mask))
//       if (hit->HitCollider->GetGameObject().Layer() == PLAYER) ...
//   auto hit = Physics::RaycastIn(gameObject, origin, forward, 30.0f, mask);  // its scene only
//
// Each scene has its own world (PhysicsWorld.h, which also gives the order
// of a physics step). This header keeps Box2D out: game code includes it,
// not PhysicsWorld.h.

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderOutline.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

class ComponentRegistry;
class GameObject;

class Physics {
public:
    /// Longest ray cast, world units (Box2D needs a finite segment).
    static constexpr float MAX_RAY_DISTANCE = 10000.0f;
    /// Every layer.
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    /// The layer that default ray casts leave out.
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    /// Every layer but IGNORE_RAYCAST_LAYER.
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);

    /// Closest hit over the worlds of the loaded scenes (PhysicsWorld::Raycast
    /// gives the rules); nothing when no engine runs.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = MAX_RAY_DISTANCE,
                                             std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                             QueryTriggers triggers = QueryTriggers::UseSettings);
    /// Closest hit in the world of `object`'s scene alone (PhysicsWorld::Raycast
    /// gives the rules); nothing for an object of no scene (a template).
    static std::optional<RaycastHit> RaycastIn(const GameObject& object, const glm::vec3& origin,
                                               const glm::vec3& direction, float maxDistance,
                                               std::uint32_t layerMask,
                                               QueryTriggers triggers = QueryTriggers::UseSettings);
    /// PhysicsWorld::IgnoreUntilApart in the world of `a`'s scene: `a` and `b`
    /// do not collide until their shapes are apart (the two pieces of a cut).
    static void IgnoreUntilApart(Collider& a, Collider& b);
    /// PhysicsWorld::InheritIgnoredPairs in the world of `to`'s scene.
    static void InheritIgnoredPairs(const Collider& from, Collider& to);
    /// Outlines of every collider of the loaded scenes, for debug drawing.
    static std::vector<ColliderOutline> DebugOutlines();
};

/// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider and HingeJoint.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
