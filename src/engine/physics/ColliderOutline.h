#pragma once
// Debug drawing: the shapes physics simulates, as world-space outlines.

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;

struct ColliderOutline {
    const Collider* Source = nullptr;
    /// Closed polygons (circles as 16 corners), world space; z is the collider's world z.
    std::vector<std::vector<glm::vec3>> Polygons;
    bool IsTrigger = false;
    /// Static: no body moves it; Kinematic; Dynamic.
    enum class Motion { Static, Kinematic, Dynamic } BodyMotion = Motion::Static;
    bool Sleeping = false;
    int Layer = 0;
};

}  // namespace engine
