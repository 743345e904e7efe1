#include "engine/physics/Physics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggers triggers) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return std::nullopt;
    std::optional<RaycastHit> closest;
    for (Scene* scene : engine->LoadedScenes()) {
        PhysicsWorld* world = scene->FindExtension<PhysicsWorld>();
        if (!world) continue;
        auto hit = world->Raycast(origin, direction, maxDistance, layerMask, triggers);
        if (hit && (!closest || hit->Distance < closest->Distance)) closest = hit;
    }
    return closest;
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

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<HingeJoint>();
}

}  // namespace engine
