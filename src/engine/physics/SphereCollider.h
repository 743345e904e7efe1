#pragma once
// A sphere collider: a circle in the plane, the same from every yaw.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;

    /// Radius in the object's local space; scaled by the largest axis scale.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void VisitFields(FieldVisitor& v) override {
        Collider::VisitFields(v);
        v.Field("radius", _radius);
    }

protected:
    void BuildShapes(const glm::mat4& toFrame, std::vector<PlanarShape>& out) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
