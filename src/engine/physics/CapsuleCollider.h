#pragma once
// A capsule collider: a cylinder with round ends along one local axis. Seen
// along z it is a 2D capsule around the projected axis (a circle when the
// axis points along z), the same from every yaw.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    /// Local axis the capsule runs along.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;

    /// Radius in local space; scaled by the larger scale across the axis.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Full length including both round ends, local space; never less than twice the radius.
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction);

    void VisitFields(FieldVisitor& v) override {
        Collider::VisitFields(v);
        v.Field("radius", _radius);
        v.Field("height", _height);
        v.Field("direction", _direction);
    }

protected:
    void BuildShapes(const glm::mat4& toFrame, std::vector<PlanarShape>& out) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    Axis _direction = Axis::Y;
};

}  // namespace engine
