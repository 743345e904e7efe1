#include "game/characters/Player.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reactive/AddTo.h"
#include "engine/render/Material.h"
#include "game/characters/Door.h"
#include "game/characters/Walker.h"
#include "game/core/LayerName.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/hazards/Spring.h"

namespace zorvell {

namespace {

bool Is(const engine::GameObject& other, int layer, std::string_view tag) {
    return other.Layer() == layer && other.CompareTag(tag);
}

}  // namespace

engine::Observable<engine::Unit> Player::OnDead() const {
    return _isDead.Where([](bool dead) { return dead; }).AsUnitObservable();
}

void Player::Start() {
    if (auto* collider = _collider.Get()) collider->GetGameObject().SetTag(std::string(TagName::PLAYER));
    _selfWalker = GetComponent<Walker>();
    _rb = GetComponent<engine::RigidBody>();
    if (auto* walker = _selfWalker.Get()) walker->OnLanding().Subscribe(_landingSbj).AddTo(GetGameObject());
}

void Player::OnTriggerEnter(engine::Collider& other) {
    OnHazard(other.GetGameObject());
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
    if (_isDead.Value() || !collision.OtherObject) return;
    if (OnHazard(*collision.OtherObject)) return;
    TurnToDoor();
}

bool Player::OnHazard(engine::GameObject& other) {
    if (_isDead.Value()) return false;
    return OnFireEnter(other) || OnBombEnter(other) || OnBulletEnter(other) || OnAnimalEnter(other) ||
           OnNeedleEnter(other) || OnSpringEnter(other) || OnSawEnter(other);
}

bool Player::OnFireEnter(engine::GameObject& other) {
    if (!Is(other, LayerNo::DEAD_AREA, TagName::FIRE)) return false;
    Burn();
    Die();
    return true;
}

bool Player::OnBombEnter(engine::GameObject& other) {
    if (!Is(other, LayerNo::DEAD_AREA, TagName::BOMB)) return false;
    Burn();
    Die();
    return true;
}

bool Player::OnBulletEnter(engine::GameObject& other) {
    if (!Is(other, LayerNo::DEAD_AREA, TagName::BULLET)) return false;
    Burn();
    Die();
    return true;
}

bool Player::OnAnimalEnter(engine::GameObject& other) {
    engine::Log::Info(std::string("layer: ").append(LayerNameOf(other.Layer())));
    if (!Is(other, LayerNo::ANIMAL, TagName::ANIMAL)) return false;
    Bleed();
    Die();
    return true;
}

bool Player::OnNeedleEnter(engine::GameObject& other) {
    if (!Is(other, LayerNo::DEAD_AREA, TagName::NEEDLE)) return false;
    Bleed();
    Die();
    return true;
}

bool Player::OnSpringEnter(engine::GameObject& other) {
    if (!Is(other, LayerNo::GIMMIC, TagName::SPRING)) return false;
    Spring* spring = other.GetComponent<Spring>();
    if (!spring) return false;
    Launch(*spring);
    return true;
}

bool Player::OnSawEnter(engine::GameObject& other) {
    if (!Is(other, LayerNo::DEAD_AREA, TagName::SAW)) return false;
    Bleed();
    Die();
    return true;
}

void Player::Burn() {
    auto* renderer = _renderer.Get();
    if (!renderer) return;
    engine::Material& body = renderer->GetMaterial();
    body.SetColor(_firedColor);
    body.SetColor(engine::Material::EMISSION_COLOR, _firedEmissionColor);
}

void Player::Bleed() {
    if (auto* blood = _blood.Get()) blood->Play();
}

void Player::Launch(Spring& spring) {
    if (auto* rb = _rb.Get()) rb->SetVelocity(spring.PowerVec());
    spring.Hop();
}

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
    const glm::vec3 origin =
        GetTransform().Position() - facing * DOOR_RAY_BACK + glm::vec3(0.0f, DOOR_RAY_LIFT, 0.0f);
    const std::optional<engine::RaycastHit> hit = engine::Physics::RaycastIn(
        GetGameObject(), origin, -facing, DOOR_RAY_LENGTH, engine::Physics::DEFAULT_RAYCAST_LAYERS);
    if (!hit || !hit->HitCollider) return;
    engine::GameObject& hitObject = hit->HitCollider->GetGameObject();
    if (!hitObject.CompareTag(TagName::DOOR)) return;
    walker->TurnToTarget(hitObject.GetTransform().Position());
}

void Player::Goal(Door& door) {
    // A body that falls into the door's trigger after dying stays where it fell.
    if (_isDead.Value()) return;
    auto* walker = _selfWalker.Get();
    if (walker) walker->Walk();
    if (auto* rb = _rb.Get()) rb->SetVelocity(glm::vec3(0.0f));
    const glm::vec3 center = door.GetTransform().Position();
    if (walker) walker->TurnToTarget(center);
    StartSequence(TriggerOnDoorCenter(center, engine::Ref<Door>(door)));
}

engine::Sequence Player::TriggerOnDoorCenter(glm::vec3 center, engine::Ref<Door> door) {
    const float x0 = GetTransform().Position().x;
    co_await engine::NextFrame{};
    while (true) {
        // A player killed on the way never arrives (a corpse neither stands up nor waves).
        if (_isDead.Value()) co_return;
        const float x = GetTransform().Position().x;
        if ((x0 <= center.x && center.x <= x) || (x <= center.x && center.x <= x0)) break;
        co_await engine::NextFrame{};
    }
    const glm::vec3 position = GetTransform().Position();
    GetTransform().SetPosition(glm::vec3(center.x, position.y, position.z));
    if (auto* rb = _rb.Get()) rb->SetVelocity(glm::vec3(0.0f));
    Arrive(door.Get());
}

void Player::Arrive(Door* door) {
    _reachDoorSbj.OnNext();
    if (auto* walker = _selfWalker.Get()) {
        walker->Stop();
        walker->IsTurnable = false;
    }
    GetTransform().SetEulerAngles(frontEuler);
    if (door) door->Open();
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
