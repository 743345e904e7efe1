#pragma once
// Agent: a gunman. It watches both ways along its right axis; the first time
// it sees the player it turns to face it and fires one bullet (a copy of the
// inactive bullet at its muzzle, `_bulletPref`) in the next physics step.
// It never fires again. It dies of the same hazards as the player:
//
//   layer     tag       reaction
//   DeadArea  "Fire"    first material burnt, die
//   DeadArea  "Bomb"    first material burnt, die
//   DeadArea  "Bullet"  every material burnt, die (its own last bullet excepted)
//   Animal    "Animal"  blood, die
//   DeadArea  "Needle"  blood, die
//   DeadArea  "Saw"     blood, die
//
// The first row that matches the other collider's object wins; a dead agent
// ignores every contact. Dying plays "Dying", moves the main collider's object
// to the layer "Died" and stops the watching.
//
// The template: an animator with "Fire", "Dying" and an idle default state, a
// renderer, the main collider on the layer "Agent" tagged "Agent", the blood
// effect, and the inactive bullet at the muzzle (whose `_shooter` lists the
// agent's parts). An agent stands facing the camera (yaw 180) or away from
// it, so that its right axis runs along x: at yaw 90 or 270 both sight rays
// point along z and meet nothing.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/LayerMaskNo.h"
#include "game/hazards/Bullet.h"

namespace zorvell {

class Agent final : public engine::Component, public engine::CollisionHandler {
    ENGINE_COMPONENT(Agent)
public:
    enum class AgentMotion { Idle = 0, Fire = 1, Dead = 2 };

    /// Layers the sight rays stop at: the solid world, boards, locks and the player.
    static constexpr std::uint32_t SIGHT_MASK =
        LayerMaskNo::DEFAULT | LayerMaskNo::BOARD | LayerMaskNo::LOCK | LayerMaskNo::PLAYER;

    Agent() = default;

    /// Starts watching (a sight test every frame, the first one at once) unless
    /// the agent has already seen the player or died.
    void AttackPlayerIfExist();

    AgentMotion Motion() const { return _motion; }
    bool IsDead() const { return _isDead; }
    /// The last bullet this agent fired; null before the first shot.
    Bullet* BulletInstance() const { return _bulletInstance.Get(); }
    /// True while the watching loop runs.
    bool IsWatching() const { return chase.IsRunning(); }

    /// The hazard dispatch.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_animator", _animator);
        v.Field("_enemyRayOffset", _enemyRayOffset);
        v.Field("_firedColor", _firedColor);
        v.Field("_firedEmissionColor", _firedEmissionColor);
        v.Field("_renderer", _renderer);
        v.Field("_mainCollider", _mainCollider);
        v.Field("_bulletPref", _bulletPref);
        v.Field("_bloodEff", _bloodEff);
    }

protected:
    /// Caches the transform, so that the public calls work before the first frame too.
    void Awake() override;
    void Start() override;
    /// The firing step: fires once when the motion has just become Fire.
    void FixedUpdate() override;

private:
    engine::Sequence Chase();
    /// One sight test along both directions of the right axis; true when it saw the player.
    bool CheckPlayerExistForward();
    void Fire();

    /// The hazard dispatch over the agent's rule table; true when a rule applied.
    bool OnHazard(engine::GameObject& other);
    /// Effects of the rule table: the first material burnt, every material burnt, blood.
    void Burn(engine::GameObject& other);
    void BurnEvery(engine::GameObject& other);
    void Bleed(engine::GameObject& other);
    /// True when `other` is this agent's last bullet or its lethal trigger.
    bool IsOwnBullet(const engine::GameObject& other) const;

    void Die();

    engine::Ref<engine::Animator> _animator;
    /// From the agent's position to the origin of its sight rays, world units.
    glm::vec3 _enemyRayOffset{0.0f, 0.2f, 0.0f};
    glm::vec4 _firedColor{0.15f, 0.1f, 0.08f, 1.0f};
    glm::vec4 _firedEmissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::Collider> _mainCollider;
    engine::Ref<Bullet> _bulletPref;
    engine::Ref<engine::ParticleSystem> _bloodEff;
    engine::Transform* _transform = nullptr;
    engine::SequenceHandle chase;
    bool _isDead = false;
    AgentMotion _prevMotion = AgentMotion::Idle;
    AgentMotion _motion = AgentMotion::Idle;
    engine::Ref<Bullet> _bulletInstance;
    bool chasingTirrger = false;
};

}  // namespace zorvell
