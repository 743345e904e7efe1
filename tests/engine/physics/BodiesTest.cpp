// Rigid bodies: falling, landing, code-written poses, kinematic bodies,
// the depenetration limit, mass, and leaving the world.
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

class Bodies : public PhysicsTest {};

}  // namespace

TEST_F(Bodies, BoxFallsAndLandsOnStaticFloorWithUpwardNormal) {
    GameObject& floor = Box("Floor", {0, 0, 0}, {10, 1, 1});
    auto& floorLog = floor.AddComponent<ContactRecorder>();
    RigidBody& box = BodyBox("Box", {0, 3, 0.5f}, {1, 1, 1});
    auto& boxLog = box.GetGameObject().AddComponent<ContactRecorder>();

    // One step is 0.02 s, so this is 2 s: enough to fall the 2 units between the box's underside
    // at 2.5 and the floor's top at 0.5, and then to settle.
    Steps(100);

    const glm::vec3 rest = box.GetTransform().Position();
    // The floor's top at 0.5 plus half the box's height gives 1.0.
    EXPECT_NEAR(rest.y, 1.0f, 0.02f);
    EXPECT_EQ(rest.z, 0.5f) << "z is for drawing only and stays";
    // The box goes on touching the floor for the rest of the run, but an entry is reported when
    // the touch begins and not again for each step.
    ASSERT_EQ(boxLog.collisions.size(), 1u);
    const Collision& landing = boxLog.collisions[0];
    EXPECT_EQ(landing.Other, &ColliderOf(floor));
    EXPECT_EQ(landing.OtherObject, &floor);
    EXPECT_EQ(landing.OtherBody, nullptr);
    EXPECT_EQ(landing.ThisCollider, &ColliderOf(box.GetGameObject()));
    ASSERT_FALSE(landing.Contacts.empty());
    for (const ContactPoint& p : landing.Contacts) {
        // The normal points from the other collider towards the one being told, so the box gets up
        // and the floor, checked below, gets down for the same landing.
        EXPECT_TRUE(Near(p.Normal, {0, 1, 0}, 1e-4f));
        EXPECT_NEAR(p.Point.y, 0.5f, 0.05f);
        // Box2D works in two dimensions, so z has to be filled in: the point has the box's 0.5,
        // not the floor's 0.
        EXPECT_EQ(p.Point.z, 0.5f);
    }
    // The speed of the approach, from before the contact stopped the box; taken afterwards it
    // would be close to 0.
    EXPECT_LT(landing.RelativeVelocity.y, -3.0f) << "the box was falling onto the floor";

    ASSERT_EQ(floorLog.collisions.size(), 1u);
    EXPECT_EQ(floorLog.collisions[0].OtherBody, &box);
    EXPECT_TRUE(Near(floorLog.collisions[0].Contacts[0].Normal, {0, -1, 0}, 1e-4f));
}

TEST_F(Bodies, TeleportedSleepingBodyCollidesAgain) {
    Box("Floor", {0, 0, 0}, {10, 1, 1});
    RigidBody& box = BodyBox("Box", {0, 1.5f, 0}, {1, 1, 1});
    auto& log = box.GetGameObject().AddComponent<ContactRecorder>();
    // Stops as soon as the body sleeps, with 200 steps as a limit so that a body that stays awake
    // fails the next check instead of looping on.
    for (int i = 0; i < 200 && !box.IsSleeping(); ++i) Steps(1);
    ASSERT_TRUE(box.IsSleeping());
    ASSERT_EQ(log.collisions.size(), 1u);

    // Still above the floor, which reaches from x = -5 to 5, so the box lands a second time.
    // Leaving the floor ends the first contact, and that is why a second entry is counted.
    box.GetTransform().SetPosition({3, 3, 0});
    Steps(1);
    EXPECT_FALSE(box.IsSleeping()) << "a pose written by code wakes the body";
    Steps(100);

    EXPECT_TRUE(Near(box.GetTransform().Position(), {3, 1, 0}, 0.02f));
    EXPECT_EQ(log.collisions.size(), 2u);
}

TEST_F(Bodies, WrittenPoseMovesBodyBeforeNextStepAndKeepsVelocity) {
    RigidBody& box = BodyBox("Box", {0, 0, 0}, {1, 1, 1});
    box.SetGravityScale(0.0f);
    box.SetVelocity({1, 0, 0});
    Steps(1);
    box.GetTransform().SetPosition({5, 2, 0});
    Steps(1);
    // The written x of 5 is taken over first, then the step adds 1 unit/s * 0.02 s, giving 5.02.
    // Reading the pose after the step would lose either the write or the movement.
    EXPECT_TRUE(Near(box.GetTransform().Position(), {5.02f, 2, 0}, 1e-4f));
    EXPECT_TRUE(Near(box.Velocity(), {1, 0, 0}, 1e-5f));
}

