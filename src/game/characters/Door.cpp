/*
 * Turns trigger entries of one chosen collider into goal events and, separately, runs a one-time
 * opening rotation as a frame-by-frame sequence. Neither path starts the other, so whoever hears
 * the goal event has to call Open.
 */
#include "game/characters/Door.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace zorvell {

void Door::OnTriggerEnter(engine::Collider& other) {
    if (_target.Get() == &other) GoalSbj.OnNext();
}

void Door::Open() {
    if (_isOpen) return;
    _isOpen = true;
    StartSequence(RotateAnimated());
}

engine::Sequence Door::RotateAnimated() {
    const float t0 = GetEngine().Time().time;
    co_await engine::NextFrame{};
    while (true) {
        // Progress comes from the start time, not from summed steps: 0.25 s into a 0.5 s opening
        // gives 0.5, which is 45 of 90 degrees.
        const float elapsed = GetEngine().Time().time - t0;
        // A zero or negative duration opens in one frame.
        const float progress = openDuration > 0.0f ? std::clamp(elapsed / openDuration, 0.0f, 1.0f) : 1.0f;
        if (auto* axis = doorAxis.Get())
            axis->SetEulerAngles(progress >= 1.0f ? openEuler : glm::mix(defaultEuler, openEuler, progress));
        if (elapsed > openDuration) break;
        co_await engine::NextFrame{};
    }
}

}  // namespace zorvell
