#pragma once
// MaterialColorSet: one colour pair of a theme, an authored record.
//
//   { "Color": "#9FD8F2", "Emission": "#1E3C52" }

#include <glm/glm.hpp>

#include "engine/core/FieldVisitor.h"

namespace zorvell {

struct MaterialColorSet {
    /// The material's main colour, RGBA 0–1.
    glm::vec4 Color{1.0f};
    /// The material's "_EmissionColor", RGBA 0–1.
    glm::vec4 Emission{0.0f, 0.0f, 0.0f, 1.0f};

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("Color", Color);
        v.Field("Emission", Emission);
    }
};

}  // namespace zorvell
