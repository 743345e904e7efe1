#pragma once
// Triangle meshes of the primitive shapes, in the object's local space
// (world units before scale):
//   Box       1 × 1 × 1, centred;
//   Sphere    diameter 1;
//   Cylinder  diameter 1, height 2 along y;
//   Capsule   diameter 1, height 2 along y (hemispherical ends);
//   Quad      1 × 1 in the x-y plane, facing −z (towards the camera);
//   Cone      base diameter 1 at y = −1, tip at y = +1 (a spike, a tooth).
// Low-poly on purpose: the renderer shades each triangle flat.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Quad, Cone };

struct Mesh {
    std::vector<glm::vec3> vertices;
    /// Vertex indices; the winding makes cross(b − a, c − a) point out of the surface.
    std::vector<std::array<std::uint32_t, 3>> triangles;
    /// Index of the first triangle of each flat face (a quad is one face of two
    /// triangles), ascending, then the triangle count: face f is the triangles
    /// faceStarts[f] up to faceStarts[f + 1]. The renderer sorts whole faces.
    std::vector<std::uint32_t> faceStarts;
    /// True when the surface is closed, so faces turned away from the camera can be skipped.
    bool closed = true;

    /// The shared mesh of a primitive shape; `coarse` gives round shapes half
    /// the facets, for things only a few pixels across (boxes and quads are
    /// the same either way).
    static const Mesh& Primitive(MeshShape shape, bool coarse = false);
};

}  // namespace engine
