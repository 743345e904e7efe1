#pragma once
// Position, rotation and scale under a parent.
//
// Axes: `Forward()` is +z, `Right()` +x, `Up()` +y. Euler angles are degrees,
// applied z first, then x, then y (q = qy * qx * qz), and read back in 0–360.
// Yaw 90 faces +x; yaw 180 faces the camera (which looks along +z).

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class Transform final : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Transform() = default;

    /// Local pose relative to the parent (world units, unit quaternion).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);
    /// Local Euler angles in degrees, 0–360.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    /// World pose.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    /// World Euler angles in degrees, 0–360.
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    /// Product of the scales up the hierarchy (ignores skew).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    /// Rotates so that Forward points at `target` and Up leans towards `up`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    void Rotate(const glm::vec3& eulerDegrees);

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    Transform* Parent() const { return _parent; }
    /// Moves under `parent` (null: to the scene root). With `worldPositionStays`
    /// the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const { return *_children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    /// Direct child by name, or null.
    Transform* Find(std::string_view name) const;
    Transform& Root();
    bool IsChildOf(const Transform& other) const;

    /// Changes with every pose change of this transform or of a parent (and
    /// with reparenting); physics uses it to tell code-written poses from its
    /// own write-backs. Stamps come from one increasing clock, so the newest
    /// stamp along the parent chain always moves on.
    std::uint64_t PoseVersion() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;

    void Touch();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    std::uint64_t _version = 0;
};

/// Quaternion from Euler degrees, z then x then y.
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler degrees in 0–360 from a quaternion (inverse of EulerToQuat).
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace engine
