// Shapes seen along z: projections of rotated and scaled colliders, capsules
// and spheres, shapes too small for Box2D, and debug outlines.
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Checks the flat shapes that colliders get when seen along z, mostly by casting a ray along +x
// and comparing how far it gets with the expected edge. Objects stand at x = 5, so a shape with
// half width w should be met at 5 - w. Objects made in a loop are destroyed at the end of each
// pass, or the next ray could meet the old one. The last test reads the outlines directly instead
// of casting.
class Shapes : public PhysicsTest {
protected:
    /// Distance from `origin` along +x to the first thing hit (or -1).
    float Reach(glm::vec3 origin) {
        auto hit = World().Raycast(origin, {1, 0, 0}, 50.0f, Physics::ALL_LAYERS);
        // A hit distance is not negative, so -1 cannot be mistaken for one.
        return hit ? hit->Distance : -1.0f;
    }
};

}  // namespace

TEST_F(Shapes, BoxIsSeenAlongZUnderItsFullRotationAndScale) {
    // A 2 × 1 × 0.2 box: yawed by 90° its x extent is its depth.
    struct Case {
        const char* what;
        glm::vec3 euler;
        glm::vec3 scale;
        float halfWidth;
    };
    // Half widths follow from the size of 2 × 1 × 0.2: a yaw of 90° turns the depth to the side,
    // 0.2 / 2 = 0.1; a quarter turn in the plane does so with the height, 1 / 2 = 0.5; a scale of
    // 3 gives 2 × 3 / 2 = 3.
    const Case cases[] = {
        {"unrotated", {0, 0, 0}, {1, 1, 1}, 1.0f}, {"yaw 90", {0, 90, 0}, {1, 1, 1}, 0.1f},
        {"yaw 180", {0, 180, 0}, {1, 1, 1}, 1.0f}, {"turned in the plane", {0, 0, 90}, {1, 1, 1}, 0.5f},
        {"scaled", {0, 0, 0}, {3, 1, 1}, 3.0f},
    };
    for (const Case& c : cases) {
        GameObject& box = Box("Box", {5, 0, 0}, {2, 1, 0.2f});
        box.GetTransform().SetEulerAngles(c.euler);
        box.GetTransform().SetLocalScale(c.scale);
        EXPECT_NEAR(Reach({0, 0, 0}), 5.0f - c.halfWidth, 1e-3f) << c.what;
        Engine::Destroy(box);
    }
}

TEST_F(Shapes, CapsulesAndSpheres) {
    // Capsule radius 0.5, height 2 (round ends centred 0.5 from its middle) at x = 5.
    const float top = 5.0f - std::sqrt(0.25f - 0.4f * 0.4f);  // a ray at y = 0.9 meets the upper end here
    struct Case {
        const char* what;
        CapsuleCollider::Axis axis;
        glm::vec3 euler;
        glm::vec3 scale;
        float rayY;
        float reach;  // -1: the ray misses
    };
    // The upright capsule ends at y = 1, so a ray at 1.1 misses. Lying down, its half length of 1
    // faces the ray and gives 4.0. In the last case the z scale of 2 doubles the radius to 1,
    // which gives 4.0 too.
    const Case cases[] = {
        {"upright, through the middle", CapsuleCollider::Axis::Y, {0, 0, 0}, {1, 1, 1}, 0.0f, 4.5f},
        {"upright, near the top", CapsuleCollider::Axis::Y, {0, 0, 0}, {1, 1, 1}, 0.9f, top},
        {"upright, above the top", CapsuleCollider::Axis::Y, {0, 0, 0}, {1, 1, 1}, 1.1f, -1.0f},
        {"upright and yawed: the same", CapsuleCollider::Axis::Y, {0, 70, 0}, {1, 1, 1}, 0.9f, top},
        {"lying along x", CapsuleCollider::Axis::X, {0, 0, 0}, {1, 1, 1}, 0.0f, 4.0f},
        {"tipped over in the plane", CapsuleCollider::Axis::Y, {0, 0, 90}, {1, 1, 1}, 0.0f, 4.0f},
        {"along z: a circle", CapsuleCollider::Axis::Z, {0, 0, 0}, {1, 1, 1}, 0.0f, 4.5f},
        {"along z: nothing above the circle", CapsuleCollider::Axis::Z, {0, 0, 0}, {1, 1, 1}, 0.6f, -1.0f},
        {"radius scales with the wider cross axis",
         CapsuleCollider::Axis::Y,
         {0, 0, 0},
         {1, 1, 2},
         0.0f,
         4.0f},
    };
    for (const Case& c : cases) {
        GameObject& object = engine.CreateGameObject("Capsule");
        object.GetTransform().SetPosition({5, 0, 0});
        object.GetTransform().SetEulerAngles(c.euler);
        object.GetTransform().SetLocalScale(c.scale);
        // Only the direction is set, so the expected reaches rest on the collider's default radius
        // and height.
        object.AddComponent<CapsuleCollider>().SetDirection(c.axis);
        EXPECT_NEAR(Reach({0, c.rayY, 0}), c.reach, 2e-3f) << c.what;
        Engine::Destroy(object);
    }

    GameObject& ball = engine.CreateGameObject("Ball");
    ball.GetTransform().SetPosition({5, 0, 0});
    ball.GetTransform().SetLocalScale({1, 3, 1});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    // A sphere stays round under uneven scale: 0.5 × 3 = 1.5, so the ray stops at 3.5 although the
    // x scale is 1.
    EXPECT_NEAR(Reach({0, 0, 0}), 3.5f, 1e-3f) << "radius times the largest scale";
}

