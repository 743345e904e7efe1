/*
 * Joins two flows that share the _isDead flag. Trigger entries and collisions go through one
 * hazard table, which may burn, bleed, launch or kill; a collision that matched no row may turn
 * the walker towards a door. Goal starts the other flow: a sequence waits until the player crosses
 * the door's centre, then Arrive stops it, opens the door and sets two timers. Death cancels
 * neither the sequence nor the timers, so each of them tests the flag when it runs.
 */
#include "game/characters/Player.h"

#include <array>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reactive/AddTo.h"
#include "game/characters/Door.h"
#include "game/characters/Walker.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/hazards/HazardContact.h"
#include "game/hazards/Spring.h"

namespace zorvell {

engine::Observable<engine::Unit> Player::OnDead() const {
    return _isDead.Where([](bool dead) { return dead; }).AsUnitObservable();
}

void Player::Start() {
    if (auto* collider = _collider.Get()) collider->GetGameObject().SetTag(std::string(TagName::PLAYER));
    _selfWalker = GetComponent<Walker>();
    _rb = GetComponent<engine::RigidBody>();
    // Landings pass through the player's own subject, so others can subscribe to OnLanded before
    // Start has found the walker.
    if (auto* walker = _selfWalker.Get()) walker->OnLanding().Subscribe(_landingSbj).AddTo(GetGameObject());
}

void Player::OnTriggerEnter(engine::Collider& other) {
    OnHazard(other.GetGameObject());
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
    if (_isDead.Value() || !collision.OtherObject) return;
    // The table comes first, so a contact that launched or killed the player never also turns it.
    if (OnHazard(*collision.OtherObject)) return;
    TurnToDoor();
}

bool Player::OnHazard(engine::GameObject& other) {
    if (_isDead.Value()) return false;
    static constexpr std::array RULES{
        HazardRule<Player>{"OnFireEnter", LayerNo::DEAD_AREA, TagName::FIRE, &Player::Burn},
        HazardRule<Player>{"OnBombEnter", LayerNo::DEAD_AREA, TagName::BOMB, &Player::Burn},
        HazardRule<Player>{"OnBulletEnter", LayerNo::DEAD_AREA, TagName::BULLET, &Player::Burn},
        // The animal check logs the layer of whatever reaches it.
        HazardRule<Player>{.name = "OnAnimalEnter",
                           .layer = LayerNo::ANIMAL,
                           .tag = TagName::ANIMAL,
                           .effect = &Player::Bleed,
                           .logsLayer = true},
        HazardRule<Player>{"OnNeedleEnter", LayerNo::DEAD_AREA, TagName::NEEDLE, &Player::Bleed},
        HazardRule<Player>{.name = "OnSpringEnter",
                           .layer = LayerNo::GIMMIC,
                           .tag = TagName::SPRING,
                           .effect = &Player::Launch,
                           .kills = false,
                           .leavesOut = &Player::HasNoSpring},
        HazardRule<Player>{"OnSawEnter", LayerNo::DEAD_AREA, TagName::SAW, &Player::Bleed},
    };
    // A row's effect runs inside this call, before the death below, so burning or bleeding has
    // begun by the time the death event goes out.
    const HazardRule<Player>* rule = ApplyHazardRules(*this, RULES, other);
    if (rule && rule->kills) {
        // Stored before Die raises the death event, so that a subscriber can already read
        // KilledBy().
        _killedBy = rule->tag;
        Die();
    }
    return rule != nullptr;
}

void Player::Burn(engine::GameObject&) {
    BurnRenderer(_renderer.Get(), _firedColor, _firedEmissionColor, BurnedMaterials::Main);
}

void Player::Bleed(engine::GameObject&) {
    if (auto* blood = _blood.Get()) blood->Play();
}

void Player::Launch(engine::GameObject& other) {
    Spring* spring = other.GetComponent<Spring>();  // there: the row leaves out objects without one
    // The spring's velocity replaces the current one instead of adding to it, so a fast fall does
    // not weaken the launch.
    if (auto* rb = _rb.Get()) rb->SetVelocity(spring->PowerVec());
    spring->Hop();
}

bool Player::HasNoSpring(const engine::GameObject& other) const {
    return other.GetComponent<Spring>() == nullptr;
}

// Stop plays "Idle", so "Dying" has to come after it or the idle pose would win on a shared
// animator. IsTurnable blocks only turns caused by the walker's own contacts; TurnToTarget does
// not test it, and a dead player is kept from door turns by the check in OnCollisionEnter.
void Player::Die() {
    if (auto* walker = _selfWalker.Get()) {
        walker->Stop();
        walker->IsTurnable = false;
    }
    if (auto* animator = _animator.Get()) animator->Play("Dying", 0, 0.0f);
    _isDead.SetValue(true);
    if (auto* collider = _collider.Get()) collider->GetGameObject().SetLayer(LayerNo::DIED);
}

void Player::TurnToDoor() {
    auto* walker = _selfWalker.Get();
    if (!walker) return;
    const glm::vec3 facing = GetTransform().Forward();
    // The ray starts behind the player and runs further back. At x = 5 facing +x it starts at 4.7
    // and ends at −3.3, so it looks for doors 0.3 to 8.3 units behind.
    const glm::vec3 origin =
        GetTransform().Position() - facing * DOOR_RAY_BACK + glm::vec3(0.0f, DOOR_RAY_LIFT, 0.0f);
    const std::optional<engine::RaycastHit> hit = engine::Physics::RaycastIn(
        GetGameObject(), origin, -facing, DOOR_RAY_LENGTH, engine::Physics::DEFAULT_RAYCAST_LAYERS);
    if (!hit || !hit->HitCollider) return;
    engine::GameObject& hitObject = hit->HitCollider->GetGameObject();
    // Only the hit returned is judged: if it is not tagged as a door, the player keeps its
    // direction.
    if (!hitObject.CompareTag(TagName::DOOR)) return;
    walker->TurnToTarget(hitObject.GetTransform().Position());
}

void Player::Goal(Door& door) {
    // A body that falls into the door's trigger after dying stays where it fell.
    if (_isDead.Value()) return;
    auto* walker = _selfWalker.Get();
    if (walker) walker->Walk();
    // Clears leftover speed, such as that of a spring launch, so the walker alone carries the
    // player to the centre.
    if (auto* rb = _rb.Get()) rb->SetVelocity(glm::vec3(0.0f));
    const glm::vec3 center = door.GetTransform().Position();
    if (walker) walker->TurnToTarget(center);
    // The door is held by a Ref because the walk lasts many frames; if it is gone by then, Arrive
    // gets null and skips the opening.
    StartSequence(TriggerOnDoorCenter(center, engine::Ref<Door>(door)));
}

engine::Sequence Player::TriggerOnDoorCenter(glm::vec3 center, engine::Ref<Door> door) {
    const float x0 = GetTransform().Position().x;
    co_await engine::NextFrame{};
    while (true) {
        // A player killed on the way never arrives (a corpse neither stands up nor waves).
        if (_isDead.Value()) co_return;
        const float x = GetTransform().Position().x;
        // Tests for crossing the centre, not for being near it, so a long frame cannot step past
        // unnoticed. With the centre at 5, a start at 2 ends at x = 5.1 by the first half, and a
        // start at 8 ends at 4.9 by the second. A start exactly on the centre ends at the first
        // test.
        if ((x0 <= center.x && center.x <= x) || (x <= center.x && center.x <= x0)) break;
        co_await engine::NextFrame{};
    }
    const glm::vec3 position = GetTransform().Position();
    // Removes the overshoot of the last step; height and depth stay as they are.
    GetTransform().SetPosition(glm::vec3(center.x, position.y, position.z));
    if (auto* rb = _rb.Get()) rb->SetVelocity(glm::vec3(0.0f));
    Arrive(door.Get());
}

void Player::Arrive(Door* door) {
    _reachDoorSbj.OnNext();
    if (auto* walker = _selfWalker.Get()) {
        walker->Stop();
        // Without this, a contact at the door could turn the player away from the front-facing
        // pose set next.
        walker->IsTurnable = false;
    }
    GetTransform().SetEulerAngles(frontEuler);
    if (door) door->Open();
    // Both delays count from the arrival, so the wave begins 1.5 s before the goal is reported.
    Invoke("DelayWave", WAVE_DELAY, [this] { DelayWave(); });
    Invoke("_OnGoal", GOAL_DELAY, [this] { _OnGoal(); });
}

void Player::DelayWave() {
    if (_isDead.Value()) return;  // killed while at the door: stays dead
    if (auto* animator = _animator.Get()) animator->Play("Waving", 0, 0.0f);
}

void Player::_OnGoal() {
    if (_isDead.Value()) return;  // its death was reported first; no goal after it
    _goalSbj.OnNext();
}

}  // namespace zorvell
