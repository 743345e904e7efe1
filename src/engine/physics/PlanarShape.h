#pragma once
// 2D shapes in a body's frame, built from a collider's 3D shape seen along z,
// and checked against what Box2D can represent. Box2D 2.4.1 silently turns a
// polygon it cannot build into a 2×2 box; shapes thinner than
// MIN_SHAPE_EXTENT are therefore never handed to it.

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

/// Smallest width or radius of a shape, world units (Box2D's linear slop).
inline constexpr float MIN_SHAPE_EXTENT = 0.005f;

struct PlanarShape {
    enum class Kind { Circle, Polygon };
    Kind ShapeKind = Kind::Circle;
    /// Circle centre, body frame.
    glm::vec2 Center{0.0f};
    /// Circle radius, world units.
    float Radius = 0.0f;
    /// Polygon corners, counter-clockwise, 3 to 8, body frame.
    std::vector<glm::vec2> Vertices;
};

/// Convex hull of `points` as a polygon; false (and nothing added) when it is
/// thinner than MIN_SHAPE_EXTENT or has fewer than three distinct corners.
bool AddConvexPolygon(std::span<const glm::vec2> points, std::vector<PlanarShape>& out);
/// A circle; false (and nothing added) when its radius is below MIN_SHAPE_EXTENT.
bool AddCircle(const glm::vec2& center, float radius, std::vector<PlanarShape>& out);
/// A 2D capsule (stadium) around the segment a–b: a box and two end circles,
/// or one circle when the segment is shorter than MIN_SHAPE_EXTENT.
bool AddCapsule(const glm::vec2& a, const glm::vec2& b, float radius, std::vector<PlanarShape>& out);

}  // namespace engine
