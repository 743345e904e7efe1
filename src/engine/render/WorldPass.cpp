/*
 * Projects meshes, particles and trails to viewport pixels and hands them to a DrawList from far
 * to near, so nearer triangles are appended over farther ones. Draw first stores the camera state
 * the other methods read; then the Add methods fill _triangles, SortBackToFront orders an index
 * list over them, and the triangles are appended in that order. Mesh parts keep world vertices and
 * lit colours in a cache inside their renderer, so an unmoved part is only projected again.
 * Particles and trails are worked out anew on each Draw.
 */
#include "engine/render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

// The mask becomes unsigned before the shift, so a negative one such as -1 (all bits set) shifts
// in zeros. Mask 5 shows layers 0 and 2: 5 >> 2 is 1, while 5 >> 1 is 2, whose low bit is clear.
// `layer` must lie between 0 and 31.
bool InMask(int mask, int layer) {
    return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

DrawVertex Vertex(const glm::vec2& position, const glm::vec4& color) {
    return DrawVertex{position, color, {}};
}

}  // namespace

// Takes a point in view space, where z is the depth in front of the camera. `pixels` is left
// untouched when the clip test fails. Normalised x of -1, 0 and 1 lands on the left edge, middle
// and right edge: 0, 270 and 540 for a viewport at 0 that is 540 wide.
bool WorldPass::Project(const glm::vec3& view, glm::vec2& pixels) const {
    if (view.z < _near || view.z > _far) return false;
    const glm::vec4 clip = _projection * glm::vec4(view, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    pixels = {_viewport.x + (ndc.x * 0.5f + 0.5f) * _viewport.z,
              _viewport.y + (ndc.y * 0.5f + 0.5f) * _viewport.w};
    return true;
}

// Same mapping as Project, but from world space with the two matrices already multiplied, since it
// runs for each mesh vertex. The dot product yields view z alone, so a clipped vertex skips the
// full transform; `depth` is written even then.
bool WorldPass::ProjectWorld(const glm::vec3& world, float& depth, glm::vec2& pixels) const {
    const glm::vec4 point(world, 1.0f);
    depth = glm::dot(_viewDepthRow, point);
    if (depth < _near || depth > _far) return false;
    const glm::vec4 clip = _viewProjection * point;
    const float inverseW = 1.0f / clip.w;
    pixels = {_viewport.x + (clip.x * inverseW * 0.5f + 0.5f) * _viewport.z,
              _viewport.y + (clip.y * inverseW * 0.5f + 0.5f) * _viewport.w};
    return true;
}

bool WorldPass::Coarse(const glm::vec3& centre, float radius) const {
    const float depth = glm::dot(_viewDepthRow, glm::vec4(centre, 1.0f));
    // Compares sizes without dividing by depth. With radius 0.5 and 800 pixels per unit at
    // distance 1, a part at depth 60 is coarse (800 < 960) and one at depth 40 is not (800 > 640).
    // The floor at _near keeps the right side positive for centres behind the camera.
    return 2.0f * radius * _pixelsPerUnitAtOne < COARSE_BELOW * std::max(depth, _near);
}

bool WorldPass::Worthwhile(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c,
                           bool dropSpecks) const {
    // Whole triangle off one side of the viewport: nothing to draw.
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (maxX < _viewport.x || minX > _viewport.x + _viewport.z || maxY < _viewport.y ||
        minY > _viewport.y + _viewport.w)
        return false;
    // Under a pixel of area: it would colour at most one pixel, and costs
    // the drawer as much as a large one.
    if (!dropSpecks) return true;
    // The cross product is twice the signed area, hence the factor 2: legs of 2 and 1 pixels give
    // 2, an area of 1, which is kept. Taking abs makes the test independent of winding.
    const glm::vec2 ab = b - a, ac = c - a;
    return std::abs(ab.x * ac.y - ab.y * ac.x) >= 2.0f * MIN_TRIANGLE_AREA;
}

void WorldPass::Push(float depth, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    if (!Worthwhile(a.position, b.position, c.position)) return;
    PushChecked(depth, a, b, c);
}

void WorldPass::PushChecked(float depth, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                            int drawLayer) {
    Triangle t;
    t.depth = depth;
    // Shifted so that the lowest draw layer becomes 0. The difference must fit a byte, because the
    // sort uses it as a bucket number.
    t.layer = static_cast<std::uint8_t>(drawLayer - Material::MIN_DRAW_LAYER);
    t.v[0] = a;
    t.v[1] = b;
    t.v[2] = c;
    _triangles.push_back(t);
}

glm::vec4 WorldPass::Shade(const MeshRenderer::PartCache& cache, std::uint32_t i0, std::uint32_t i1,
                           std::uint32_t i2, const LightingSetup& lighting) {
    // The corners must come in front winding, or the normal points inwards and the face is lit
    // from the wrong side.
    glm::vec3 normal = glm::cross(cache.world[i1] - cache.world[i0], cache.world[i2] - cache.world[i0]);
    const float length = glm::length(normal);
    // Written as a negation so that a NaN length is caught too. The mark is stored as the
    // triangle's colour, so later frames skip it without trying again.
    if (!(length > 0.0f)) return glm::vec4(DEGENERATE);
    return glm::vec4(lighting.Shade(normal / length, glm::vec3(cache.albedo), cache.emission),
                     cache.albedo.a);
}

// A renderer without parts is treated as a single part, WHOLE, placed by the renderer's own
// transform. The cache vector belongs to the renderer and may grow in a later call, so the
// returned reference must be used up before the next part is requested.
MeshRenderer::PartCache& WorldPass::PartFor(const MeshRenderer& renderer, std::size_t index,
                                            const LightingSetup& lighting) {
    static const MeshPart WHOLE{};
    const bool compound = !renderer.parts.empty();
    const MeshPart& part = compound ? renderer.parts[index] : WHOLE;
    const Transform* bone = compound ? part.bone.Get() : nullptr;
    const Transform& own = renderer.GetTransform();
    const std::size_t slot = compound ? static_cast<std::size_t>(std::max(0, part.material)) : 0;
    const Material* material = renderer.MaterialForPart(slot);
    const glm::vec4 albedo = material ? material->Color() : glm::vec4(1.0f);
    const glm::vec3 emission = material ? material->Emission() : glm::vec3(0.0f);
    const int drawLayer = material ? material->DrawLayer() : 0;
    const MeshShape shape = compound ? part.shape : renderer.mesh;

    auto& caches = renderer._partCache;
    if (caches.size() <= index) caches.resize(index + 1);
    MeshRenderer::PartCache& cache = caches[index];
    // Only the transform that places the part is tracked. The other version is pinned to 0, so
    // movement that does not affect the part cannot force a rebuild.
    const std::uint64_t poseVersion = bone ? 0 : own.PoseVersion();
    const std::uint64_t boneVersion = bone ? bone->PoseVersion() : 0;
    // Unmoved and unchanged since the last frame: the world vertices and the
    // lit colours still hold; only the view changes (and with it, perhaps,
    // the detail the part needs).
    const bool unchanged = cache.valid && cache.poseVersion == poseVersion &&
                           cache.boneVersion == boneVersion && cache.bone == bone &&
                           cache.part.shape == shape && (!compound || cache.part == part) &&
                           cache.albedo == albedo && cache.emission == emission &&
                           cache.drawLayer == drawLayer && cache.lighting == lighting;
    // Detail is tested last because it relies on the cached centre and radius, which hold only for
    // an unchanged part. Crossing the size limit rebuilds everything, as the other mesh has its
    // own vertices and triangles.
    if (unchanged && cache.coarse == Coarse(cache.centre, cache.radius)) {
        ++_cachedParts;
        return cache;
    }

    glm::mat4 model = bone ? bone->LocalToWorldMatrix() : own.LocalToWorldMatrix();
    // Applied right to left: the part is scaled, rotated and offset, and then placed by its bone
    // or the renderer.
    if (compound)
        model = glm::translate(model, part.position) * glm::mat4_cast(EulerToQuat(part.rotation)) *
                glm::scale(glm::mat4(1.0f), part.scale);
    // Round primitives reach 0.5 from their centre across and 1 along y when tall.
    const bool tall = shape == MeshShape::Cylinder || shape == MeshShape::Capsule || shape == MeshShape::Cone;
    cache.centre = glm::vec3(model[3]);
    // The lengths of the matrix columns are the world scales along each axis. A cylinder scaled by
    // 1, 3, 1 takes the largest of 0.5, 3 and 0.5, so its radius is 3.
    cache.radius = std::max({0.5f * glm::length(glm::vec3(model[0])),
                             (tall ? 1.0f : 0.5f) * glm::length(glm::vec3(model[1])),
                             0.5f * glm::length(glm::vec3(model[2]))});
    cache.coarse = Coarse(cache.centre, cache.radius);
    const Mesh& mesh = Mesh::Primitive(shape, cache.coarse);
    cache.valid = true;
    cache.poseVersion = poseVersion;
    cache.boneVersion = boneVersion;
    cache.bone = bone;
    cache.part = part;
    // Without parts, `part` is the default WHOLE, so the shape really used is written over it for
    // the next comparison and for AddMesh.
    cache.part.shape = shape;
    cache.albedo = albedo;
    cache.emission = emission;
    cache.drawLayer = drawLayer;
    cache.lighting = lighting;
    // A mirroring scale turns the winding inside out.
    cache.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    cache.world.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        cache.world[i] = glm::vec3(model * glm::vec4(mesh.vertices[i], 1.0f));
    // Colours are worked out when a triangle is first drawn: faces turned
    // away are never shaded, which matters for parts that move every frame.
    cache.colors.assign(mesh.triangles.size(), glm::vec4(UNSHADED));
    return cache;
}

// Projects each part's vertices once, then walks its faces. The clip, facing and size tests come
// before lighting, so a triangle that is not drawn is never shaded.
void WorldPass::AddMesh(const MeshRenderer& renderer, const LightingSetup& lighting) {
    const bool compound = !renderer.parts.empty();
    const std::size_t partCount = compound ? renderer.parts.size() : 1;
    for (std::size_t p = 0; p < partCount; ++p) {
        MeshRenderer::PartCache& cache = PartFor(renderer, p, lighting);
        // Must be the same shape and detail that PartFor used, since the triangle indices point
        // into cache.world and cache.colors.
        const Mesh& mesh = Mesh::Primitive(cache.part.shape, cache.coarse);
        const float bias = renderer.depthBias + (compound ? renderer.parts[p].depthBias : 0.0f);

        // Buffers reused from part to part to save allocations. A clipped vertex leaves an old
        // value in `pixels`, so `inView` has to be checked before reading it.
        std::vector<float>& depths = _vertexDepths;
        std::vector<glm::vec2>& pixels = _pixelVertices;
        std::vector<char>& inView = _vertexInView;
        const std::size_t count = cache.world.size();
        pixels.resize(count);
        inView.resize(count);
        depths.resize(count);
        // Starts inverted so the first visible vertex sets both bounds. If none is visible the
        // extent stays negative, which does no harm because the corner test below skips every
        // triangle.
        glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (std::size_t i = 0; i < count; ++i) {
            inView[i] = ProjectWorld(cache.world[i], depths[i], pixels[i]) ? 1 : 0;
            if (!inView[i]) continue;
            low = glm::min(low, pixels[i]);
            high = glm::max(high, pixels[i]);
        }
        const glm::vec2 extent = high - low;
        // A part 4 by 3 pixels keeps its tiny triangles; one 6 by 3 drops them.
        const bool dropSpecks = std::max(extent.x, extent.y) >= SMALL_PART_SIZE;
        // Whole faces sort as one, by the eye's distance to the face's
        // centre: the two triangles of a quad never straddle a face lying on
        // it (grass on soil), and of two such faces the one on the eye's
        // side is the nearer, even where their view depths tie.
        for (std::size_t f = 0; f + 1 < mesh.faceStarts.size(); ++f) {
            // Entry f + 1 ends face f, so the last entry of faceStarts only marks the end.
            const std::uint32_t first = mesh.faceStarts[f], last = mesh.faceStarts[f + 1];
            glm::vec3 centre(0.0f);
            for (std::uint32_t t = first; t < last; ++t)
                for (std::uint32_t corner : mesh.triangles[t]) centre += cache.world[corner];
            // Each triangle contributes three corners. In a quad the two ends of the shared
            // diagonal count twice, which still averages to the middle of a parallelogram.
            centre /= 3.0f * static_cast<float>(last - first);
            // A positive bias moves the face nearer in the drawing order only: distance 10 with
            // bias 0.5 sorts as 9.5, while its pixels stay put.
            const float depth = glm::length(centre - _eye) - bias;
            for (std::uint32_t t = first; t < last; ++t) {
                const auto& tri = mesh.triangles[t];
                // Mirroring reverses the winding; swapping two corners restores it for both the
                // facing test and the normal.
                const std::uint32_t i0 = tri[0], i1 = cache.mirrored ? tri[2] : tri[1],
                                    i2 = cache.mirrored ? tri[1] : tri[2];
                // Any corner outside the clip range: the triangle is skipped whole.
                if (!inView[i0] || !inView[i1] || !inView[i2]) continue;
                // Seen from the eye, a front face winds one way on screen (pixels
                // have y up, so counter-clockwise is positive area).
                const glm::vec2 ab = pixels[i1] - pixels[i0], ac = pixels[i2] - pixels[i0];
                // Twice the signed area: negative for a front face, positive for one seen from
                // behind, zero when edge-on.
                const float facing = ab.x * ac.y - ab.y * ac.x;
                if (mesh.closed && facing >= 0.0f) continue;  // turned away from the eye
                if (!Worthwhile(pixels[i0], pixels[i1], pixels[i2], dropSpecks)) continue;
                glm::vec4& color = cache.colors[t];
                // `color` refers into the cache, so the result also serves later frames until
                // PartFor rebuilds the part.
                if (color.a == UNSHADED) color = Shade(cache, i0, i1, i2, lighting);
                if (color.a < 0.0f) continue;  // degenerate
                glm::vec4 shaded = color;
                // A one-sided quad seen from behind is lit as its front.
                if (!mesh.closed && facing > 0.0f) {
                    // Worked out afresh and kept out of the cache, which holds the front's colour.
                    // Triangles of no area were skipped above, so normalize has a length to divide
                    // by.
                    const glm::vec3 n = glm::normalize(
                        glm::cross(cache.world[i1] - cache.world[i0], cache.world[i2] - cache.world[i0]));
                    shaded = glm::vec4(lighting.Shade(-n, glm::vec3(cache.albedo), cache.emission),
                                       cache.albedo.a);
                }
                // A large bias could take the depth to zero or below, and the bitwise sort needs
                // positive values.
                PushChecked(std::max(depth, _near), Vertex(pixels[i0], shaded), Vertex(pixels[i1], shaded),
                            Vertex(pixels[i2], shaded), cache.drawLayer);
            }
        }
    }
}

void WorldPass::AddParticles(const ParticleSystem& system) {
    for (const Particle& p : system.Particles()) {
        const glm::vec3 view = glm::vec3(_view * glm::vec4(p.position, 1.0f));
        glm::vec2 centre;
        if (!Project(view, centre)) continue;
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // With age 1 of lifetime 4, life is 0.25, and a sizeOverLifetime of 1 to 0 scales the size
        // by 0.75.
        const float size = p.size * glm::mix(system.sizeOverLifetime.x, system.sizeOverLifetime.y, life);
        // Half the square's side in pixels: size 0.5 at depth 10 with 800 pixels per unit gives
        // 20. Project has already ensured that view.z is at least _near, so the division holds.
        const float radius = 0.5f * size * _pixelsPerUnitAtOne / view.z;
        if (radius < 0.05f) continue;
        const glm::vec4 color = p.color * glm::mix(glm::vec4(1.0f), system.colorOverLifetime, life);
        if (color.a <= 0.0f) continue;
        const float angle = glm::radians(p.rotation);
        const glm::vec2 u{std::cos(angle) * radius, std::sin(angle) * radius};
        // `v` is `u` turned by 90 degrees, so the four sums of plus or minus u and v are the
        // corners of a rotated square.
        const glm::vec2 v{-u.y, u.x};
        const DrawVertex c0 = Vertex(centre - u - v, color), c1 = Vertex(centre + u - v, color),
                         c2 = Vertex(centre + u + v, color), c3 = Vertex(centre - u + v, color);
        const float depth = glm::length(p.position - _eye);
        Push(depth, c0, c1, c2);
        Push(depth, c0, c2, c3);
    }
}

void WorldPass::AddTrail(const TrailRenderer& trail) {
    const float lifetime = trail.Time();
    if (lifetime <= 0.0f) return;
    // A copy, because the object's present position is appended below for drawing only. It joins
    // the ribbon to the object between laid points without touching the trail's own list.
    std::vector<TrailPoint> points = trail.Points();
    const glm::vec3 head = trail.GetTransform().Position();
    if (trail.emitting && !points.empty() && points.back().position != head) points.push_back({head, _now});
    if (points.size() < 2) return;

    struct Node {
        glm::vec2 pixels{0.0f};
        float depth = 0.0f;
        float halfWidth = 0.0f;
        glm::vec4 color{1.0f};
        bool visible = false;
    };
    std::vector<Node> nodes(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 view = glm::vec3(_view * glm::vec4(points[i].position, 1.0f));
        Node& n = nodes[i];
        n.visible = Project(view, n.pixels);
        n.depth = glm::length(points[i].position - _eye);
        // 0 at the newest point, 1 at the end of its life.
        const float age = std::clamp((_now - points[i].time) / lifetime, 0.0f, 1.0f);
        // Points nearer than _near are not drawn, but their width is still computed, so the floor
        // prevents a division by zero.
        n.halfWidth = 0.5f * glm::mix(trail.startWidth, trail.endWidth, age) * _pixelsPerUnitAtOne /
                      std::max(view.z, _near);
        n.color = glm::mix(trail.startColor, trail.endColor, age);
    }
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const Node &a = nodes[i], &b = nodes[i + 1];
        if (!a.visible || !b.visible) continue;
        glm::vec2 along = b.pixels - a.pixels;
        const float length = glm::length(along);
        // Two points on nearly the same pixel give no usable direction for the ribbon's sides.
        if (length < 1e-3f) continue;
        along /= length;
        const glm::vec2 side{-along.y, along.x};
        const DrawVertex a0 = Vertex(a.pixels - side * a.halfWidth, a.color),
                         a1 = Vertex(a.pixels + side * a.halfWidth, a.color),
                         b0 = Vertex(b.pixels - side * b.halfWidth, b.color),
                         b1 = Vertex(b.pixels + side * b.halfWidth, b.color);
        const float depth = (a.depth + b.depth) * 0.5f;
        Push(depth, a0, b0, b1);
        Push(depth, a0, b1, a1);
    }
}

