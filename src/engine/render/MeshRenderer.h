#pragma once
// Draws primitive meshes, flat shaded by the scene's directional light.
//
// A renderer draws either its one `mesh` shape or, when `parts` is not empty,
// every part: a primitive with its own local pose and material slot, attached
// to the renderer's object or to a `bone` (a child transform that an Animator
// moves). A low-poly character is one MeshRenderer whose parts follow its
// limbs, so recolouring its material recolours the whole body.
//
//   auto& r = object.AddComponent<MeshRenderer>();
//   r.mesh = MeshShape::Capsule;
//   r.SetSharedMaterial(Material::Load("Player", error));
//
// In asset files shapes are numbers: 0 Box, 1 Sphere, 2 Cylinder, 3 Capsule, 4 Quad.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// One primitive of a compound mesh.
struct MeshPart {
    MeshShape shape = MeshShape::Box;
    /// Transform the part follows; absent: the renderer's own object.
    Ref<Transform> bone;
    /// Pose relative to the bone (world units, Euler degrees, scale factors).
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    /// Index into the renderer's materials (the last one serves larger indices).
    int material = 0;

    void VisitFields(FieldVisitor& v) {
        v.Field("shape", shape);
        v.Field("bone", bone);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
        v.Field("material", material);
    }
};

class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    /// Shape drawn when `parts` is empty.
    MeshShape mesh = MeshShape::Box;
    /// Compound mesh; each part uses material slot `part.material`.
    std::vector<MeshPart> parts;

    void VisitFields(FieldVisitor& v) override {
        Renderer::VisitFields(v);
        v.Field("mesh", mesh);
        v.Field("parts", parts);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
