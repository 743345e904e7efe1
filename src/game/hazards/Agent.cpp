#include "game/hazards/Agent.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/hazards/EnemySight.h"
#include "game/hazards/HazardContact.h"

namespace zorvell {

void Agent::Awake() {
    _transform = &GetTransform();
}

void Agent::Start() {
    AttackPlayerIfExist();
}

void Agent::AttackPlayerIfExist() {
    if (_motion != AgentMotion::Idle) return;
    chase = StartSequence(Chase());
}

engine::Sequence Agent::Chase() {
    chasingTirrger = true;
    while (chasingTirrger) {
        CheckPlayerExistForward();
        co_await engine::NextFrame{};
    }
}

bool Agent::CheckPlayerExistForward() {
    const glm::vec3 position = _transform->Position();
    const glm::vec3 origin = position + _enemyRayOffset;
    const glm::vec3 right = _transform->Right();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (const float side : {1.0f, -1.0f}) {
        const engine::GameObject* seen =
            SightRay(GetGameObject(), origin, right * side, SIGHT_DISTANCE, SIGHT_MASK);
        if (seen && seen->Layer() == LayerNo::PLAYER) {
            _transform->LookAt(position + right * side, up);
            _motion = AgentMotion::Fire;
            return true;
        }
    }
    return false;
}

void Agent::FixedUpdate() {
    if (_prevMotion != AgentMotion::Fire && _motion == AgentMotion::Fire) Fire();
    _prevMotion = _motion;
}

void Agent::Fire() {
    if (auto* animator = _animator.Get()) animator->Play("Fire", 0, 0.0f);
    Bullet* pref = _bulletPref.Get();
    if (!pref) return;
    const engine::GameObject& original = pref->GetGameObject();
    engine::GameObject& shot = GetEngine().Instantiate(original, original.GetTransform().Parent());
    _bulletInstance = shot.GetComponent<Bullet>();
    shot.SetActive(true);
}

void Agent::OnTriggerEnter(engine::Collider& other) {
    OnHazard(other.GetGameObject());
}

void Agent::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject) OnHazard(*collision.OtherObject);
}

bool Agent::OnHazard(engine::GameObject& other) {
    if (_isDead) return false;
    const bool died = OnFireEnter(other) || OnBombEnter(other) || OnBulletEnter(other) ||
                      OnAnimalEnter(other) || OnNeedleEnter(other) || OnSawEnter(other);
    if (died) StopSequence(chase);
    return died;
}

bool Agent::OnFireEnter(engine::GameObject& other) {
    if (!IsOnLayerWithTag(other, LayerNo::DEAD_AREA, TagName::FIRE)) return false;
    BurnFirstMaterial();
    Die();
    return true;
}

bool Agent::OnBombEnter(engine::GameObject& other) {
    if (!IsOnLayerWithTag(other, LayerNo::DEAD_AREA, TagName::BOMB)) return false;
    BurnFirstMaterial();
    Die();
    return true;
}

bool Agent::OnBulletEnter(engine::GameObject& other) {
    if (IsOwnBullet(other)) return false;
    if (!IsOnLayerWithTag(other, LayerNo::DEAD_AREA, TagName::BULLET)) return false;
    BurnEveryMaterial();
    Die();
    return true;
}

bool Agent::OnAnimalEnter(engine::GameObject& other) {
    if (!IsOnLayerWithTag(other, LayerNo::ANIMAL, TagName::ANIMAL)) return false;
    Bleed();
    Die();
    return true;
}

bool Agent::OnNeedleEnter(engine::GameObject& other) {
    if (!IsOnLayerWithTag(other, LayerNo::DEAD_AREA, TagName::NEEDLE)) return false;
    Bleed();
    Die();
    return true;
}

bool Agent::OnSawEnter(engine::GameObject& other) {
    if (!IsOnLayerWithTag(other, LayerNo::DEAD_AREA, TagName::SAW)) return false;
    Bleed();
    Die();
    return true;
}

bool Agent::IsOwnBullet(const engine::GameObject& other) const {
    const Bullet* bullet = _bulletInstance.Get();
    if (!bullet) return false;
    if (&bullet->GetGameObject() == &other) return true;
    const engine::Collider* deadArea = bullet->DeadArea();
    return deadArea && &deadArea->GetGameObject() == &other;
}

void Agent::BurnFirstMaterial() {
    if (auto* renderer = _renderer.Get())
        BurnMaterial(renderer->GetMaterial(), _firedColor, _firedEmissionColor);
}

void Agent::BurnEveryMaterial() {
    auto* renderer = _renderer.Get();
    if (!renderer) return;
    for (engine::Material* material : renderer->GetMaterials())
        if (material) BurnMaterial(*material, _firedColor, _firedEmissionColor);
}

void Agent::Bleed() {
    if (auto* blood = _bloodEff.Get()) blood->Play();
}

void Agent::Die() {
    if (auto* animator = _animator.Get()) animator->Play("Dying", 0, 0.0f);
    _motion = AgentMotion::Dead;
    if (auto* collider = _mainCollider.Get()) collider->GetGameObject().SetLayer(LayerNo::DIED);
    _isDead = true;
}

}  // namespace zorvell
