/*
 * Turns points, circles and capsules into planar shapes that Box2D can hold, appending them to the
 * caller's list. Polygon input passes through a chain of checks: finite values, welding of close
 * corners, convex hull, corner count, edge length and width. A capsule is put together from the
 * polygon and circle functions. No state is kept between calls.
 */
#include "engine/physics/PlanarShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; drops collinear points. Counter-clockwise.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Too few points for an area. Returning here also keeps `points.size() - 1` below from
    // wrapping around on an empty list.
    if (points.size() < 3) return points;
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const glm::vec2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // Second chain, walked back from the next-to-last point. `lower` stops it from popping the end
    // of the first chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const glm::vec2& p = points[i];
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The walk back ends on the starting point, so that duplicate is dropped. Collinear input
    // leaves two points, which AddConvexPolygon refuses.
    hull.resize(k - 1);
    return hull;
}

// Smallest distance between two parallel lines that enclose the convex
// polygon, taken over its edge directions.
float MinimumWidth(const std::vector<glm::vec2>& hull) {
    float width = INFINITY;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const glm::vec2 a = hull[i];
        const glm::vec2 edge = hull[(i + 1) % hull.size()] - a;
        const float length = glm::length(edge);
        if (length <= 0.0f) continue;
        float farthest = 0.0f;
        // The cross product is twice the triangle's area, so dividing by the base gives the height
        // of p over the edge. A 3-4-5 triangle has heights 4, 3 and 2.4, so its width is 2.4.
        for (const glm::vec2& p : hull)
            farthest = std::max(farthest, std::abs(Cross(a, a + edge, p)) / length);
        width = std::min(width, farthest);
    }
    return width;
}

}  // namespace

bool AddConvexPolygon(std::span<const glm::vec2> points, std::vector<PlanarShape>& out) {
    // Must precede the hull: NaN would break the ordering that std::sort relies on.
    for (const glm::vec2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // Weld corners closer than the minimum extent (Box2D welds at half of it).
    std::vector<glm::vec2> welded;
    for (const glm::vec2& p : points) {
        // The first of two close points stays. At 0.003 apart, 0.000009 is below 0.000025 and the
        // later one is dropped.
        const bool unique = std::none_of(welded.begin(), welded.end(), [&](const glm::vec2& q) {
            return glm::dot(p - q, p - q) < MIN_SHAPE_EXTENT * MIN_SHAPE_EXTENT;
        });
        if (unique) welded.push_back(p);
    }
    std::vector<glm::vec2> hull = ConvexHull(std::move(welded));
    if (hull.size() < 3 || hull.size() > 8) return false;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const glm::vec2 edge = hull[(i + 1) % hull.size()] - hull[i];
        if (glm::dot(edge, edge) < MIN_SHAPE_EXTENT * MIN_SHAPE_EXTENT) return false;
    }
    if (MinimumWidth(hull) < MIN_SHAPE_EXTENT) return false;
    PlanarShape shape;
    shape.ShapeKind = PlanarShape::Kind::Polygon;
    shape.Vertices = std::move(hull);
    out.push_back(std::move(shape));
    return true;
}

bool AddCircle(const glm::vec2& center, float radius, std::vector<PlanarShape>& out) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !(radius >= MIN_SHAPE_EXTENT)) return false;
    PlanarShape shape;
    shape.ShapeKind = PlanarShape::Kind::Circle;
    shape.Center = center;
    shape.Radius = radius;
    out.push_back(shape);
    return true;
}

bool AddCapsule(const glm::vec2& a, const glm::vec2& b, float radius, std::vector<PlanarShape>& out) {
    if (!(radius >= MIN_SHAPE_EXTENT)) return false;
    const glm::vec2 along = b - a;
    const float length = glm::length(along);
    if (!(length >= MIN_SHAPE_EXTENT)) return AddCircle((a + b) * 0.5f, radius, out);
    // `along` turned a quarter counter-clockwise and scaled to the radius. From (0, 0) to (2, 0)
    // with radius 0.5 it is (0, 0.5), which gives a box from y -0.5 to 0.5.
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * radius;
    const glm::vec2 corners[4] = {a - side, b - side, b + side, a + side};
    AddConvexPolygon(corners, out);
    AddCircle(a, radius, out);
    AddCircle(b, radius, out);
    return true;
}

}  // namespace engine
