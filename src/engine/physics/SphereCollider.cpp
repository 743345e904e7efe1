/*
 * Flattens the sphere to one planar circle by dropping z from its transformed centre.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::BuildShapes(const glm::mat4& toFrame, std::vector<PlanarShape>& out) const {
    const glm::vec4 c = toFrame * glm::vec4(Center(), 1.0f);
    // Each column's length is one axis scale: scales 1, 3 and 2 turn radius 0.5 into 1.5.
    const float scale = std::max({glm::length(glm::vec3(toFrame[0])), glm::length(glm::vec3(toFrame[1])),
                                  glm::length(glm::vec3(toFrame[2]))});
    AddCircle({c.x, c.y}, std::abs(_radius) * scale, out);
}

}  // namespace engine
