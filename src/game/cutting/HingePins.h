#pragma once
// HingePins: draws a round pin on a board at each of its hinges, so a
// hinge reads as a pin through the board it holds. The pins follow the
// hinges: a cut that drops an inner hinge drops its pin, a re-anchored hinge
// moves its pin, and a shortened piece keeps round pins of one size (each
// pin undoes the board's scale).
//
// The pins are parts appended to the board's MeshRenderer after its own
// parts (`_baseParts` of them, taken at creation and carried over to the
// copies a cut makes), drawn with material slot `_material`, `_radius`
// world units across the middle and `_thickness` deep, just in front of the
// board's face (`_frontZ`, world units along z from the board's centre).
//
//   { "type": "HingePins", "fields": { "_material": 2 } }

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace zorvell {

class HingePins final : public engine::Component {
    ENGINE_COMPONENT(HingePins)
public:
    HingePins() = default;

    /// Pins drawn now.
    int PinCount() const;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_material", _material);
        v.Field("_radius", _radius);
        v.Field("_thickness", _thickness);
        v.Field("_frontZ", _frontZ);
        v.Field("_baseParts", _baseParts);
    }

    /// Brings the pins in line with the board's hinges and scale.
    void Refresh();

protected:
    void Awake() override;
    void LateUpdate() override { Refresh(); }

private:
    int _material = 2;
    float _radius = 0.07f;
    float _thickness = 0.06f;
    float _frontZ = -0.24f;
    /// The renderer's own parts before the pins; −1 until creation sets it.
    int _baseParts = -1;
};

}  // namespace zorvell
