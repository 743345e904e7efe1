/*
 * Sets off a bomb when a character touches it: both contact callbacks filter by tag through
 * SetsOff() and end in Explode().
 */
#include "game/hazards/Bomb.h"

#include "game/core/TagName.h"

namespace zorvell {

bool Bomb::SetsOff(const engine::GameObject& other) {
    return other.CompareTag(TagName::PLAYER) || other.CompareTag(TagName::AGENT) ||
           other.CompareTag(TagName::ANIMAL);
}

void Bomb::Awake() {
    _rb = GetComponent<engine::RigidBody>();
}

void Bomb::OnTriggerEnter(engine::Collider& other) {
    if (SetsOff(other.GetGameObject())) Explode();
}

void Bomb::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.OtherObject && SetsOff(*collision.OtherObject)) Explode();
}

// Each reference is tested separately, so a template that lacks one part still gets the remaining
// effects.
void Bomb::Explode() {
    if (auto* body = _bomb.Get()) body->SetActive(false);
    if (auto* zone = _DeadAreaCollider.Get()) zone->SetEnabled(false);
    if (auto* rb = _rb.Get()) rb->SetKinematic(true);
    if (auto* particle = _particle.Get()) particle->Play();
}

}  // namespace zorvell
