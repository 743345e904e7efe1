#pragma once
// A ribbon behind a moving object: the object leaves a point wherever it has
// moved at least `minVertexDistance`; each point fades along the ribbon and
// disappears once it is older than `Time()` seconds.
//
//   trail.SetTime(0.0f);   // the old trail vanishes at once
//   trail.SetTime(0.3f);   // from now on points last 0.3 s
//
// Points are recorded in LateUpdate (game time, world space). The newest end
// has `startColor` and `startWidth`, the oldest `endColor` and `endWidth`.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct TrailPoint {
    glm::vec3 position{0.0f};
    /// Game time at which the point was laid, seconds.
    float time = 0.0f;
};

class TrailRenderer final : public Component {
    ENGINE_COMPONENT(TrailRenderer)
public:
    /// World units across at the newest and the oldest end.
    float startWidth = 0.25f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// World units the object must move before a new point is laid.
    float minVertexDistance = 0.05f;
    /// False: no new points (existing ones still fade).
    bool emitting = true;

    /// Seconds a point lives.
    float Time() const { return _time; }
    /// Sets the lifetime; points already older than it are removed at once (0 clears the trail).
    void SetTime(float seconds);
    /// Removes every point.
    void Clear();

    /// Points from oldest to newest.
    const std::vector<TrailPoint>& Points() const { return _points; }
    std::size_t PositionCount() const { return _points.size(); }

    void VisitFields(FieldVisitor& v) override {
        v.Field("time", _time);
        v.Field("startWidth", startWidth);
        v.Field("endWidth", endWidth);
        v.Field("startColor", startColor);
        v.Field("endColor", endColor);
        v.Field("minVertexDistance", minVertexDistance);
        v.Field("emitting", emitting);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Expire(float now);

    float _time = 0.5f;
    std::vector<TrailPoint> _points;
    // Where the last point was laid; an object that stands still lays no more.
    glm::vec3 _lastLaid{0.0f};
    bool _hasLaid = false;
};

}  // namespace engine
