#pragma once
// Spring: launches the player. The player sets its rigid body's velocity to
// PowerVec (the spring's current world up axis times `_power`) and calls Hop(),
// which plays the "Hop" state of `_animator` from its start. A tilted or
// turning spring launches along its tilt at the moment of the contact. Its
// collider is on the same object, on the Gimmic layer with the tag "Spring".

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

namespace zorvell {

class Spring final : public engine::Component {
    ENGINE_COMPONENT(Spring)
public:
    Spring() = default;

    /// Launch velocity: the world up axis times the power, units per second.
    glm::vec3 PowerVec() const;
    /// Plays "Hop" on layer 0 from its start.
    void Hop();

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_power", _power);
        v.Field("_animator", _animator);
    }

protected:
    void Start() override;

private:
    /// Launch speed, units per second.
    float _power = 10.0f;
    engine::Ref<engine::Animator> _animator;
    engine::Transform* _transform = nullptr;
};

}  // namespace zorvell
