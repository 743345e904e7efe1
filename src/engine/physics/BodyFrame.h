#pragma once
// How a 3D pose maps onto a Box2D body: bodies move in the x-y plane and turn
// about world z. A world rotation is split into a turn about world z (the
// body's angle) laid on top of the rest of the rotation (the "swing", such as
// a character's yaw), which physics keeps as it is:
//   rotation = RotationZ(angle) * swing
// A collider's 2D shape is its 3D shape under the swing and scale, seen
// along z.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct BodyFrame {
    /// World x-y position, world units.
    glm::vec2 Position{0.0f};
    /// Turn about world z, radians.
    float Angle = 0.0f;
    /// Rotation under the turn (unit quaternion).
    glm::quat Swing{1.0f, 0.0f, 0.0f, 0.0f};

    /// Splits a world pose. When `rotation` differs from `previousSwing` only
    /// by a turn about z, `previousSwing` is kept exactly, so a body that only
    /// turns in the plane never changes its shapes.
    static BodyFrame FromPose(const glm::vec3& position, const glm::quat& rotation,
                              const glm::quat& previousSwing);
    /// Splits a world pose with no earlier swing to keep.
    static BodyFrame FromPose(const glm::vec3& position, const glm::quat& rotation);

    /// The world rotation of the frame with another angle.
    glm::quat RotationWith(float angle) const;
    /// Matrix from the body's 2D frame (x-y plane, origin at Position) to world.
    glm::mat4 ToWorld() const;
};

/// True when two unit quaternions describe the same rotation within `tolerance`.
bool SameRotation(const glm::quat& a, const glm::quat& b, float tolerance = 1e-6f);

}  // namespace engine
