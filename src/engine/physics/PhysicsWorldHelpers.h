#pragma once
// Helpers shared by the sources of PhysicsWorld (world and step, bodies,
// colliders, hinges): conversions into Box2D and into a body's 2D frame.

#include <box2d/b2_math.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/BodyFrame.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_world {

inline b2Vec2 ToB2(const glm::vec2& v) {
    return {v.x, v.y};
}

/// The 2D frame of `transform`'s pose, with `swing` as its rotation off the plane.
inline BodyFrame CurrentFrame(const Transform& transform, const glm::quat& swing) {
    return BodyFrame::FromPose(transform.Position(), transform.Rotation(), swing);
}

/// Local space of `transform` into the 2D frame `frame`.
inline glm::mat4 IntoFrame(const BodyFrame& frame, const Transform& transform) {
    return glm::inverse(frame.ToWorld()) * transform.LocalToWorldMatrix();
}

/// A world point in the 2D frame `frame`, world units.
inline glm::vec2 PointInFrame(const BodyFrame& frame, const glm::vec3& world) {
    const glm::vec4 p = glm::inverse(frame.ToWorld()) * glm::vec4(world, 1.0f);
    return {p.x, p.y};
}

/// Changes to the collider's pose relative to its body's, as a version count.
inline std::uint64_t RelativeVersion(const Collider& collider, const RigidBody& body) {
    return collider.GetTransform().PoseVersion() - body.GetTransform().PoseVersion();
}

}  // namespace engine::physics_world
