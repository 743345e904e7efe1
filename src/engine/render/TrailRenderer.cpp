/*
 * Keeps the world-space points a moving object has laid within the trail's lifetime. LateUpdate
 * expires old points before it may append a new one, so the list stays oldest first. EnabledSet
 * lists the trail between OnEnable and OnDisable.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/EnabledSet.h"

namespace engine {

void TrailRenderer::OnEnable() {
    EnabledSet<TrailRenderer>::Add(this);
}

void TrailRenderer::OnDisable() {
    EnabledSet<TrailRenderer>::Remove(this);
}

void TrailRenderer::Clear() {
    _points.clear();
    // Forgetting the last spot lets the next LateUpdate lay a point even where the object stands
    // still.
    _hasLaid = false;
}

void TrailRenderer::SetTime(float seconds) {
    _time = std::max(0.0f, seconds);
    if (_time <= 0.0f) {
        Clear();
        return;
    }
    if (Engine* engine = Engine::TryCurrent()) Expire(engine->Time().time);
}

void TrailRenderer::Expire(float now) {
    std::erase_if(_points, [&](const TrailPoint& p) { return now - p.time >= _time; });
}

void TrailRenderer::LateUpdate() {
    const float now = GetEngine().Time().time;
    Expire(now);
    if (!emitting || _time <= 0.0f) return;
    const glm::vec3 position = GetTransform().Position();
    if (!_hasLaid || glm::distance(_lastLaid, position) >= minVertexDistance) {
        _points.push_back({position, now});
        _lastLaid = position;
        _hasLaid = true;
    }
}

}  // namespace engine
