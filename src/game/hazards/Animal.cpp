/*
 * Drives an enemy through a sight loop that runs every frame and a motion update that runs every
 * physics step, with _motion passing between them. Chase() looks for prey and sets or clears the
 * Chase motion; FixedUpdate() turns a change of motion into an animation and moves the object
 * while it chases. Trigger and collision entries share OnContact(), where a matching hazard rule
 * takes precedence over the bite. Awake() has to come first, since both sight and movement use the
 * cached _transform.
 */
#include "game/hazards/Animal.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/core/LayerName.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/hazards/EnemySight.h"
#include "game/hazards/HazardContact.h"

namespace zorvell {

void Animal::Awake() {
    _transform = &GetTransform();
}

void Animal::Start() {
    _rb = GetComponent<engine::RigidBody>();
    if (auto* rb = _rb.Get()) rb->SetMaxDepenetrationVelocity(MAX_DEPENETRATION_VELOCITY);
    AttackPlayerIfExist();
}

void Animal::AttackPlayerIfExist() {
    if (_motion != AnimalMotion::Idle) return;
    chase = StartSequence(Chase());
}

engine::Sequence Animal::Chase() {
    co_await engine::NextFrame{};
    chasingTirrger = true;
    while (chasingTirrger) {
        CheckPlayerExistForward();
        co_await engine::NextFrame{};
    }
}

bool Animal::IsPrey(const engine::GameObject* seen) {
    return seen && (seen->Layer() == LayerNo::PLAYER || seen->Layer() == LayerNo::AGENT);
}

bool Animal::CheckPlayerExistForward() {
    const glm::vec3 origin = _transform->Position() + _enemyRayOffset;
    const glm::vec3 forward = _transform->Forward();
    // The rear ray is cast only when the front one meets no prey, which includes a front ray
    // stopped by a wall.
    if (IsPrey(SightRay(GetGameObject(), origin, forward, SIGHT_DISTANCE, SIGHT_MASK))) {
        _motion = AnimalMotion::Chase;
        return true;
    }
    if (IsPrey(SightRay(GetGameObject(), origin, -forward, SIGHT_DISTANCE, SIGHT_MASK))) {
        // The half turn about y points the forward axis at the prey, so FixedUpdate() runs toward
        // it and the next front ray can find it.
        _transform->Rotate(glm::vec3(0.0f, 180.0f, 0.0f));
        _motion = AnimalMotion::Chase;
        return true;
    }
    // Only a chase lapses when neither ray meets prey; Biting is kept, so an eating animal does
    // not drop back to Idle.
    if (_motion == AnimalMotion::Chase) _motion = AnimalMotion::Idle;
    return false;
}

void Animal::FixedUpdate() {
    auto* animator = _animator.Get();
    // True in the first physics step after a change, because _prevMotion is updated below the
    // three tests. A motion left and entered again between two steps restarts no animation.
    const auto entered = [&](AnimalMotion motion) { return _prevMotion != motion && _motion == motion; };
    if (entered(AnimalMotion::Chase) && animator) animator->Play("Run", 0, 0.0f);
    if (entered(AnimalMotion::Idle) && animator) animator->Play("Idle", 0, 0.0f);
    if (entered(AnimalMotion::Biting) && animator) animator->Play("Eat", 0, 0.0f);
    _prevMotion = _motion;
    if (_motion == AnimalMotion::Chase) {
        const float step = GetEngine().Time().fixedDeltaTime;
        // Scaling by the fixed step keeps the speed independent of the step rate: at speed 5 and a
        // step of 0.02 seconds, the animal advances 0.1 units.
        _transform->SetPosition(_transform->Position() + _transform->Forward() * (step * speed));
    }
}

void Animal::OnTriggerEnter(engine::Collider& other) {
    OnContact(other.GetGameObject());
}

void Animal::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject) OnContact(*collision.OtherObject);
}

void Animal::OnContact(engine::GameObject& other) {
    if (_isDead) return;
    static constexpr std::array RULES{
        HazardRule<Animal>{"OnFireEnter", LayerNo::DEAD_AREA, TagName::FIRE, &Animal::Burn},
        HazardRule<Animal>{"OnBombEnter", LayerNo::DEAD_AREA, TagName::BOMB, &Animal::Burn},
        HazardRule<Animal>{"OnBulletEnter", LayerNo::DEAD_AREA, TagName::BULLET, &Animal::Burn},
        HazardRule<Animal>{"OnNeedleEnter", LayerNo::DEAD_AREA, TagName::NEEDLE, &Animal::Bleed},
        HazardRule<Animal>{"OnSawEnter", LayerNo::DEAD_AREA, TagName::SAW, &Animal::Bleed},
    };
    if (const HazardRule<Animal>* rule = ApplyHazardRules(*this, RULES, other)) {
        if (rule->kills) Die();
        StopSequence(chase);
        return;
    }
    OnPlayerEnter(other);
}

void Animal::Burn(engine::GameObject&) {
    BurnRenderer(_renderer.Get(), _firedColor, _firedEmissionColor, BurnedMaterials::Main);
}

void Animal::Bleed(engine::GameObject&) {
    if (auto* blood = _bloodEff.Get()) blood->Play();
}

void Animal::OnPlayerEnter(engine::GameObject& other) {
    engine::Log::Info("player: " + other.Name());
    engine::Log::Info(std::string("player layer: ").append(LayerNameOf(other.Layer())));
    if (other.CompareTag(TagName::PLAYER) || other.CompareTag(TagName::AGENT)) _motion = AnimalMotion::Biting;
}

void Animal::Die() {
    StartSequence(_Dying());
    _motion = AnimalMotion::Dead;
    if (auto* collider = _mainCollider.Get()) collider->GetGameObject().SetLayer(LayerNo::DIED);
    _isDead = true;
}

engine::Sequence Animal::_Dying() {
    engine::Transform* model = modelTransform.Get();
    if (!model) co_return;
    // The model is looked up again through this reference after each wait, and the sequence ends
    // quietly if it has gone.
    const engine::Ref<engine::Transform> modelRef(model);
    const float t0 = GetEngine().Time().time;
    const glm::vec3 p0 = model->LocalPosition();
    const glm::vec3 e0 = model->LocalEulerAngles();
    co_await engine::NextFrame{};
    while (true) {
        model = modelRef.Get();
        if (!model) co_return;
        const float elapsed = GetEngine().Time().time - t0;
        // A zero or negative length tips the model over in one frame.
        const float k = dyingSpeed > 0.0f ? std::clamp(elapsed / dyingSpeed, 0.0f, 1.0f) : 1.0f;
        // At k = 1 the target is assigned instead of mixed, so the final pose is exact. With
        // dyingSpeed 2, an elapsed 0.5 seconds gives k = 0.25, and a z angle going from 0 to 90
        // stands at 22.5.
        model->SetLocalPosition(k >= 1.0f ? _deadPosition : glm::mix(p0, _deadPosition, k));
        model->SetLocalEulerAngles(k >= 1.0f ? _deadRotation : glm::mix(e0, _deadRotation, k));
        // Tested after the pose is written, so the last pass has already set the final pose.
        if (elapsed > dyingSpeed) break;
        co_await engine::NextFrame{};
    }
}

}  // namespace zorvell
