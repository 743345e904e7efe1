/*
 * Builds the primitive meshes once and hands out shared constant references. Round shapes are
 * profiles of (radius, y) points that MakeLathe spins around the y axis; the box and quad are
 * listed by hand. Builders append triangles and note in faceStarts where each flat face begins,
 * then Finished adds the closing entry. Primitive runs every builder on its first call and
 * afterwards only picks a result.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Detail of the round shapes: around the y axis, pole to pole of a sphere,
// per hemisphere of a capsule; the coarse set is for things a few pixels across.
struct Detail {
    int segments;
    int sphereRings;
    int capRings;
};
constexpr Detail FINE{12, 7, 3};
constexpr Detail COARSE{6, 4, 1};

// Turns every triangle of a convex mesh centred on the origin outwards.
void OrientOutwards(Mesh& mesh) {
    for (auto& t : mesh.triangles) {
        const glm::vec3 a = mesh.vertices[t[0]], b = mesh.vertices[t[1]], c = mesh.vertices[t[2]];
        // The cross product is the face normal and the average of the corners points away from the
        // origin. A negative dot product means the normal points inwards, and swapping two corners
        // flips it. Builders that end with this step can therefore list corners in either winding.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f) < 0.0f) std::swap(t[1], t[2]);
    }
}

// Corners must follow the outline, since the quad is split along the diagonal a-c. The start is
// noted before the triangles are added, so both belong to one face.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.faceStarts.push_back(static_cast<std::uint32_t>(mesh.triangles.size()));
    mesh.triangles.push_back({a, b, c});
    mesh.triangles.push_back({a, c, d});
}

Mesh MakeBox() {
    Mesh mesh;
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: vertex 5 (binary 101) is (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    AddQuad(mesh, 0, 1, 3, 2);  // -z
    AddQuad(mesh, 4, 5, 7, 6);  // +z
    AddQuad(mesh, 0, 1, 5, 4);  // -y
    AddQuad(mesh, 2, 3, 7, 6);  // +y
    AddQuad(mesh, 0, 2, 6, 4);  // -x
    AddQuad(mesh, 1, 3, 7, 5);  // +x
    OrientOutwards(mesh);
    return mesh;
}

// Rings of vertices around y from a list of (radius, y) profile points,
// joined into bands; the first and last points may be poles (radius 0).
Mesh MakeLathe(const std::vector<glm::vec2>& profile, int segments) {
    Mesh mesh;
    std::vector<std::uint32_t> ringStart;
    for (const glm::vec2& p : profile) {
        ringStart.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
        // A pole is one vertex instead of a whole ring. The test is exact, so profiles must write
        // a literal 0 there; a tiny rounded radius would make a full ring of nearly equal points.
        if (p.x == 0.0f) {
            mesh.vertices.push_back({0.0f, p.y, 0.0f});
            continue;
        }
        for (int s = 0; s < segments; ++s) {
            const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            mesh.vertices.push_back({p.x * std::cos(angle), p.y, p.x * std::sin(angle)});
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        const bool lowPole = profile[r].x == 0.0f, highPole = profile[r + 1].x == 0.0f;
        const auto count = static_cast<std::uint32_t>(segments);
        for (std::uint32_t s = 0; s < count; ++s) {
            // Wraps the last segment back to the first: with 12 segments, s = 11 joins vertex 0
            // and closes the seam.
            const std::uint32_t n = (s + 1) % count;
            // a and b lie on the lower ring, c and d on the upper one. At a pole its two corners
            // are the same vertex, which leaves one triangle instead of a quad.
            const std::uint32_t a = lowPole ? ringStart[r] : ringStart[r] + s;
            const std::uint32_t b = lowPole ? ringStart[r] : ringStart[r] + n;
            const std::uint32_t c = highPole ? ringStart[r + 1] : ringStart[r + 1] + n;
            const std::uint32_t d = highPole ? ringStart[r + 1] : ringStart[r + 1] + s;
            // AddQuad notes its own face start, so only the single triangles need it here. A fine
            // cylinder gets 12 + 12 + 12 = 36 faces from 48 triangles.
            if (lowPole || highPole)
                mesh.faceStarts.push_back(static_cast<std::uint32_t>(mesh.triangles.size()));
            if (lowPole)
                mesh.triangles.push_back({a, c, d});
            else if (highPole)
                mesh.triangles.push_back({a, b, c});
            else
                AddQuad(mesh, a, b, c, d);
        }
    }
    OrientOutwards(mesh);
    return mesh;
}

std::vector<glm::vec2> HemisphereProfile(float centreY, float radius, int rings, bool top) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= rings; ++i) {
        // From the equator (i = 0) to the pole (i = rings).
        const float angle = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        // The cosine of a rounded half pi is not exactly 0, and MakeLathe recognises a pole only
        // by an exact 0.
        const float r = i == rings ? 0.0f : radius * std::cos(angle);
        const float y = radius * std::sin(angle);
        points.push_back({r, top ? centreY + y : centreY - y});
    }
    return points;
}

Mesh MakeSphere(const Detail& detail) {
    std::vector<glm::vec2> profile;
    const int rings = detail.sphereRings;
    for (int i = 0; i <= rings; ++i) {
        const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
        // Four rings give radii 0, 0.354, 0.5, 0.354 and 0, with both ends forced to exact poles.
        const float r = (i == 0 || i == rings) ? 0.0f : 0.5f * std::sin(angle);
        profile.push_back({r, -0.5f * std::cos(angle)});
    }
    return MakeLathe(profile, detail.segments);
}

Mesh MakeCylinder(const Detail& detail) {
    // The outer points are the cap centres, so the caps come out as wedges around a pole. The
    // shape has radius 0.5 and height 2.
    return MakeLathe({{0.0f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}}, detail.segments);
}

Mesh MakeCone(const Detail& detail) {
    return MakeLathe({{0.0f, -1.0f}, {0.5f, -1.0f}, {0.0f, 1.0f}}, detail.segments);
}

Mesh MakeCapsule(const Detail& detail) {
    // HemisphereProfile starts at the equator, so the bottom half is reversed to make the profile
    // climb from pole to pole. The two equators at y = -0.5 and 0.5 then become neighbours, and
    // the band between them is the straight side. Total height is 2.
    auto bottom = HemisphereProfile(-0.5f, 0.5f, detail.capRings, false);
    std::vector<glm::vec2> profile(bottom.rbegin(), bottom.rend());  // pole first
    auto top = HemisphereProfile(0.5f, 0.5f, detail.capRings, true);
    profile.insert(profile.end(), top.begin(), top.end());
    return MakeLathe(profile, detail.segments);
}

Mesh MakeQuad() {
    Mesh mesh;
    // A flat sheet encloses no volume. OrientOutwards could not orient it either, because its
    // normal is at right angles to every point in its plane, so the winding is fixed by hand.
    mesh.closed = false;
    mesh.vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    // Facing −z: cross(b − a, c − a) = (0, 0, −1).
    mesh.triangles = {{0, 2, 1}, {0, 3, 2}};
    mesh.faceStarts = {0};
    return mesh;
}

// Closes the face list with the triangle count.
Mesh Finished(Mesh mesh) {
    // Face i covers triangles faceStarts[i] up to, not including, faceStarts[i + 1]; this entry
    // ends the last face. A box gets 0, 2, 4, 6, 8, 10, 12. Call it once, after the last triangle
    // is added.
    mesh.faceStarts.push_back(static_cast<std::uint32_t>(mesh.triangles.size()));
    return mesh;
}

}  // namespace

const Mesh& Mesh::Primitive(MeshShape shape, bool coarse) {
    // Static locals live until the program ends, so callers may keep the returned reference. The
    // box and quad have a single level of detail and ignore `coarse`.
    static const Mesh box = Finished(MakeBox()), quad = Finished(MakeQuad());
    static const Mesh sphere[2] = {Finished(MakeSphere(FINE)), Finished(MakeSphere(COARSE))};
    static const Mesh cylinder[2] = {Finished(MakeCylinder(FINE)), Finished(MakeCylinder(COARSE))};
    static const Mesh capsule[2] = {Finished(MakeCapsule(FINE)), Finished(MakeCapsule(COARSE))};
    static const Mesh cone[2] = {Finished(MakeCone(FINE)), Finished(MakeCone(COARSE))};
    const int detail = coarse ? 1 : 0;
    switch (shape) {
        case MeshShape::Box:
            return box;
        case MeshShape::Sphere:
            return sphere[detail];
        case MeshShape::Cylinder:
            return cylinder[detail];
        case MeshShape::Capsule:
            return capsule[detail];
        case MeshShape::Quad:
            return quad;
        case MeshShape::Cone:
            return cone[detail];
    }
    // Reached only by a value outside the listed shapes, which is drawn as a box.
    return box;
}

}  // namespace engine
