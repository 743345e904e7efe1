#pragma once
// The world plane a UI element stands for: pointer events delivered to the
// element carry the point where the pointer's camera ray meets this plane.
// The event system looks for a PointerPlane on the receiving object, then up
// its parents; without one the plane is z = 0, where the game's stage lies.
//
//   auto& plane = swipeArea.AddComponent<PointerPlane>();
//   plane.SetPlane({0, 0, -0.5f}, {0, 0, 1});   // half a unit towards the camera

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace engine {

class PointerPlane final : public Component {
    ENGINE_COMPONENT(PointerPlane)
public:
    PointerPlane() = default;

    /// A point of the plane, world units.
    const glm::vec3& Point() const { return _point; }
    /// The plane's normal (need not be unit length; zero falls back to +z).
    const glm::vec3& Normal() const { return _normal; }
    void SetPlane(const glm::vec3& point, const glm::vec3& normal) {
        _point = point;
        _normal = normal;
    }

    /// Where the ray from `origin` along `direction` meets the plane through
    /// `point` with `normal`; nothing when it runs parallel or the plane is behind.
    static std::optional<glm::vec3> Intersect(const glm::vec3& point, const glm::vec3& normal,
                                              const glm::vec3& origin, const glm::vec3& direction);
    std::optional<glm::vec3> Intersect(const glm::vec3& origin, const glm::vec3& direction) const {
        return Intersect(_point, _normal, origin, direction);
    }

    void VisitFields(FieldVisitor& v) override {
        v.Field("point", _point);
        v.Field("normal", _normal);
    }

private:
    glm::vec3 _point{0.0f};
    glm::vec3 _normal{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
