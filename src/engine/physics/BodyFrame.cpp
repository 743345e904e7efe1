#include "engine/physics/BodyFrame.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Below this the x and y parts of a quaternion count as zero (float noise of
// composed rotations is around 1e-7).
constexpr float PURE_TURN_TOLERANCE = 1e-5f;

glm::quat TurnZ(float angle) {
    return glm::quat(std::cos(angle * 0.5f), 0.0f, 0.0f, std::sin(angle * 0.5f));
}

float NormalizeAngle(float angle) {
    constexpr float PI = 3.14159265358979323846f;
    if (angle > PI) angle -= 2.0f * PI;
    if (angle <= -PI) angle += 2.0f * PI;
    return angle;
}

}  // namespace

BodyFrame BodyFrame::FromPose(const glm::vec3& position, const glm::quat& rotation,
                              const glm::quat& previousSwing) {
    const glm::quat turn = rotation * glm::conjugate(previousSwing);
    if (std::abs(turn.x) < PURE_TURN_TOLERANCE && std::abs(turn.y) < PURE_TURN_TOLERANCE) {
        BodyFrame frame;
        frame.Position = {position.x, position.y};
        frame.Angle = NormalizeAngle(2.0f * std::atan2(turn.z, turn.w));
        frame.Swing = previousSwing;
        return frame;
    }
    return FromPose(position, rotation);
}

BodyFrame BodyFrame::FromPose(const glm::vec3& position, const glm::quat& rotation) {
    // Twist about world z: the quaternion's projection onto the z axis. When
    // the rest is a half turn about an axis in the plane the twist is not
    // defined (w and z both vanish); then the angle is 0 and the swing is all.
    BodyFrame frame;
    frame.Position = {position.x, position.y};
    const glm::quat q = glm::normalize(rotation);
    frame.Angle =
        (std::abs(q.w) + std::abs(q.z) < 1e-6f) ? 0.0f : NormalizeAngle(2.0f * std::atan2(q.z, q.w));
    frame.Swing = glm::normalize(TurnZ(-frame.Angle) * q);
    return frame;
}

glm::quat BodyFrame::RotationWith(float angle) const {
    return TurnZ(angle) * Swing;
}

glm::mat4 BodyFrame::ToWorld() const {
    const glm::mat4 translate = glm::translate(glm::mat4(1.0f), glm::vec3(Position, 0.0f));
    return glm::rotate(translate, Angle, glm::vec3(0.0f, 0.0f, 1.0f));
}

bool SameRotation(const glm::quat& a, const glm::quat& b, float tolerance) {
    return std::abs(glm::dot(a, b)) >= 1.0f - tolerance;
}

}  // namespace engine
