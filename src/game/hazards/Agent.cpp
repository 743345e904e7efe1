/*
 * Runs an enemy that looks for the player on both sides, shoots on sight and can be killed by
 * hazards. The Chase sequence looks once a frame and only sets _motion; FixedUpdate turns the
 * change to Fire into a shot. Trigger and collision contacts both go through the rule table in
 * OnHazard, where a match ends the chase.
 */
#include "game/hazards/Agent.h"

#include <array>

#include "engine/core/Engine.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/hazards/EnemySight.h"
#include "game/hazards/HazardContact.h"

namespace zorvell {

// Cached here because the chase begun in Start reads _transform.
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
    // A sighting does not end this loop; OnHazard stops the sequence from outside.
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
    // The right side is tested first and wins if the player could be seen on both.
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
    // Fires on the change, not the state: while _motion stays Fire, later steps do nothing. An
    // agent killed before the next physics step does not shoot, because _motion is Dead by then.
    if (_prevMotion != AgentMotion::Fire && _motion == AgentMotion::Fire) Fire();
    _prevMotion = _motion;
}

void Agent::Fire() {
    if (auto* animator = _animator.Get()) animator->Play("Fire", 0, 0.0f);
    Bullet* pref = _bulletPref.Get();
    if (!pref) return;
    const engine::GameObject& original = pref->GetGameObject();
    engine::GameObject& shot = GetEngine().Instantiate(original, original.GetTransform().Parent());
    // Stored before the shot is activated, so IsOwnBullet can recognise it from its first contact.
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
    // Each row ties a layer and tag to an effect. The bullet row also leaves out the agent's own
    // shot, which would otherwise count as a hazard to the one who fired it.
    static constexpr std::array RULES{
        HazardRule<Agent>{"OnFireEnter", LayerNo::DEAD_AREA, TagName::FIRE, &Agent::Burn},
        HazardRule<Agent>{"OnBombEnter", LayerNo::DEAD_AREA, TagName::BOMB, &Agent::Burn},
        HazardRule<Agent>{.name = "OnBulletEnter",
                          .layer = LayerNo::DEAD_AREA,
                          .tag = TagName::BULLET,
                          .effect = &Agent::BurnEvery,
                          .leavesOut = &Agent::IsOwnBullet},
        HazardRule<Agent>{"OnAnimalEnter", LayerNo::ANIMAL, TagName::ANIMAL, &Agent::Bleed},
        HazardRule<Agent>{"OnNeedleEnter", LayerNo::DEAD_AREA, TagName::NEEDLE, &Agent::Bleed},
        HazardRule<Agent>{"OnSawEnter", LayerNo::DEAD_AREA, TagName::SAW, &Agent::Bleed},
    };
    const HazardRule<Agent>* rule = ApplyHazardRules(*this, RULES, other);
    if (!rule) return false;
    if (rule->kills) Die();
    // Left running, the chase could turn _motion from Dead back to Fire at the next sighting, and
    // FixedUpdate would shoot again.
    StopSequence(chase);
    return true;
}

void Agent::Burn(engine::GameObject&) {
    BurnRenderer(_renderer.Get(), _firedColor, _firedEmissionColor, BurnedMaterials::Main);
}

void Agent::BurnEvery(engine::GameObject&) {
    BurnRenderer(_renderer.Get(), _firedColor, _firedEmissionColor, BurnedMaterials::Every);
}

void Agent::Bleed(engine::GameObject&) {
    if (auto* blood = _bloodEff.Get()) blood->Play();
}

bool Agent::IsOwnBullet(const engine::GameObject& other) const {
    const Bullet* bullet = _bulletInstance.Get();
    if (!bullet) return false;
    if (&bullet->GetGameObject() == &other) return true;
    // The bullet's deadly collider may sit on a different object from the Bullet itself, so both
    // are compared.
    const engine::Collider* deadArea = bullet->DeadArea();
    return deadArea && &deadArea->GetGameObject() == &other;
}

void Agent::Die() {
    if (auto* animator = _animator.Get()) animator->Play("Dying", 0, 0.0f);
    // Leaving Idle also keeps AttackPlayerIfExist from starting another chase, and _isDead makes
    // OnHazard ignore further contacts.
    _motion = AgentMotion::Dead;
    if (auto* collider = _mainCollider.Get()) collider->GetGameObject().SetLayer(LayerNo::DIED);
    _isDead = true;
}

}  // namespace zorvell
