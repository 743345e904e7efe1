/*
 * Projects a capsule's radius, height and axis into one flat capsule in the body's frame. Each
 * setter stores its value first and then calls ShapeChanged, since the rebuild reads the fields.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::BuildShapes(const glm::mat4& toFrame, std::vector<PlanarShape>& out) const {
    int axis = static_cast<int>(_direction);
    // A direction outside the enum falls back to Y, as the value indexes the matrix columns below.
    if (axis < 0 || axis > 2) axis = 1;
    const int across1 = (axis + 1) % 3;
    const int across2 = (axis + 2) % 3;
    const glm::vec3 axisColumn(toFrame[axis]);
    const float axisScale = glm::length(axisColumn);
    const float radius = std::abs(_radius) * std::max(glm::length(glm::vec3(toFrame[across1])),
                                                      glm::length(glm::vec3(toFrame[across2])));
    // Clamping to the radius keeps halfSegment from going negative. At unit scale, radius 0.5 and
    // height 2 give halfHeight 1 and halfSegment 0.5; height 0.6 gives 0.5 and 0, so both ends
    // meet at the centre.
    const float halfHeight = std::max(std::abs(_height) * 0.5f * axisScale, radius);
    const float halfSegment = halfHeight - radius;
    const glm::vec4 c4 = toFrame * glm::vec4(Center(), 1.0f);
    const glm::vec3 c(c4);
    const glm::vec3 along = axisScale > 0.0f ? axisColumn / axisScale : glm::vec3(0.0f);
    const glm::vec3 a = c - along * halfSegment;
    const glm::vec3 b = c + along * halfSegment;
    AddCapsule({a.x, a.y}, {b.x, b.y}, radius, out);
}

}  // namespace engine
