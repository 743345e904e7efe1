#pragma once
// Turns what one camera sees into sorted, flat-shaded screen triangles:
// mesh renderers (lit), particles and trails (unlit), back to front.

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
    /// Triangles smaller than this on screen are not drawn, pixels².
    static constexpr float MIN_TRIANGLE_AREA = 1.0f;

    /// Appends the camera's view to `list` (its viewport background first when it clears).
    void Draw(const Camera& camera, const LightingSetup& lighting, DrawList& list);
    /// Triangles appended by the last Draw.
    std::size_t TriangleCount() const { return _triangleCount; }
    /// Mesh parts of the last Draw whose world vertices and colours were kept from an earlier frame.
    std::size_t CachedPartCount() const { return _cachedParts; }

private:
    struct Triangle {
        float depth = 0.0f;  // view-space z of the centroid; larger is farther
        DrawVertex v[3];
    };

    void AddMesh(const MeshRenderer& renderer, const LightingSetup& lighting);
    /// Part `index` of `renderer` in world space, lit; rebuilt only when something it depends on changed.
    const MeshRenderer::PartCache& PartFor(const MeshRenderer& renderer, std::size_t index,
                                           const LightingSetup& lighting);
    void AddParticles(const ParticleSystem& system);
    void AddTrail(const TrailRenderer& trail);
    void SortBackToFront();
    void Push(float depth, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    bool Project(const glm::vec3& view, glm::vec2& pixels) const;

    // Per-Draw camera state.
    glm::mat4 _view{1.0f};
    glm::mat4 _projection{1.0f};
    glm::vec4 _viewport{0.0f};
    float _near = 0.3f;
    float _far = 1000.0f;
    float _pixelsPerUnitAtOne = 1.0f;
    float _now = 0.0f;

    struct SortKey {
        std::uint32_t bits = 0;  // inverted depth bits: far first
        std::uint32_t index = 0;
    };

    std::vector<Triangle> _triangles;
    std::vector<SortKey> _order;
    std::vector<SortKey> _orderScratch;
    std::vector<glm::vec3> _viewVertices;
    std::vector<glm::vec2> _pixelVertices;
    std::vector<char> _vertexInView;
    std::size_t _triangleCount = 0;
    std::size_t _cachedParts = 0;
};

}  // namespace engine
