#pragma once
// Animal: an enemy that runs at the characters it sees and bites them. Every
// frame (the first time one frame after it starts) it looks ahead and behind
// along its facing; when it sees a player or an agent it turns round if
// needed and runs straight at it (`speed` units per second, the position
// moved once per physics step); touching a character tagged "Player" or
// "Agent" makes it stop and eat. The bite kills through the victim's own
// check for an "Animal" on the layer "Animal".
//
// It dies of the lethal hazards (other animals and springs do nothing):
//
//   layer     tag       reaction
//   DeadArea  "Fire"    first material burnt, die
//   DeadArea  "Bomb"    first material burnt, die
//   DeadArea  "Bullet"  first material burnt, die
//   DeadArea  "Needle"  blood (when the template has it), die
//   DeadArea  "Saw"     blood (when the template has it), die
//
// Every other contact logs "player: <name>" and "player layer: <layer name>"
// and bites when the tag is "Player" or "Agent". Dying stops the watching,
// moves the main collider's object to the layer "Died" and tips the model
// over: `modelTransform` goes from its local pose to `_deadPosition` and
// `_deadRotation` (local Euler degrees) over `dyingSpeed` seconds of game
// time. The animator is not told.
//
// The template: the animator with "Run", "Idle" and "Eat", the renderer and
// colours, `modelTransform`, the main collider on the layer "Animal" tagged
// "Animal", the rigid body and, optionally, the blood effect.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/LayerMaskNo.h"

namespace zorvell {

class Animal final : public engine::Component, public engine::CollisionHandler {
    ENGINE_COMPONENT(Animal)
public:
    enum class AnimalMotion { Idle = 0, Chase = 1, Biting = 2, Dead = 3 };

    /// Layers the sight rays stop at: the solid world, boards, locks, the player and agents.
    static constexpr std::uint32_t SIGHT_MASK = LayerMaskNo::DEFAULT | LayerMaskNo::BOARD |
                                                LayerMaskNo::LOCK | LayerMaskNo::PLAYER | LayerMaskNo::AGENT;
    /// Speed at which the physics engine may push the animal out of an overlap, units per second.
    static constexpr float MAX_DEPENETRATION_VELOCITY = 0.1f;

    Animal() = default;

    /// Running speed, units per second.
    float speed = 0.0f;
    /// Seconds the dying sequence takes.
    float dyingSpeed = 1.0f;
    /// The visible model (a child) that tips over on death.
    engine::Ref<engine::Transform> modelTransform;

    /// Starts watching (a sight test every frame, the first one frame later) while the motion is Idle.
    void AttackPlayerIfExist();

    AnimalMotion Motion() const { return _motion; }
    bool IsDead() const { return _isDead; }
    /// True while the watching loop runs.
    bool IsWatching() const { return chase.IsRunning(); }

    /// The contact dispatch.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("_animator", _animator);
        v.Field("_enemyRayOffset", _enemyRayOffset);
        v.Field("_firedColor", _firedColor);
        v.Field("_firedEmissionColor", _firedEmissionColor);
        v.Field("_renderer", _renderer);
        v.Field("_deadPosition", _deadPosition);
        v.Field("_deadRotation", _deadRotation);
        v.Field("dyingSpeed", dyingSpeed);
        v.Field("modelTransform", modelTransform);
        v.Field("_mainCollider", _mainCollider);
        v.Field("_bloodEff", _bloodEff);
    }

protected:
    /// Caches the transform, so that the public calls work before the first frame too.
    void Awake() override;
    void Start() override;
    /// The motion step: plays the animation of a motion just entered and runs while chasing.
    void FixedUpdate() override;

private:
    engine::Sequence Chase();
    /// One sight test ahead, then behind; true when it saw a player or an agent.
    bool CheckPlayerExistForward();
    static bool IsPrey(const engine::GameObject* seen);

    /// The contact dispatch: the animal's rule table, then the bite check.
    void OnContact(engine::GameObject& other);
    /// Effects of the rule table.
    void Burn(engine::GameObject& other);
    void Bleed(engine::GameObject& other);
    void OnPlayerEnter(engine::GameObject& other);

    void Die();
    engine::Sequence _Dying();

    engine::Ref<engine::Animator> _animator;
    /// From the animal's position to the origin of its sight rays, world units.
    glm::vec3 _enemyRayOffset{0.0f, 0.2f, 0.0f};
    glm::vec4 _firedColor{0.15f, 0.1f, 0.08f, 1.0f};
    glm::vec4 _firedEmissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Renderer> _renderer;
    /// Local pose of `modelTransform` at the end of the dying sequence (units, Euler degrees).
    glm::vec3 _deadPosition{0.0f, 0.0f, 0.0f};
    glm::vec3 _deadRotation{0.0f, 0.0f, 90.0f};
    engine::Ref<engine::Collider> _mainCollider;
    engine::Ref<engine::ParticleSystem> _bloodEff;
    engine::Transform* _transform = nullptr;
    engine::SequenceHandle chase;
    bool _isDead = false;
    AnimalMotion _prevMotion = AnimalMotion::Idle;
    AnimalMotion _motion = AnimalMotion::Idle;
    engine::Ref<engine::RigidBody> _rb;
    bool chasingTirrger = true;
};

}  // namespace zorvell
