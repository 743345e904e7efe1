// Door: goal events for its target only, and the one-time opening rotation.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/reactive/Reactive.h"
#include "game/characters/Door.h"
#include "game/characters/GameplayFixture.h"

namespace zorvell::test {
namespace {

using engine::GameObject;

class DoorTest : public GameplayTest {
protected:
    Door& SpawnDoor(const glm::vec3& position = {}) { return *Spawn("Door", position).GetComponent<Door>(); }
    static float AxisYaw(Door& door) { return door.doorAxis->EulerAngles().y; }

    /// A small falling ball at (0, `height`).
    engine::Collider& Ball(float height) {
        GameObject& ball = engine.CreateGameObject("Ball");
        ball.GetTransform().SetPosition({0.0f, height, 0.0f});
        auto& collider = ball.AddComponent<engine::SphereCollider>();
        collider.SetRadius(0.1f);
        ball.AddComponent<engine::RigidBody>();
        return collider;
    }
    /// Brings the ball back above the door round its side (a pose written across the
    /// trigger would count as a pass through it), then lets it fall through.
    void Drop(engine::Collider& ball, float height) {
        auto& body = *ball.GetComponent<engine::RigidBody>();
        ball.GetTransform().SetPosition({3.0f, ball.GetTransform().Position().y, 0.0f});
        Frames(1);
        ball.GetTransform().SetPosition({3.0f, height, 0.0f});
        Frames(1);
        ball.GetTransform().SetPosition({0.0f, height, 0.0f});
        body.SetVelocity(glm::vec3(0.0f));
    }
};

TEST_F(DoorTest, OpensOnceOverHalfASecondStartingTheFrameAfterOpen) {
    Door& door = SpawnDoor();
    Frames(3);
    door.Open();
    EXPECT_TRUE(door.IsOpen());
    EXPECT_NEAR(AxisYaw(door), 0.0f, 1e-3f);  // not in the frame of the call

    struct Point {
        int frames;  // since Open()
        float yaw;
    };
    const Point timeline[] = {{1, 3.6f}, {12, 43.2f}, {25, 90.0f}, {26, 90.0f}, {40, 90.0f}};
    int done = 0;
    for (const Point& p : timeline) {
        Frames(p.frames - done);
        done = p.frames;
        if (p.frames == 12) door.Open();  // a second call mid-way does not restart the rotation
        SCOPED_TRACE(p.frames);
        EXPECT_NEAR(AxisYaw(door), p.yaw, 1e-2f);
    }
    EXPECT_TRUE(Near(door.doorAxis->EulerAngles(), door.openEuler, 1e-3f));

    // Once open, Open() starts nothing: a pose set by hand stays.
    door.doorAxis->SetEulerAngles({0.0f, 30.0f, 0.0f});
    door.Open();
    Frames(10);
    EXPECT_NEAR(AxisYaw(door), 30.0f, 1e-3f);
}

TEST_F(DoorTest, OnlyTheTargetsEntriesCountAndEachEntryCounts) {
    Door& door = SpawnDoor();
    int goals = 0;
    engine::Subscription counting = door.ObservableOnGoal().Subscribe([&] { ++goals; });
    engine::Collider& target = Ball(2.0f);
    engine::Collider& stranger = Ball(-50.0f);
    RunFor(1.0f);  // the target falls through before it is the target
    EXPECT_EQ(goals, 0);

    door.SetTarget(&target);
    EXPECT_EQ(door.Target(), &target);
    Drop(stranger, 2.0f);
    RunFor(1.0f);
    EXPECT_EQ(goals, 0);
    Drop(target, 2.0f);
    RunFor(1.0f);
    EXPECT_EQ(goals, 1);
    Drop(target, 2.0f);
    RunFor(1.0f);
    EXPECT_EQ(goals, 2);

    door.SetTarget(nullptr);
    Drop(target, 2.0f);
    RunFor(1.0f);
    EXPECT_EQ(goals, 2);
}

TEST_F(DoorTest, PlayerWalkingInStartsTheGoalSequence) {
    Floor();
    Door& door = SpawnDoor({1.5f, 0.0f, 0.0f});
    Player& player = SpawnPlayer({0.0f, 0.05f, 0.0f});
    door.SetTarget(player.Collider());
    door.ObservableOnGoal().First().Subscribe([&] { player.Goal(door); }).AddTo(door.GetGameObject());
    bool reached = false;
    engine::Subscription onReach = player.OnReachDoor().Subscribe([&] { reached = true; });
    ASSERT_TRUE(RunUntil([&] { return reached; }, 3.0f));
    EXPECT_FLOAT_EQ(player.GetTransform().Position().x, 1.5f);
    EXPECT_TRUE(door.IsOpen());
}

}  // namespace
}  // namespace zorvell::test
