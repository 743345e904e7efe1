/*
 * Adds a small turn to the z Euler angle on each physics step. At 60 degrees per second, a 0.02 s
 * step adds 1.2 degrees.
 */
#include "game/hazards/SpinObject.h"

#include "engine/core/Engine.h"

namespace zorvell {

void SpinObject::Start() {
    _transform = &GetTransform();
}

void SpinObject::FixedUpdate() {
    const float step = GetEngine().Time().fixedDeltaTime;
    _transform->SetEulerAngles(_transform->EulerAngles() + glm::vec3(0.0f, 0.0f, _spinSpeed * step));
}

}  // namespace zorvell
