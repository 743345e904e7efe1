#pragma once
// Turns what one camera sees into sorted, flat-shaded screen triangles:
// mesh renderers (lit), particles and trails (unlit), back to front by
// their distance from the eye (a mesh's faces each as one).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Camera;
class ParticleSystem;
class TrailRenderer;

class WorldPass {
public:
    /// Triangles smaller than this on screen are not drawn, pixels², unless
    /// their mesh part is itself small on screen: a part whose bounding box
    /// is under SMALL_PART_SIZE pixels on its longer side keeps every
    /// triangle, so an eye or a pin stays visible while the slivers of large
    /// parts are dropped.
    static constexpr float MIN_TRIANGLE_AREA = 1.0f;
    static constexpr float SMALL_PART_SIZE = 5.0f;
    /// Round parts whose bounding sphere is under this many pixels across are
    /// drawn from the coarse meshes (half the facets).
    static constexpr float COARSE_BELOW = 16.0f;

    /// Appends the camera's view to `list` (its viewport background first when it clears).
    void Draw(const Camera& camera, const LightingSetup& lighting, DrawList& list);
    /// Triangles appended by the last Draw.
    std::size_t TriangleCount() const { return _triangleCount; }
    /// Mesh parts of the last Draw whose world vertices and colours were kept from an earlier frame.
    std::size_t CachedPartCount() const { return _cachedParts; }

private:
    struct Triangle {
        float depth = 0.0f;      // distance from the eye, world units; larger is farther
        std::uint8_t layer = 0;  // material draw layer − Material::MIN_DRAW_LAYER; lower first
        DrawVertex v[3];
    };

    void AddMesh(const MeshRenderer& renderer, const LightingSetup& lighting);
    /// Alpha marks of a kept triangle colour: not worked out yet, or a triangle of no area.
    static constexpr float UNSHADED = -1.0f;
    static constexpr float DEGENERATE = -2.0f;
    /// Lit colour of the triangle i0, i1, i2 (front winding) of a kept part.
    static glm::vec4 Shade(const MeshRenderer::PartCache& cache, std::uint32_t i0, std::uint32_t i1,
                           std::uint32_t i2, const LightingSetup& lighting);
    /// Part `index` of `renderer` in world space, lit; rebuilt only when something it depends on changed.
    MeshRenderer::PartCache& PartFor(const MeshRenderer& renderer, std::size_t index,
                                     const LightingSetup& lighting);
    void AddParticles(const ParticleSystem& system);
    void AddTrail(const TrailRenderer& trail);
    void SortBackToFront();
    /// True when a sphere of `radius` around `centre` (world units) is under COARSE_BELOW pixels across.
    bool Coarse(const glm::vec3& centre, float radius) const;
    /// False for a triangle wholly off the viewport or, with `dropSpecks`, under MIN_TRIANGLE_AREA (pixels).
    bool Worthwhile(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, bool dropSpecks = true) const;
    void Push(float depth, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    /// Push for a triangle already found Worthwhile.
    void PushChecked(float depth, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                     int drawLayer = 0);
    bool Project(const glm::vec3& view, glm::vec2& pixels) const;
    /// Pixels and view depth of a world point; false outside the clip range.
    bool ProjectWorld(const glm::vec3& world, float& depth, glm::vec2& pixels) const;

    // Per-Draw camera state.
    glm::mat4 _view{1.0f};
    glm::mat4 _projection{1.0f};
    glm::mat4 _viewProjection{1.0f};
    glm::vec4 _viewDepthRow{0.0f, 0.0f, 1.0f, 0.0f};
    glm::vec3 _eye{0.0f};
    glm::vec4 _viewport{0.0f};
    float _near = 0.3f;
    float _far = 1000.0f;
    float _pixelsPerUnitAtOne = 1.0f;
    float _now = 0.0f;

    struct SortKey {
        std::uint32_t bits = 0;  // inverted depth bits: far first
        std::uint32_t index = 0;
        std::uint8_t layer = 0;  // the triangle's draw layer, kept here for the last pass
    };

    std::vector<Triangle> _triangles;
    std::vector<SortKey> _order;
    std::vector<SortKey> _orderScratch;
    std::vector<float> _vertexDepths;
    std::vector<glm::vec2> _pixelVertices;
    std::vector<char> _vertexInView;
    std::size_t _triangleCount = 0;
    std::size_t _cachedParts = 0;
};

}  // namespace engine
