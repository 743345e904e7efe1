/*
 * Derives the launch velocity from the object's current up axis, so an upright spring with power
 * 10 gives (0, 10, 0).
 */
#include "game/hazards/Spring.h"

namespace zorvell {

void Spring::Start() {
    _transform = &GetTransform();
}

glm::vec3 Spring::PowerVec() const {
    // _transform is null until Start has run; the direct lookup covers earlier calls.
    const engine::Transform& transform = _transform ? *_transform : GetTransform();
    return transform.Up() * _power;
}

void Spring::Hop() {
    if (auto* animator = _animator.Get()) animator->Play("Hop", 0, 0.0f);
}

}  // namespace zorvell
