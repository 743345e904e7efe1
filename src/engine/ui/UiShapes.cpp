/*
 * Builds each built-in shape as a convex outline in screen pixels, cuts it to the clip rectangle
 * if asked, drops coincident points and fills it as triangles, with a soft ring around curved
 * shapes. Texture sprites take a separate path that trims the rectangle and its texture
 * coordinates together. The outlines must stay convex and counter-clockwise with y up: Fill relies
 * on the first, and Feather on both to find the outer side.
 */
#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

using Polygon = std::vector<glm::vec2>;

constexpr float PI = 3.14159265358979f;
/// Width of the soft edge of curved shapes, pixels.
constexpr float FEATHER = 1.0f;

Polygon RectPolygon(const UiRect& r) {
    return {r.Min, {r.Max.x, r.Min.y}, r.Max, {r.Min.x, r.Max.y}};
}

// Counter-clockwise (y up), starting at the bottom of the right side.
Polygon RoundedPolygon(const UiRect& r, float radius) {
    const glm::vec2 size = r.Size();
    // The radius can't exceed half the shorter side, or the corners would overlap. A 100 by 40
    // rectangle with radius 30 gets radius 20, hence 4 segments per corner and 20 points. At this
    // limit neighbouring arcs meet in the same point, which WithoutDuplicates removes later.
    radius = std::min(radius, 0.5f * std::min(size.x, size.y));
    if (radius < 0.5f) return RectPolygon(r);
    const int segments = std::clamp(static_cast<int>(std::ceil(radius / 5.0f)), 3, 12);
    const glm::vec2 centers[4] = {{r.Max.x - radius, r.Min.y + radius},
                                  {r.Max.x - radius, r.Max.y - radius},
                                  {r.Min.x + radius, r.Max.y - radius},
                                  {r.Min.x + radius, r.Min.y + radius}};
    Polygon polygon;
    polygon.reserve(4 * (segments + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // Each corner sweeps a quarter turn, the first from straight down to the right. Both ends
        // of the arc are included, so the straight sides arise from joining one corner's last
        // point to the next one's first.
        const float start = -0.5f * PI + 0.5f * PI * static_cast<float>(corner);
        for (int i = 0; i <= segments; ++i) {
            const float a = start + 0.5f * PI * static_cast<float>(i) / static_cast<float>(segments);
            polygon.push_back(centers[corner] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return polygon;
}

Polygon EllipsePolygon(const UiRect& r) {
    const glm::vec2 center = r.Center();
    const glm::vec2 radii = 0.5f * r.Size();
    const float perimeter = PI * (radii.x + radii.y);
    // About one segment per 10 pixels of outline: a 100 by 60 ellipse has radii 50 and 30, a
    // perimeter of about 251 and so 25 segments. The lower bound keeps small circles round, the
    // upper one limits the triangles of large ones.
    const int segments = std::clamp(static_cast<int>(perimeter / 10.0f), 24, 96);
    Polygon polygon;
    polygon.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        polygon.push_back(center + radii * glm::vec2(std::cos(a), std::sin(a)));
    }
    return polygon;
}

// Sutherland–Hodgman against one axis-aligned line: keeps the side where
// `sign * (p[axis] - bound) <= 0`.
Polygon ClipAgainst(const Polygon& in, int axis, float bound, float sign) {
    Polygon out;
    if (in.empty()) return out;
    out.reserve(in.size() + 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const glm::vec2& a = in[i];
        const glm::vec2& b = in[(i + 1) % in.size()];
        const float da = sign * (a[axis] - bound);
        const float db = sign * (b[axis] - bound);
        if (da <= 0.0f) out.push_back(a);
        // Adds a point only when the edge truly crosses the line; an end lying on it is already
        // kept by the test above. With x from 0 to 10, bound 4 and sign 1, da is -4 and db is 6,
        // so the new point lies 0.4 along the edge, at x = 4.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
            out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Sign -1 keeps what lies at or above a bound, sign 1 what lies at or below it. A polygon wholly
// outside comes back empty.
Polygon Clip(Polygon polygon, const UiRect& clip) {
    polygon = ClipAgainst(polygon, 0, clip.Min.x, -1.0f);
    polygon = ClipAgainst(polygon, 0, clip.Max.x, 1.0f);
    polygon = ClipAgainst(polygon, 1, clip.Min.y, -1.0f);
    polygon = ClipAgainst(polygon, 1, clip.Max.y, 1.0f);
    return polygon;
}

// Treats the outline as a ring, so trailing points that coincide with the first go too. Coincident
// points would give Feather edges without a usable direction.
Polygon WithoutDuplicates(const Polygon& in) {
    Polygon out;
    out.reserve(in.size());
    for (const glm::vec2& p : in)
        if (out.empty() || glm::distance(out.back(), p) > 1e-3f) out.push_back(p);
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-3f) out.pop_back();
    return out;
}

// A fan from the first point, correct only for convex outlines; n points give n - 2 triangles, and
// fewer than three give none.
void Fill(DrawList& list, const Polygon& polygon, const glm::vec4& color) {
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
        list.AddTriangle({polygon[0], color}, {polygon[i], color}, {polygon[i + 1], color});
}

// A ring fading from `color` to transparent just outside a convex polygon.
void Feather(DrawList& list, const Polygon& polygon, const glm::vec4& color) {
    const std::size_t n = polygon.size();
    if (n < 3) return;
    auto edgeNormal = [&](std::size_t i) {
        const glm::vec2 d = polygon[(i + 1) % n] - polygon[i];
        const float length = glm::length(d);
        // Turning the edge direction clockwise points outwards on a counter-clockwise outline: a
        // bottom edge running right yields a normal pointing down.
        return length > 0.0f ? glm::vec2(d.y, -d.x) / length : glm::vec2(0.0f);
    };
    std::vector<glm::vec2> outer(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 before = edgeNormal((i + n - 1) % n);
        const glm::vec2 after = edgeNormal(i);
        glm::vec2 normal = before + after;
        const float length = glm::length(normal);
        // Opposite normals cancel out and leave no direction to normalise, so the following edge's
        // normal is used.
        if (length < 1e-4f) {
            normal = after;
        } else {
            normal /= length;
            // Mitre so the ring keeps its width at corners (bounded for sharp ones).
            const float cosHalf = std::max(glm::dot(normal, after), 0.5f);
            // At a square corner cosHalf is about 0.707, which moves the outer point 1.41 pixels
            // and keeps the ring 1 pixel wide along both sides. The bound of 0.5 limits the move
            // to 2 pixels.
            normal /= cosHalf;
        }
        outer[i] = polygon[i] + normal * FEATHER;
    }
    const glm::vec4 clear{color.r, color.g, color.b, 0.0f};
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        list.AddTriangle({polygon[i], color}, {outer[i], clear}, {outer[j], clear});
        list.AddTriangle({polygon[i], color}, {outer[j], clear}, {polygon[j], color});
    }
}

void AddTexture(DrawList& list, const Sprite& sprite, const UiShape& shape) {
    UiRect visible = shape.rect;
    if (shape.clipped) {
        visible.Min = glm::max(visible.Min, shape.clip.Min);
        visible.Max = glm::min(visible.Max, shape.clip.Max);
    }
    const glm::vec2 size = shape.rect.Size();
    // Also guards the divisions by size below.
    if (visible.Max.x <= visible.Min.x || visible.Max.y <= visible.Min.y || size.x <= 0.0f || size.y <= 0.0f)
        return;
    const glm::vec2 uvMin{sprite.Uv.x, sprite.Uv.y};
    const glm::vec2 uvSize{sprite.Uv.z - sprite.Uv.x, sprite.Uv.w - sprite.Uv.y};
    // Trims the texture by the same fractions as the rectangle. If a sprite spans x 100 to 300 and
    // the clip ends at 150, a texture range of 0 to 1 becomes 0 to 0.25.
    const glm::vec2 from = uvMin + uvSize * (visible.Min - shape.rect.Min) / size;
    const glm::vec2 to = uvMin + uvSize * (visible.Max - shape.rect.Min) / size;
    list.AddTexture(sprite.Texture, visible.ToXywh(), {from.x, from.y, to.x, to.y}, shape.color);
}

}  // namespace

float UiShapes::RadiusPixels(const Sprite* sprite, const glm::vec2& size, float lengthScale) {
    if (!sprite) return 0.0f;
    return sprite->RadiusFor(size) * lengthScale;
}

void UiShapes::Add(DrawList& list, const UiShape& shape) {
    const glm::vec2 size = shape.rect.Size();
    // Written as negated comparisons so that NaN values are rejected as well.
    if (!(shape.color.a > 0.0f) || !(size.x > 0.0f) || !(size.y > 0.0f)) return;
    const SpriteShape kind = shape.sprite ? shape.sprite->Shape : SpriteShape::Solid;
    if (kind == SpriteShape::Texture) {
        AddTexture(list, *shape.sprite, shape);
        return;
    }
    Polygon polygon;
    switch (kind) {
        case SpriteShape::RoundedRect:
            polygon = RoundedPolygon(shape.rect, shape.radius);
            break;
        case SpriteShape::Circle:
            polygon = EllipsePolygon(shape.rect);
            break;
        default:
            polygon = RectPolygon(shape.rect);
            break;
    }
    if (shape.clipped) polygon = Clip(std::move(polygon), shape.clip);
    polygon = WithoutDuplicates(polygon);
    // Clipping can leave nothing, or only a point or a line.
    if (polygon.size() < 3) return;
    Fill(list, polygon, shape.color);
    const bool curved =
        kind == SpriteShape::Circle || (kind == SpriteShape::RoundedRect && shape.radius >= 0.5f);
    if (curved) Feather(list, polygon, shape.color);
}

}  // namespace engine