void WorldPass::SortBackToFront() {
    // Depths are positive (nearer ones were clipped), so their IEEE bit
    // patterns order like unsigned integers; inverted, far comes first. A
    // stable radix sort keeps equal depths in the order they were added; a
    // last pass on the draw layer puts lower layers first, depth order kept
    // within each.
    const std::size_t count = _triangles.size();
    // Small keys are sorted instead of whole triangles, and Draw follows their indices.
    _order.resize(count);
    _orderScratch.resize(count);
    bool layered = false;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &_triangles[i].depth, sizeof bits);
        _order[i] = {~bits, static_cast<std::uint32_t>(i), _triangles[i].layer};
        layered = layered || _triangles[i].layer != _triangles[0].layer;
    }
    auto pass = [&](auto byteOf) {
        // Counts are stored one slot up, so after the running sum each slot holds its bucket's
        // first position. For bytes 3, 1, 3 bucket 1 starts at 0 and bucket 3 at 1, and the two 3s
        // keep their order.
        std::size_t buckets[257] = {};
        for (const SortKey& key : _order) ++buckets[byteOf(key) + 1];
        for (int b = 0; b < 256; ++b) buckets[b + 1] += buckets[b];
        for (const SortKey& key : _order) _orderScratch[buckets[byteOf(key)]++] = key;
        _order.swap(_orderScratch);
    };
    // Lowest byte first, relying on each pass being stable. Depth 2 (0x40000000) inverts to
    // 0xBFFFFFFF and depth 1 (0x3F800000) to 0xC07FFFFF, so the farther one sorts first.
    for (int shift = 0; shift < 32; shift += 8)
        pass([shift](const SortKey& key) { return (key.bits >> shift) & 0xffu; });
    // Skipped when all triangles share one layer, as it would change nothing.
    if (layered) pass([](const SortKey& key) { return std::uint32_t{key.layer}; });
}