TEST_F(Bodies, KinematicBodyMovesOnlyWhenMovedAndStopsWhenMadeKinematic) {
    RigidBody& lift = BodyBox("Lift", {0, 0, 0}, {1, 1, 1}, true);
    Steps(10);
    EXPECT_EQ(lift.GetTransform().Position(), glm::vec3(0, 0, 0)) << "no gravity on a kinematic body";

    RigidBody& ball = BodyBox("Ball", {5, 0, 0}, {1, 1, 1});
    ball.SetVelocity({2, 3, 7});
    EXPECT_EQ(ball.Velocity(), glm::vec3(2, 3, 0)) << "velocity lives in the plane";
    Steps(5);
    // A kinematic body in Box2D keeps moving at the velocity it has, so the switch must clear it
    // or the ball would drift on.
    ball.SetKinematic(true);
    const glm::vec3 held = ball.GetTransform().Position();
    Steps(10);
    EXPECT_EQ(ball.GetTransform().Position(), held);
    EXPECT_EQ(ball.Velocity(), glm::vec3(0.0f));
}

TEST_F(Bodies, TurnInThePlaneKeepsTheRestOfTheRotation) {
    RigidBody& body = BodyBox("Character", {0, 0, 0}, {0.5f, 1, 0.5f});
    // This turn is about y, out of the physics plane, so Box2D cannot hold it and the engine has
    // to keep it beside the angle in the plane.
    body.GetTransform().SetEulerAngles({0, 90, 0});
    body.SetGravityScale(0.0f);
    // Damping would slow the turn and leave it short of the exact quarter.
    body.SetAngularDamping(0.0f);
    body.SetAngularVelocity(90.0f);
    // 50 steps * 0.02 s * 90 degrees/s is 90 degrees.
    Steps(50);
    // The turn in the plane stands on the left, so it is applied after the earlier rotation and
    // about the world's z axis. In the other order the character would turn about its own tilted
    // axis.
    const glm::quat expected =
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)) * EulerToQuat({0, 90, 0});
    EXPECT_TRUE(SameRotation(body.GetTransform().Rotation(), expected, 1e-5f));

    RigidBody& frozen = BodyBox("Frozen", {5, 0, 0}, {1, 1, 1});
    frozen.GetTransform().SetEulerAngles({0, 90, 0});
    frozen.SetFreezeRotation(true);
    frozen.SetGravityScale(0.0f);
    // A frozen body must ignore this speed altogether; the rotation is compared exactly, not
    // within a tolerance.
    frozen.SetAngularVelocity(90.0f);
    const glm::quat before = frozen.GetTransform().Rotation();
    Steps(50);
    EXPECT_EQ(frozen.GetTransform().Rotation(), before);
}

TEST_F(Bodies, ChildBodyIsNotDraggedByItsParent) {
    RigidBody& parent = BodyBox("Parent", {0, 0, 0}, {1, 1, 1});
    parent.SetGravityScale(0.0f);
    GameObject& childObject = engine.CreateGameObject("Child", &parent.GetTransform());
    childObject.GetTransform().SetPosition({0, 5, 0});
    // Added before the child has a body, so the collider first has the parent's body as the
    // nearest one above; the body added next must take it over.
    childObject.AddComponent<BoxCollider>();
    auto& child = childObject.AddComponent<RigidBody>();
    child.SetGravityScale(0.0f);

    parent.SetVelocity({10, 0, 0});
    Steps(50);

    EXPECT_TRUE(Near(parent.GetTransform().Position(), {10, 0, 0}, 1e-3f));
    // The transform tree alone would carry the child along to (10, 5, 0). A body's world position
    // comes from its own simulation, so it stays.
    EXPECT_TRUE(Near(child.GetTransform().Position(), {0, 5, 0}, 1e-4f));
    EXPECT_TRUE(Near(child.Velocity(), {0, 0, 0}, 1e-6f))
        << "the child's collider is its own, not the parent's";
}

TEST_F(Bodies, DepenetrationIsLimitedToTheBodysSpeed) {
    // Two boxes sunk 0.4 into a floor: the unlimited one is pushed out at
    // Box2D's pace, the limited one by at most 0.1 units/s.
    Box("Floor", {0, 0, 0}, {20, 1, 1});
    RigidBody& free = BodyBox("Free", {-3, 0.6f, 0}, {1, 1, 1});
    RigidBody& slow = BodyBox("Slow", {3, 0.6f, 0}, {1, 1, 1});
    // Without gravity, whatever height is gained comes from being pushed out of the floor.
    for (RigidBody* body : {&free, &slow}) body->SetGravityScale(0.0f);
    slow.SetMaxDepenetrationVelocity(0.1f);

    Steps(10);

    EXPECT_GT(free.GetTransform().Position().y, 0.75f);
    const float rise = slow.GetTransform().Position().y - 0.6f;
    EXPECT_GT(rise, 0.0f);
    // 10 steps are 0.2 s, so at 0.1 units/s the box may rise 0.02 at most, plus a little for
    // rounding.
    EXPECT_LE(rise, 0.1f * 0.2f + 1e-4f);
}

