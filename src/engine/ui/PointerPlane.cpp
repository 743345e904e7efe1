/*
 * Solves the ray and plane equation for the distance t along the ray and returns the world point
 * there.
 */
#include "engine/ui/PointerPlane.h"

#include <cmath>

namespace engine {

std::optional<glm::vec3> PointerPlane::Intersect(const glm::vec3& point, const glm::vec3& normal,
                                                 const glm::vec3& origin, const glm::vec3& direction) {
    glm::vec3 n = normal;
    if (!(glm::dot(n, n) > 0.0f) || !std::isfinite(glm::dot(n, n))) n = {0.0f, 0.0f, 1.0f};
    const float denominator = glm::dot(n, direction);
    // The limit is scaled by both lengths, so only the angle matters, not how long the vectors
    // are.
    if (std::abs(denominator) < 1e-6f * glm::length(n) * glm::length(direction)) return std::nullopt;
    const float t = glm::dot(n, point - origin) / denominator;
    if (!(t >= 0.0f) || !std::isfinite(t)) return std::nullopt;
    return origin + direction * t;
}

}  // namespace engine
