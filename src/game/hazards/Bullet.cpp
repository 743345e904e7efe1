#include "game/hazards/Bullet.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace zorvell {

void Bullet::Awake() {
    _transform = &GetTransform();
    _rb = GetComponent<engine::RigidBody>();
    if (auto* rb = _rb.Get()) rb->SetKinematic(true);
    // Contact events reach only components that have had their first frame,
    // so a bullet fired in a physics step would lose the entries of that step
    // and fly through whatever it was fired into (a board at the muzzle). Its
    // lethal trigger therefore joins the world at the bullet's first frame.
    if (auto* deadArea = _DeadAreaCollider.Get(); deadArea && deadArea->Enabled()) {
        deadArea->SetEnabled(false);
        _armsAtStart = true;
    }
}

void Bullet::Start() {
    if (!_armsAtStart) return;
    _armsAtStart = false;
    if (auto* deadArea = _DeadAreaCollider.Get()) deadArea->SetEnabled(true);
}

void Bullet::FixedUpdate() {
    if (isDead) return;
    const float step = GetEngine().Time().fixedDeltaTime;
    _transform->SetPosition(_transform->Position() + _transform->Forward() * (step * speed));
}

bool Bullet::IsShooterPart(const engine::GameObject& object) const {
    return std::any_of(_shooter.begin(), _shooter.end(),
                       [&](const engine::Ref<engine::GameObject>& part) { return part.Get() == &object; });
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
    if (IsShooterPart(other.GetGameObject())) return;
    Stop();
}

void Bullet::Stop() {
    isDead = true;
    if (auto* body = _bullet.Get()) body->SetActive(false);
    if (auto* deadArea = _DeadAreaCollider.Get()) deadArea->SetEnabled(false);
    if (auto* rb = _rb.Get()) rb->SetKinematic(true);
    if (auto* particle = _particle.Get()) particle->Play();
}

}  // namespace zorvell