TEST_F(Shapes, ShapeTooSmallForBox2DHasNoFixtureButKeepsObjectAndLayer) {
    // Box2D 2.4.1 would make each of these a 2 × 2 box.
    const glm::vec3 sizes[] = {{0, 1, 1}, {1e-4f, 1, 1}, {1, 0.004f, 1}, {0, 0, 0}};
    for (const glm::vec3& size : sizes) {
        GameObject& piece = Box("Piece", {5, 0, 0}, size);
        piece.SetLayer(16);
        auto& body = piece.AddComponent<RigidBody>();
        // Without gravity the piece stays at y = 0 during the step, where the ray below looks for
        // it.
        body.SetGravityScale(0.0f);
        Steps(1);
        EXPECT_FALSE(ColliderOf(piece).HasShape()) << size.x << " × " << size.y;
        // Being in the world and having a shape are separate: the collider stays registered even
        // when there is nothing to collide with.
        EXPECT_TRUE(ColliderOf(piece).IsInWorld());
        EXPECT_EQ(piece.Layer(), 16);
        // A 2 × 2 box around x = 5 would reach from y = -1 to 1 and stop this ray at 4.
        EXPECT_EQ(Reach({0, 0.5f, 0}), -1.0f) << "nothing where a 2 × 2 box would be";
        Engine::Destroy(piece);
    }
    GameObject& thin = Box("Thin", {5, 0, 0}, {1, 0.01f, 1});
    EXPECT_NEAR(Reach({0, 0, 0}), 4.5f, 1e-3f) << "a thin shape above the limit collides";

    // A board cut at its very end: scaled to zero length it loses its shape,
    // and a falling box goes through where it was.
    thin.GetTransform().SetLocalScale({0, 1, 1});
    Steps(1);
    EXPECT_FALSE(ColliderOf(thin).HasShape());
    RigidBody& box = BodyBox("Box", {5, 1, 0}, {0.5f, 0.5f, 0.5f});
    Steps(30);
    // Had the shape remained, the box would have come to rest on it at about y = 0.26.
    EXPECT_LT(box.GetTransform().Position().y, -0.5f);
    thin.GetTransform().SetLocalScale({1, 1, 1});
    Steps(1);
    // Losing the shape is not final: the collider builds it again once the scale gives it a usable
    // size.
    EXPECT_TRUE(ColliderOf(thin).HasShape());
}

TEST_F(Shapes, OutlinesAreTheSimulatedShapesInWorldSpace) {
    GameObject& box = Box("Box", {1, 2, 3}, {2, 1, 1});
    box.GetTransform().SetEulerAngles({0, 0, 90});
    Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    auto outlines = Physics::DebugOutlines();
    ASSERT_EQ(outlines.size(), 2u);
    // Finds the box by its collider, so the test does not depend on the order of the outlines.
    const ColliderOutline& outline = outlines[0].Source == &ColliderOf(box) ? outlines[0] : outlines[1];
    EXPECT_FALSE(outline.IsTrigger);
    EXPECT_EQ(outline.BodyMotion, ColliderOutline::Motion::Static);
    ASSERT_EQ(outline.Polygons.size(), 1u);
    ASSERT_EQ(outline.Polygons[0].size(), 4u);
    // Starts the bounds inside out, so the first corner replaces both of them.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : outline.Polygons[0]) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Turned by 90°, the 2 × 1 box is 1 wide and 2 high around (1, 2): x from 0.5 to 1.5, y from 1
    // to 3. The outline is flat and lies at the object's own z of 3.
    EXPECT_TRUE(Near(low, {0.5f, 1, 3}, 1e-4f));
    EXPECT_TRUE(Near(high, {1.5f, 3, 3}, 1e-4f));
}
