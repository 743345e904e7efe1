// Ray casts and debug outlines of PhysicsWorld.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Box2D callback that keeps the nearest accepted fixture. After the cast, a null `hit` means
// nothing passed the filters; otherwise the other public fields describe that hit.
class ClosestRay final : public b2RayCastCallback {
public:
    ClosestRay(std::uint32_t mask, bool hitTriggers) : _mask(mask), _hitTriggers(hitTriggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& at, const b2Vec2& surfaceNormal,
                        float atFraction) override {
        auto* collider = reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
        // Returning -1 makes Box2D ignore this fixture and continue with the ray at its present
        // length.
        if (fixture->IsSensor() && !_hitTriggers) return -1.0f;
        const int layer = collider->GetGameObject().Layer();
        // One bit per layer: mask 5 (binary 101) accepts layers 0 and 2 and rejects layer 1.
        if (((_mask >> layer) & 1u) == 0) return -1.0f;
        if (!hit || atFraction < fraction) {
            hit = collider;
            point = at;
            normal = surfaceNormal;
            fraction = atFraction;
        }
        // Clips the ray to this hit. Box2D reports fixtures in no fixed order, so the cast must go
        // on, but anything farther away can now be left out.
        return atFraction;
    }

    Collider* hit = nullptr;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
    float fraction = 1.0f;

private:
    std::uint32_t _mask;
    bool _hitTriggers;
};

}  // namespace

// Casts the x-y projection of a 3D ray and then carries the result back to 3D. Unusable input
// gives no hit rather than an error.
std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also reject NaN, which would pass a plain `<= 0` test.
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return std::nullopt;
    const glm::vec3 unit = direction / length;
    const float distance = std::min(maxDistance, MAX_RAY_DISTANCE);
    const b2Vec2 start(origin.x, origin.y);
    const b2Vec2 end(origin.x + unit.x * distance, origin.y + unit.y * distance);
    // Box2D asserts on a ray of zero length: a ray along z meets nothing in the plane.
    if ((end - start).LengthSquared() <= 0.0f) return std::nullopt;

    // Brings the Box2D bodies up to date first, so that the ray meets poses written since the last
    // step.
    SyncTransforms();
    const bool hitTriggers = triggers == QueryTriggers::Collide ||
                             (triggers == QueryTriggers::UseSettings && _settings.QueriesHitTriggers);
    ClosestRay ray(layerMask, hitTriggers);
    _world.RayCast(&ray, start, end);
    if (!ray.hit) return std::nullopt;
    RaycastHit hit;
    hit.HitCollider = ray.hit;
    hit.HitBody = ray.hit->_body;
    // Projection keeps fractions, so the planar fraction also holds along the 3D ray. For
    // direction (3, 0, 4) and distance 10 the planar ray is 6 long; a hit at x offset 3 has
    // fraction 0.5, distance 5 and z offset 4.
    hit.Distance = ray.fraction * distance;
    hit.Point = {ray.point.x, ray.point.y, origin.z + unit.z * hit.Distance};
    hit.Normal = {ray.normal.x, ray.normal.y, 0.0f};
    return hit;
}

// Returns world-space polygons taken from the live fixtures, so they show what Box2D simulates
// rather than the colliders' 3D shapes. Colliders without fixtures, such as pending ones, are left
// out.
std::vector<ColliderOutline> PhysicsWorld::Outlines() {
    SyncTransforms();
    constexpr int CIRCLE_CORNERS = 16;
    std::vector<ColliderOutline> outlines;
    for (Collider* collider : _colliders) {
        if (collider->_fixtures.empty()) continue;
        ColliderOutline outline;
        outline.Source = collider;
        outline.IsTrigger = collider->_isTrigger;
        outline.Layer = collider->GetGameObject().Layer();
        // The fixtures of a collider sit on one body, so the first speaks for them all.
        const b2Body* body = collider->_fixtures.front()->GetBody();
        outline.BodyMotion = body->GetType() == b2_dynamicBody     ? ColliderOutline::Motion::Dynamic
                             : body->GetType() == b2_kinematicBody ? ColliderOutline::Motion::Kinematic
                                                                   : ColliderOutline::Motion::Static;
        outline.Sleeping = !body->IsAwake();
        const float z = collider->GetTransform().Position().z;
        const b2Transform& xf = body->GetTransform();
        for (b2Fixture* fixture : collider->_fixtures) {
            std::vector<glm::vec3> polygon;
            if (fixture->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
                // Shape data is local to the body; b2Mul turns and shifts it into the world. The
                // radius needs no change, as the transform has no scale.
                const b2Vec2 c = b2Mul(xf, circle->m_p);
                for (int i = 0; i < CIRCLE_CORNERS; ++i) {
                    // Steps of 22.5 degrees: corner 0 lies on +x and corner 4 on +y. The closing
                    // corner is not repeated.
                    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / CIRCLE_CORNERS;
                    polygon.emplace_back(c.x + circle->m_radius * std::cos(a),
                                         c.y + circle->m_radius * std::sin(a), z);
                }
            } else {
                const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
                for (int i = 0; i < shape->m_count; ++i) {
                    const b2Vec2 v = b2Mul(xf, shape->m_vertices[i]);
                    polygon.emplace_back(v.x, v.y, z);
                }
            }
            outline.Polygons.push_back(std::move(polygon));
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

}  // namespace engine
