#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::BuildShapes(const glm::mat4& toFrame, std::vector<PlanarShape>& out) const {
    // The outline seen along z is the hull of the eight projected corners.
    glm::vec2 corners[8];
    const glm::vec3 half = _size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const glm::vec4 p = toFrame * glm::vec4(Center() + half * sign, 1.0f);
        corners[i] = {p.x, p.y};
    }
    AddConvexPolygon(corners, out);
}

}  // namespace engine
