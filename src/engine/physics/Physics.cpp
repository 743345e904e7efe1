/*
 * Forwards static physics calls to the per-scene worlds, so callers need not know PhysicsWorld.
 * Raycast and DebugOutlines go through the loaded scenes of the current engine and combine the
 * results, whereas the other calls use the world of one object's scene. Where no engine or world
 * exists, queries return an empty result and the remaining calls do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           QueryTriggers triggers) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return std::nullopt;
    std::optional<RaycastHit> closest;
    for (Scene* scene : engine->LoadedScenes()) {
        PhysicsWorld* world = scene->FindExtension<PhysicsWorld>();
        if (!world) continue;
        auto hit = world->Raycast(origin, direction, maxDistance, layerMask, triggers);
        // Hits of 4 and then 2.5 units leave 2.5 as the closest. The comparison is strict, so on a
        // tie the scene listed first wins.
        if (hit && (!closest || hit->Distance < closest->Distance)) closest = hit;
    }
    return closest;
}

// Physics.h can't take the value from PhysicsWorld.h without pulling in Box2D, so the limit is
// declared twice; the build stops if the two differ.
static_assert(Physics::MAX_RAY_DISTANCE == PhysicsWorld::MAX_RAY_DISTANCE);

std::optional<RaycastHit> Physics::RaycastIn(const GameObject& object, const glm::vec3& origin,
                                             const glm::vec3& direction, float maxDistance,
                                             std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Of(object);
    if (!world) return std::nullopt;
    return world->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

void Physics::IgnoreUntilApart(Collider& a, Collider& b) {
    // The world is found through a alone; b plays no part in choosing it.
    if (PhysicsWorld* world = PhysicsWorld::Of(a.GetGameObject())) world->IgnoreUntilApart(a, b);
}

void Physics::InheritIgnoredPairs(const Collider& from, Collider& to) {
    // Here the receiving collider picks the world, not the one the pairs are copied from.
    if (PhysicsWorld* world = PhysicsWorld::Of(to.GetGameObject())) world->InheritIgnoredPairs(from, to);
}

std::vector<ColliderOutline> Physics::DebugOutlines() {
    std::vector<ColliderOutline> all;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return all;
    for (Scene* scene : engine->LoadedScenes())
        if (PhysicsWorld* world = scene->FindExtension<PhysicsWorld>())
            for (ColliderOutline& outline : world->Outlines()) all.push_back(std::move(outline));
    return all;
}

// Call this once per registry during set-up; a new physics component type needs its own line here.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<HingeJoint>();
}

}  // namespace engine
