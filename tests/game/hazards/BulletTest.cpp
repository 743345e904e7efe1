// Bullet: straight flight at its speed, passing its shooter's parts, and
// stopping for good at the first other collider, thin boards included.
#include <gtest/gtest.h>

#include "game/hazards/EnemyFixture.h"

namespace zorvell::test {
namespace {

using engine::GameObject;

class BulletTest : public EnemyTest {
protected:
    static GameObject& Child(const GameObject& parent, const char* name) {
        return parent.GetTransform().Find(name)->GetGameObject();
    }
};

TEST_F(BulletTest, FliesStraightAtItsSpeedIgnoringGravityUntilItMeetsSomething) {
    Bullet& bullet = SpawnBullet({0.0f, 3.0f, 0.0f}, 270.0f);
    ASSERT_FLOAT_EQ(bullet.speed, 7.0f);
    Frames(1);  // starts flying from its first frame on
    const glm::vec3 start = bullet.GetTransform().Position();
    RunFor(1.0f);
    EXPECT_TRUE(Near(bullet.GetTransform().Position(), start + glm::vec3(-7.0f, 0.0f, 0.0f), 1e-3f));
    EXPECT_FALSE(bullet.IsDead());
    EXPECT_TRUE(bullet.GetComponent<engine::RigidBody>()->IsKinematic());
}

TEST_F(BulletTest, TheCannonsBulletPassesTheCannonAndStopsAtTheFirstOtherCollider) {
    Floor();
    SpawnCannon({0.0f, 0.0f, 0.0f});
    Target({3.0f, 0.0f, 0.0f});
    Target({3.6f, 0.0f, 0.0f});
    Frames(1);
    ASSERT_EQ(Bullets().size(), 1u);
    Bullet& bullet = *Bullets().front();
    Frames(1);
    EXPECT_FALSE(
        bullet.IsDead());  // leaves the barrel through the cannon's collider, which is in its shooter list
    ASSERT_TRUE(RunUntil([&] { return bullet.IsDead(); }, 1.0f));
    // Stopped in the step in which it reached the first target's face (x = 2.8).
    const float x = bullet.GetTransform().Position().x;
    EXPECT_GE(x, 2.8f - 0.08f - 1e-3f);
    EXPECT_LE(x, 2.8f - 0.08f + bullet.speed * FRAME);
    EXPECT_FALSE(Child(bullet.GetGameObject(), "Body").ActiveSelf());
    EXPECT_FALSE(bullet.DeadArea()->Enabled());
    EXPECT_TRUE(Child(bullet.GetGameObject(), "Burst").GetComponent<engine::ParticleSystem>()->IsPlaying());
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(bullet.GetTransform().Position().x, x);  // stopped for good, still in the scene
    EXPECT_TRUE(bullet.GetGameObject().ActiveInHierarchy());
}

struct BoardCase {
    const char* name;
    float thickness;
    float speed;  // 0: the template's
};

TEST_F(BulletTest, DoesNotPassThroughAThinBoardBetweenTwoSteps) {
    const BoardCase cases[] = {
        {"board template thickness", 0.2f, 0.0f},
        {"thin board", 0.05f, 0.0f},
        {"very thin board", 0.01f, 0.0f},
        {"very thin board, very fast bullet", 0.01f, 40.0f},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.name);
        UprightBoard({2.0f, 1.0f, 0.0f}, c.thickness);
        Bullet& bullet = SpawnBullet({0.0f, 1.0f, 0.0f}, 90.0f);
        if (c.speed > 0.0f) bullet.speed = c.speed;
        ASSERT_TRUE(RunUntil([&] { return bullet.IsDead(); }, 1.0f));
        const float x = bullet.GetTransform().Position().x;
        EXPECT_GE(x, 2.0f - c.thickness / 2 - 0.08f - 1e-3f);
        EXPECT_LE(x, 2.0f + c.thickness / 2 + 0.08f + bullet.speed * FRAME);  // at most one step beyond
        ClearScene();
    }
}

TEST_F(BulletTest, AStoppedBulletKillsNobody) {
    Floor();
    Bullet& bullet = SpawnBullet({0.0f, 0.6f, 0.0f}, 90.0f);
    Target({1.0f, 0.0f, 0.0f}, LayerNo::DEFAULT);
    ASSERT_TRUE(RunUntil([&] { return bullet.IsDead(); }, 1.0f));
    Agent& agent = SpawnAgent(bullet.GetTransform().Position() - glm::vec3(0.1f, 0.6f, 0.0f));
    RunFor(0.5f);
    EXPECT_FALSE(agent.IsDead());
}

}  // namespace
}  // namespace zorvell::test
