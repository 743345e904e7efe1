#pragma once
// Bomb: goes off when a character touches it. A contact or trigger entry on
// any of its colliders with an object tagged "Player", "Agent" or "Animal"
// hides the body (`_bomb`), disables the lethal zone (`_DeadAreaCollider`,
// DeadArea layer, tag "Bomb"), makes the rigid body kinematic (it stops
// falling) and plays the explosion (`_particle`). Any other contact does
// nothing.
//
// The bomb kills nobody itself: the victim dies of its own contact with the
// lethal zone in the same physics step, so the template puts the zone where
// characters meet it first. Later contacts may set it off again; a disabled
// zone hurts no one.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"

namespace zorvell {

class Bomb final : public engine::Component, public engine::CollisionHandler {
    ENGINE_COMPONENT(Bomb)
public:
    Bomb() = default;

    /// True when an object with this tag sets the bomb off.
    static bool SetsOff(const engine::GameObject& other);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_particle", _particle);
        v.Field("_bomb", _bomb);
        v.Field("_DeadAreaCollider", _DeadAreaCollider);
    }

protected:
    void Awake() override;

private:
    void Explode();

    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::GameObject> _bomb;
    engine::Ref<engine::Collider> _DeadAreaCollider;
    engine::Ref<engine::RigidBody> _rb;
};

}  // namespace zorvell
