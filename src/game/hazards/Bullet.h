#pragma once
// Bullet: flies straight along its facing direction at `speed` units per
// second (a kinematic body moved by code every physics step, so gravity and
// contacts never bend its path) until another collider enters its trigger
// volume. Objects in `_shooter` (the shooter's own parts) are passed through;
// any other collider stops it for good: the body (`_bullet`) is hidden, the
// lethal trigger (`_DeadAreaCollider`, layer "DeadArea", tag "Bullet") is
// disabled and the burst (`_particle`) plays. The object stays in the scene.
//
// A shooter keeps an inactive bullet at its muzzle as its template and fires
// by copying it under the same parent and activating the copy:
//   engine::GameObject& shot = engine.Instantiate(pref.GetGameObject(), pref.GetTransform().Parent());
//   shot.SetActive(true);
// The bullet kills nobody itself: each character checks its own contact
// with the lethal trigger. That trigger joins the physics world at the
// bullet's first frame, so that the bullet also stops at a collider it was
// fired into.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"

namespace zorvell {

class Bullet final : public engine::Component, public engine::CollisionHandler {
    ENGINE_COMPONENT(Bullet)
public:
    Bullet() = default;

    /// Flight speed, units per second.
    float speed = 1.0f;

    /// The lethal trigger volume, or null when the template sets none.
    engine::Collider* DeadArea() const { return _DeadAreaCollider.Get(); }
    /// True once the bullet has stopped; it never flies again.
    bool IsDead() const { return isDead; }
    /// True when `object` is one of the shooter's parts that the bullet passes through.
    bool IsShooterPart(const engine::GameObject& object) const;

    /// The stop test.
    void OnTriggerEnter(engine::Collider& other) override;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_particle", _particle);
        v.Field("_bullet", _bullet);
        v.Field("_DeadAreaCollider", _DeadAreaCollider);
        v.Field("_shooter", _shooter);
        v.Field("speed", speed);
    }

protected:
    void Awake() override;
    /// Puts the lethal trigger into the world (see Awake).
    void Start() override;
    void FixedUpdate() override;

private:
    void Stop();

    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::GameObject> _bullet;
    engine::Ref<engine::Collider> _DeadAreaCollider;
    std::vector<engine::Ref<engine::GameObject>> _shooter;
    engine::Transform* _transform = nullptr;
    engine::Ref<engine::RigidBody> _rb;
    bool isDead = false;
    bool _armsAtStart = false;
};

}  // namespace zorvell
