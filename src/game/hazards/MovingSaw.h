#pragma once
// MovingSaw: moves a saw back and forth between its starting position and
// `_endPoint` at constant speed, one leg every `_span` seconds of game time,
// once per physics step. The step that completes a leg puts the saw exactly on
// the leg's end and starts the way back.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace zorvell {

class MovingSaw final : public engine::Component {
    ENGINE_COMPONENT(MovingSaw)
public:
    MovingSaw() = default;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_endPoint", _endPoint);
        v.Field("_span", _span);
    }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    /// The far end of the path (its world position at the first frame).
    engine::Ref<engine::Transform> _endPoint;
    /// Seconds for one leg.
    float _span = 1.0f;
    engine::Transform* _transform = nullptr;
    glm::vec3 _startPos{0.0f};
    glm::vec3 _endPos{0.0f};
    float _startTime = 0.0f;
};

}  // namespace zorvell