// The camera fields must be set before any Add method runs, since projection, detail and trail
// ages all read them.
void WorldPass::Draw(const Camera& camera, const LightingSetup& lighting, DrawList& list) {
    _view = camera.ViewMatrix();
    _projection = camera.ProjectionMatrix();
    _viewProjection = _projection * _view;
    _viewDepthRow = glm::row(_view, 2);
    _eye = camera.GetTransform().Position();
    _viewport = camera.PixelRect();
    // Kept above zero because depths are divided by and sorted as positive floats.
    _near = std::max(camera.nearClipPlane, 1e-4f);
    _far = camera.farClipPlane;
    _pixelsPerUnitAtOne = camera.PixelsPerUnitAt(1.0f);
    _now = Engine::TryCurrent() ? Engine::TryCurrent()->Time().time : 0.0f;
    _triangles.clear();
    _cachedParts = 0;

    const int mask = camera.cullingMask;
    for (const MeshRenderer* renderer : EnabledSet<MeshRenderer>::Items())
        if (InMask(mask, renderer->GetGameObject().Layer())) AddMesh(*renderer, lighting);
    for (const ParticleSystem* system : EnabledSet<ParticleSystem>::Items())
        if (InMask(mask, system->GetGameObject().Layer())) AddParticles(*system);
    for (const TrailRenderer* trail : EnabledSet<TrailRenderer>::Items())
        if (InMask(mask, trail->GetGameObject().Layer())) AddTrail(*trail);

    SortBackToFront();

    const glm::vec2 size = list.Size();
    const bool fullFrame =
        _viewport.x <= 0.0f && _viewport.y <= 0.0f && _viewport.z >= size.x && _viewport.w >= size.y;
    if (!fullFrame) list.SetClip(_viewport);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        // The clear colour is used only when the view covers the whole frame and nothing has been
        // listed yet. Otherwise the background is a rectangle, appended after the earlier commands
        // and limited to this viewport.
        if (fullFrame && list.Commands().empty())
            list.SetClearColor(camera.backgroundColor);
        else
            list.AddRect(_viewport, camera.backgroundColor);
    }
    for (const SortKey& key : _order) {
        const Triangle& t = _triangles[key.index];
        list.AddTriangle(t.v[0], t.v[1], t.v[2]);
    }
    if (!fullFrame) list.ResetClip();
    _triangleCount = _triangles.size();
}

}  // namespace engine
