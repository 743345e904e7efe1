#pragma once
// SpinObject: turns its object about the world z axis at `_spinSpeed`
// degrees per second of game time, once per physics step, by writing the
// transform (not through a rigid body). 60°/s unless the template says
// otherwise.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace zorvell {

class SpinObject final : public engine::Component {
    ENGINE_COMPONENT(SpinObject)
public:
    SpinObject() = default;

    void VisitFields(engine::FieldVisitor& v) override { v.Field("_spinSpeed", _spinSpeed); }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    /// Degrees per second about world z (positive turns +x towards +y).
    float _spinSpeed = 60.0f;
    engine::Transform* _transform = nullptr;
};

}  // namespace zorvell
