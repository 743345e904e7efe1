#pragma once
// A box collider: `Size` along the object's local axes around `Center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;

    /// Edge lengths in the object's local space (scaled by the transform).
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    void VisitFields(FieldVisitor& v) override {
        Collider::VisitFields(v);
        v.Field("size", _size);
    }

protected:
    void BuildShapes(const glm::mat4& toFrame, std::vector<PlanarShape>& out) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine
