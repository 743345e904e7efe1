#pragma once
// A running engine with a physics system, and small builders for the scenes
// the physics tests step through.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/EngineStack.h"
#include "common/VectorMatchers.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {

/// Records the contact events its object receives.
class ContactRecorder : public Component, public CollisionHandler {
    ENGINE_COMPONENT(ContactRecorder)
public:
    struct Entry {
        Collider* other = nullptr;
        std::uint64_t step = 0;
    };
    std::vector<Collision> collisions;
    std::vector<Entry> triggers;
    std::function<void(Collider&)> onTrigger;

    void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
    void OnTriggerEnter(Collider& other) override {
        triggers.push_back({&other, GetEngine().Time().stepCount});
        if (onTrigger) onTrigger(other);
    }
    int TriggersFrom(const Collider& other) const {
        int count = 0;
        for (const Entry& e : triggers) count += e.other == &other;
        return count;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    explicit PhysicsTest(PhysicsSettings settings = {})
        : stack({.Physics = true, .PhysicsRules = std::move(settings)}) {}

    EngineStack stack;
    Engine& engine = stack.GetEngine();
    PhysicsSystem& physics = stack.Physics();

    /// Runs `steps` frames of one physics step each.
    void Steps(int steps) {
        for (int i = 0; i < steps; ++i) engine.Frame(Engine::FIXED_STEP);
    }
    PhysicsWorld& World() { return engine.ActiveScene().Extension<PhysicsWorld>(); }

    /// A box object at `position` with world size `size` (via its collider).
    GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        GameObject& object = engine.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }
    /// A box with a dynamic (or kinematic) rigid body.
    RigidBody& BodyBox(const std::string& name, glm::vec3 position, glm::vec3 size, bool kinematic = false) {
        GameObject& object = Box(name, position, size);
        auto& body = object.AddComponent<RigidBody>();
        body.SetKinematic(kinematic);
        return body;
    }
    static Collider& ColliderOf(GameObject& object) { return *object.GetComponent<Collider>(); }
};

}  // namespace engine::test