TEST_F(Bodies, MassDecidesHowCollisionsShareMomentum) {
    // A mass-1 box at 2 units/s meets a resting mass-3 box head on; without
    // bounce they go on together at 0.5 units/s.
    RigidBody& light = BodyBox("Light", {0, 0, 0}, {1, 1, 1});
    RigidBody& heavy = BodyBox("Heavy", {3, 0, 0}, {1, 1, 1});
    heavy.SetMass(3.0f);
    // Gravity, damping and friction would each change the speeds, and the sums below count on the
    // collision alone doing so.
    for (RigidBody* body : {&light, &heavy}) {
        body->SetGravityScale(0.0f);
        body->SetAngularDamping(0.0f);
        body->GetGameObject().GetComponent<Collider>()->SetFriction(0.0f);
    }
    light.SetVelocity({2, 0, 0});
    // The faces are 2 units apart, from x = 0.5 to 2.5, so they meet after about 50 steps and the
    // rest of the run is spent moving together.
    Steps(100);
    EXPECT_NEAR(heavy.Velocity().x, 0.5f, 0.02f);
    // Total momentum must still be 1 * 2 = 2, and 0.5 + 3 * 0.5 gives just that. The tolerance is
    // tighter than for the single speed, because the sum holds even if the two have not quite
    // settled.
    EXPECT_NEAR(light.Velocity().x + 3.0f * heavy.Velocity().x, 2.0f, 1e-3f);
}

TEST_F(Bodies, LeavingTheWorldTakesEffectAtOnce) {
    const glm::vec3 origin(-5, 0, 0), right(1, 0, 0);
    GameObject& wall = Box("Wall", {0, 0, 0}, {1, 4, 1});
    auto& other = Box("Other", {3, 0, 0}, {1, 4, 1}).AddComponent<RigidBody>();
    other.SetKinematic(true);
    // No step is run anywhere in this test, so each ray sees a change only if it has reached the
    // world without waiting for the simulation.
    auto hitName = [&]() -> std::string {
        auto hit = World().Raycast(origin, right, 20.0f, Physics::ALL_LAYERS);
        return hit ? hit->HitCollider->GetGameObject().Name() : "";
    };
    EXPECT_EQ(hitName(), "Wall");

    wall.SetActive(false);
    EXPECT_EQ(hitName(), "Other");
    wall.SetActive(true);
    EXPECT_EQ(hitName(), "Wall");
    ColliderOf(wall).SetEnabled(false);
    EXPECT_EQ(hitName(), "Other");
    // Removes the collider alone. It was disabled already, so the ray's answer must stay the same.
    Engine::Destroy(ColliderOf(wall));
    EXPECT_EQ(hitName(), "Other");

    // Without its body the collider stays as a static one.
    Engine::Destroy(other);
    EXPECT_FALSE(other.IsAlive());
    auto hit = World().Raycast(origin, right, 20.0f, Physics::ALL_LAYERS);
    ASSERT_TRUE(hit);
    // The collider that was on the kinematic body is still hit, now with no body to name.
    EXPECT_EQ(hit->HitBody, nullptr);
    Engine::Destroy(hit->HitCollider->GetGameObject());
    EXPECT_FALSE(World().Raycast(origin, right, 20.0f, Physics::ALL_LAYERS));
}

TEST_F(Bodies, CollidersJoinTheNearestBodyAbove) {
    RigidBody& body = BodyBox("Body", {0, 5, 0}, {1, 1, 1});
    GameObject& arm = engine.CreateGameObject("Arm", &body.GetTransform());
    arm.GetTransform().SetLocalPosition({2, 0, 0});
    auto& armBox = arm.AddComponent<BoxCollider>();
    GameObject& loose = Box("Loose", {0, -5, 0}, {1, 1, 1});
    Steps(1);
    EXPECT_EQ(armBox.AttachedRigidBody(), &body);
    EXPECT_EQ(ColliderOf(loose).AttachedRigidBody(), nullptr);
    auto reachRight = [&] {
        // The mask lets through layer 3 alone, so the ray passes the body's own box and can find
        // just the arm. A miss gives 0, which neither check below accepts.
        auto hit = World().Raycast({-5, 5, 0}, {1, 0, 0}, 20.0f, 1u << 3);
        return hit ? hit->Point.x : 0.0f;
    };
    // Changed after the collider joined the body, so the new layer has to reach the existing shape
    // before the next ray.
    arm.SetLayer(3);
    // The arm is centred at x = 2, so its left face is at 2 - 0.5 = 1.5. After the move to -2 the
    // same sum gives -2.5.
    EXPECT_NEAR(reachRight(), 1.5f, 1e-3f);
    arm.GetTransform().SetLocalPosition({-2, 0, 0});  // moved on the body
    EXPECT_NEAR(reachRight(), -2.5f, 1e-3f);

    // The arm falls with the body, and a body added later takes the loose box.
    Steps(24);
    EXPECT_LT(arm.GetTransform().Position().y, 4.0f);
    auto& later = loose.AddComponent<RigidBody>();
    EXPECT_EQ(ColliderOf(loose).AttachedRigidBody(), &later);
    Steps(10);
    // The loose box was static at y = -5 through all the earlier steps; falling now shows that its
    // collider really moved to the new body.
    EXPECT_LT(loose.GetTransform().Position().y, -5.01f);
}
