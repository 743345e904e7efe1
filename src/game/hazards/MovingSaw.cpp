/*
 * Interpolates between two stored positions and swaps them when a leg is over, so one formula
 * serves both directions. Start must run before FixedUpdate, because it sets the transform
 * pointer, both ends and the leg's start time.
 */
#include "game/hazards/MovingSaw.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"

namespace zorvell {

void MovingSaw::Start() {
    _transform = &GetTransform();
    _startPos = _transform->Position();
    // Without an end point the saw stays where it is.
    _endPos = _endPoint ? _endPoint->Position() : _startPos;
    _startTime = GetEngine().Time().time;
}

void MovingSaw::FixedUpdate() {
    const float now = GetEngine().Time().time;
    const float elapsed = now - _startTime;
    // With _span 2 and 0.5 s elapsed, progress is 0.25. A span of zero or less skips the division
    // and gives 1, so the saw changes ends on every step.
    const float progress = _span > 0.0f ? std::clamp(elapsed / _span, 0.0f, 1.0f) : 1.0f;
    _transform->SetPosition(progress >= 1.0f ? _endPos : glm::mix(_startPos, _endPos, progress));
    if (elapsed >= _span) {
        _startTime = now;
        std::swap(_startPos, _endPos);
    }
}

}  // namespace zorvell
