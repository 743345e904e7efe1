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
// In asset files shapes are numbers: 0 Box, 1 Sphere, 2 Cylinder, 3 Capsule, 4 Quad, 5 Cone.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Light.h"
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
    /// Added to the renderer's depthBias for this part (world units).
    float depthBias = 0.0f;

    bool operator==(const MeshPart&) const = default;

    void VisitFields(FieldVisitor& v) {
        v.Field("shape", shape);
        v.Field("bone", bone);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
        v.Field("material", material);
        v.Field("depthBias", depthBias);
    }
};

class MeshRenderer final : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    /// Shape drawn when `parts` is empty.
    MeshShape mesh = MeshShape::Box;
    /// Compound mesh; each part uses material slot `part.material`.
    std::vector<MeshPart> parts;
    /// World units by which this renderer's faces sort nearer to the eye than
    /// they are (never moves them on screen): a flat thing lying on a surface
    /// (a decal, a strip of grass) is drawn over it with a small positive bias.
    float depthBias = 0.0f;

    void VisitFields(FieldVisitor& v) override {
        Renderer::VisitFields(v);
        v.Field("mesh", mesh);
        v.Field("parts", parts);
        v.Field("depthBias", depthBias);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class WorldPass;

    /// What the render pass keeps of one part between frames: the world
    /// vertices and lit face colours, valid while the poses, the part, its
    /// colours and the light are those it was made with (runtime only).
    struct PartCache {
        bool valid = false;
        std::uint64_t poseVersion = 0;
        std::uint64_t boneVersion = 0;
        const Transform* bone = nullptr;
        MeshPart part;
        glm::vec4 albedo{0.0f};
        glm::vec3 emission{0.0f};
        int drawLayer = 0;
        LightingSetup lighting;
        bool mirrored = false;
        /// Made from the coarse mesh (Mesh::Primitive).
        bool coarse = false;
        /// A sphere around the part, world units, for its size on screen.
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        std::vector<glm::vec3> world;
        /// Per triangle, worked out when first drawn (WorldPass marks the others by alpha).
        std::vector<glm::vec4> colors;
    };
    mutable std::vector<PartCache> _partCache;
};

}  // namespace engine
