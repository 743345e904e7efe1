#pragma once
// Player: the character a level is about. It walks by itself (its Walker),
// dies on touching a hazard, is launched by springs, turns towards a door that
// lies behind it, and plays the goal sequence at the door: walk to the door's
// centre, stop, face front, open the door, wave, and report the goal 2 s after
// arriving.
//
//   player.OnDead().Subscribe(...);        // one event when it dies
//   player.OnReachDoor().Subscribe(...);   // arrival at the door's centre
//   player.OnGoal().Subscribe(...);        // 2.0 s after the arrival
//   goal.SetTarget(player.Collider());     // the door waits for this collider
//   player.Goal(door);                     // starts the goal sequence
//
// Hazard dispatch (trigger entries and contacts), first match wins, by the
// other object's layer and tag: DeadArea "Fire"/"Bomb"/"Bullet" burn and kill;
// Animal "Animal" bleeds and kills; DeadArea "Needle" bleeds and kills; Gimmic
// "Spring" with a Spring launches; DeadArea "Saw" bleeds and kills. A contact
// no hazard took casts the door-turn ray backwards. A dead player ignores
// every contact. Death moves the main collider's object to the layer "Died".
//
// Hazards still kill during the goal sequence. A player that dies on the way
// to the door's centre never arrives, and one that dies at the door neither
// waves nor reports the goal afterwards (its death came first).

#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/physics/RigidBody.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace zorvell {

class Door;
class Walker;

class Player final : public engine::Component, public engine::CollisionHandler {
    ENGINE_COMPONENT(Player)
public:
    /// Offsets of the door-turn ray origin: backwards along the facing and up, units.
    static constexpr float DOOR_RAY_BACK = 0.3f;
    static constexpr float DOOR_RAY_LIFT = 0.1f;
    /// Reach of the door-turn ray, units.
    static constexpr float DOOR_RAY_LENGTH = 8.0f;
    /// From the arrival at the door's centre to "Waving", seconds.
    static constexpr float WAVE_DELAY = 0.5f;
    /// From the arrival at the door's centre to OnGoal, seconds.
    static constexpr float GOAL_DELAY = 2.0f;

    Player() = default;

    /// World rotation taken on arriving at the door, Euler degrees.
    glm::vec3 frontEuler{0.0f, 180.0f, 0.0f};

    /// The main collider (the goal's target).
    engine::Collider* Collider() const { return _collider.Get(); }
    /// One event 2.0 s after the player has reached the door's centre.
    engine::Observable<engine::Unit> OnGoal() const { return _goalSbj.AsObservable(); }
    /// One event at the moment the player reaches the door's centre.
    engine::Observable<engine::Unit> OnReachDoor() const { return _reachDoorSbj.AsObservable(); }
    /// One event when the player dies (IsDead turning true).
    engine::Observable<engine::Unit> OnDead() const;
    /// Every landing of the walker, passed on.
    engine::Observable<engine::Unit> OnLanded() const { return _landingSbj.AsObservable(); }
    /// The tag of what killed the player ("Saw", "Needle", "Fire", "Bomb", "Bullet", "Animal"); empty while
    /// alive.
    std::string_view KilledBy() const { return _killedBy; }
    /// True once the player has died; never goes back.
    engine::ReadOnlyReactiveValue<bool> IsDead() const { return _isDead.AsReadOnly(); }

    /// Starts the goal sequence towards `door` (walk to its centre, arrive, open it, wave, report).
    void Goal(Door& door);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_animator", _animator);
        v.Field("_firedColor", _firedColor);
        v.Field("_firedEmissionColor", _firedEmissionColor);
        v.Field("_renderer", _renderer);
        v.Field("_blood", _blood);
        v.Field("_collider", _collider);
        v.Field("frontEuler", frontEuler);
    }

protected:
    void Start() override;

private:
    /// The hazard dispatch over the player's rule table; true when a rule applied.
    bool OnHazard(engine::GameObject& other);
    /// Effects of the rule table.
    void Burn(engine::GameObject& other);
    void Bleed(engine::GameObject& other);
    /// Launched by `other`'s Spring.
    void Launch(engine::GameObject& other);
    bool HasNoSpring(const engine::GameObject& other) const;
    void Die();
    void TurnToDoor();

    engine::Sequence TriggerOnDoorCenter(glm::vec3 center, engine::Ref<Door> door);
    void Arrive(Door* door);
    void DelayWave();
    void _OnGoal();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Walker> _selfWalker;
    glm::vec4 _firedColor{0.15f, 0.1f, 0.08f, 1.0f};
    glm::vec4 _firedEmissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::ParticleSystem> _blood;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::RigidBody> _rb;
    engine::Subject<engine::Unit> _goalSbj;
    engine::Subject<engine::Unit> _reachDoorSbj;
    engine::ReactiveValue<bool> _isDead{false};
    /// A tag of the rule table (static storage).
    std::string_view _killedBy;
    engine::Subject<engine::Unit> _landingSbj;
};

}  // namespace zorvell
