// Ray casts: closest hit, layer masks, triggers, and 3D directions in the plane.
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Casts rays through a fixed row of three boxes and checks which one is hit first, and where.
// SetUp places the boxes before each test, so a test can move them or change their layers without
// touching the others. The tests cast without running a step in between, so a cast has to see
// changes to transforms, layers and settings by itself. The near faces, at x = 2, 4 and 6, are
// what the expected distances rest on.
class Raycasts : public PhysicsTest {
protected:
    // Along +x from the origin: a trigger at 2, a box on layer 9 at 4, a
    // box on layer 0 at 6 (each 1 wide, 2 high).
    void SetUp() override {
        Box("Trigger", {2.5f, 0, 0}, {1, 2, 1}, true);
        Box("Board", {4.5f, 0, 0}, {1, 2, 1}).SetLayer(9);
        Box("Wall", {6.5f, 0, 0}, {1, 2, 1});
    }
    // Turns a miss into an empty name, so a table row can expect "nothing" in the same way as it
    // expects a box.
    std::string HitName(glm::vec3 origin, glm::vec3 direction, float distance, std::uint32_t mask,
                        QueryTriggers triggers = QueryTriggers::UseSettings) {
        auto hit = Physics::Raycast(origin, direction, distance, mask, triggers);
        return hit ? hit->HitCollider->GetGameObject().Name() : "";
    }
};

}  // namespace

// The ray runs at z = 3, well outside the boxes' depth of 1, and still hits: depth does not decide
// a hit, and the hit point keeps the z of the ray.
TEST_F(Raycasts, ClosestHitWithPointNormalAndDistance) {
    auto hit = Physics::Raycast({0, 0.5f, 3}, {1, 0, 0}, 30.0f, Physics::ALL_LAYERS);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->HitCollider->GetGameObject().Name(), "Board");
    // The boxes here have a collider but no rigid body, so there is no body to report.
    EXPECT_EQ(hit->HitBody, nullptr);
    EXPECT_NEAR(hit->Distance, 4.0f, 1e-4f);
    EXPECT_TRUE(Near(hit->Point, {4, 0.5f, 3}, 1e-4f));
    EXPECT_TRUE(Near(hit->Normal, {-1, 0, 0}, 1e-5f));
}

TEST_F(Raycasts, MasksTriggersReachAndDirection) {
    const std::uint32_t all = Physics::ALL_LAYERS;
    // Each layer is one bit of the mask; this clears bit 9, the layer of the board.
    const std::uint32_t noBoard = all & ~(1u << 9);
    const float diagonal = std::sqrt(0.5f);
    struct Case {
        const char* what;
        glm::vec3 direction;
        float distance;
        std::uint32_t mask;
        QueryTriggers triggers;
        const char* expected;
    };
    // The near face of the board is at x = 4, so a reach of 3.9 misses and 4.1 hits. On the
    // diagonal, 5.6 units of ray get to x = 3.96 and 5.7 units to x = 4.03.
    const Case cases[] = {
        {"triggers are skipped by the project setting",
         {1, 0, 0},
         30,
         all,
         QueryTriggers::UseSettings,
         "Board"},
        {"a caller may ask for triggers", {1, 0, 0}, 30, all, QueryTriggers::Collide, "Trigger"},
        {"the mask leaves the board out", {1, 0, 0}, 30, noBoard, QueryTriggers::UseSettings, "Wall"},
        {"layer 0 only", {1, 0, 0}, 30, 1u, QueryTriggers::UseSettings, "Wall"},
        {"no layer", {1, 0, 0}, 30, 0u, QueryTriggers::UseSettings, ""},
        {"too short", {1, 0, 0}, 3.9f, all, QueryTriggers::UseSettings, ""},
        {"length of the direction does not matter",
         {7, 0, 0},
         4.1f,
         all,
         QueryTriggers::UseSettings,
         "Board"},
        // At 45° out of the plane 4 / 0.707 = 5.66 units of ray reach x = 4.
        {"reach in the plane shrinks with z",
         {diagonal, 0, diagonal},
         5.6f,
         all,
         QueryTriggers::UseSettings,
         ""},
        {"reach in the plane with z",
         {diagonal, 0, diagonal},
         5.7f,
         all,
         QueryTriggers::UseSettings,
         "Board"},
        {"a direction along z hits nothing", {0, 0, 1}, 30, all, QueryTriggers::Collide, ""},
        {"a zero direction hits nothing", {0, 0, 0}, 30, all, QueryTriggers::Collide, ""},
        {"a negative distance hits nothing", {1, 0, 0}, -1, all, QueryTriggers::Collide, ""},
        {"away from everything", {-1, 0, 0}, 30, all, QueryTriggers::Collide, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName({0, 0, 0}, c.direction, c.distance, c.mask, c.triggers), c.expected) << c.what;
}

TEST_F(Raycasts, DistanceAndPointFollowTheThreeDimensionalRay) {
    const float diagonal = std::sqrt(0.5f);
    auto hit = Physics::Raycast({0, 0, 1}, {diagonal, 0, diagonal}, 30.0f, Physics::ALL_LAYERS);
    ASSERT_TRUE(hit);
    // The distance is measured along the ray in space, 4 / 0.707 = 5.66, not in the plane. Over
    // that length z grows by 4 as well, from 1 to 5.
    EXPECT_NEAR(hit->Distance, 4.0f / diagonal, 1e-3f);
    EXPECT_TRUE(Near(hit->Point, {4, 0, 5}, 1e-3f));
}

TEST_F(Raycasts, ProjectSettingCanLetRaysHitTriggers) {
    PhysicsSettings settings;
    settings.QueriesHitTriggers = true;
    physics.SetSettings(settings);
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 30, Physics::ALL_LAYERS), "Trigger");
    // A choice made by the caller wins over the project setting, which still lets rays hit
    // triggers here.
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 30, Physics::ALL_LAYERS, QueryTriggers::Ignore), "Board");
}

TEST_F(Raycasts, DefaultMaskLeavesOutIgnoreRaycastAndSeesLayerChangesAtOnce) {
    GameObject* board = engine.Find("Board");
    // The default mask lacks the bit of this layer, so the ray passes the board and reaches the
    // wall behind it.
    board->SetLayer(Physics::IGNORE_RAYCAST_LAYER);
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 30, Physics::DEFAULT_RAYCAST_LAYERS), "Wall");
    board->SetLayer(9);
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 30, Physics::DEFAULT_RAYCAST_LAYERS), "Board");
}

TEST_F(Raycasts, MovedCollidersAreHitWhereCodePutThem) {
    GameObject* wall = engine.Find("Wall");
    // The wall now spans x = 0.5 to 1.5, in front of the other two boxes. A cast that used its old
    // place would return the board.
    wall->GetTransform().SetPosition({1.0f, 0, 0});
    EXPECT_EQ(HitName({0, 0, 0}, {1, 0, 0}, 30, Physics::ALL_LAYERS), "Wall");
}
