// Agent: watching both ways, turning and firing exactly once, its own last
// bullet, and the hazard dispatch with the right burn or blood.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/log/LogCapture.h"
#include "game/hazards/EnemyFixture.h"

namespace zorvell::test {
namespace {

using engine::GameObject;

class AgentTest : public EnemyTest {};

TEST_F(AgentTest, SeesThePlayerOnEitherSideTurnsToItAndShootsItDead) {
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "player towards +x" : "player towards -x");
        Floor();
        Agent& agent = SpawnAgent({0.0f, 0.0f, 0.0f});
        // The player walks away from the agent, 4 units off.
        Player& player = SpawnPlayer({4.0f * side, 0.05f, 0.0f}, side > 0 ? 90.0f : 270.0f);
        Frames(1);
        EXPECT_EQ(agent.Motion(), Agent::AgentMotion::Fire);  // the first sight test runs in the first frame
        EXPECT_TRUE(Near(agent.GetTransform().Forward(), {side, 0.0f, 0.0f}, 1e-4f));
        ASSERT_TRUE(RunUntil([&] { return player.IsDead().Value(); }, 3.0f));
        EXPECT_EQ(Bullets().size(), 1u);
        ASSERT_NE(agent.BulletInstance(), nullptr);
        EXPECT_EQ(agent.BulletInstance(), Bullets().front());
        EXPECT_TRUE(agent.BulletInstance()->IsDead());  // stopped at the player
        EXPECT_EQ(State(agent.GetGameObject()), "Fire");
        EXPECT_FALSE(agent.IsDead());
        ClearScene();
    }
}

TEST_F(AgentTest, FiresOnceAndNeverAgainWhileThePlayerStaysInSight) {
    Floor();
    Agent& agent = SpawnAgent({0.0f, 0.0f, 0.0f});
    Target({3.0f, 0.0f, 0.0f});  // a stand-in that bullets cannot kill
    Frames(1);  // sees the target in the first-frame pass, fires in the physics step after it
    EXPECT_EQ(Bullets().size(), 1u);
    RunFor(4.0f);
    ASSERT_EQ(Bullets().size(), 1u);
    const Bullet& bullet = *Bullets().front();
    EXPECT_TRUE(bullet.IsDead());
    EXPECT_NEAR(bullet.GetTransform().Position().x, 2.8f - 0.08f, 0.2f);  // at the target's face
    EXPECT_NEAR(bullet.GetTransform().Position().y, 0.7f, 1e-3f);         // flew level from the muzzle
    EXPECT_EQ(agent.Motion(), Agent::AgentMotion::Fire);
    EXPECT_TRUE(agent.IsWatching());
}

TEST_F(AgentTest, ABulletFiredIntoABoardAtTheMuzzleStopsThere) {
    Floor();
    SpawnAgent({0.0f, 0.0f, 0.0f});
    UprightBoard({0.55f, 0.9f, 0.0f}, 0.2f, 0.6f);  // above the sight ray, around the muzzle
    Player& player = SpawnPlayer({3.0f, 0.05f, 0.0f}, 90.0f);
    RunFor(1.5f);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_TRUE(Bullets().front()->IsDead());
    EXPECT_LT(Bullets().front()->GetTransform().Position().x, 0.8f);
    EXPECT_FALSE(player.IsDead().Value());
}

TEST_F(AgentTest, IsNotKilledByItsOwnLastBulletButByAnyOther) {
    Floor();
    Agent& agent = SpawnAgent({0.0f, 0.0f, 0.0f});
    Target({6.0f, 0.0f, 0.0f});
    Frames(3);
    Bullet* own = agent.BulletInstance();
    ASSERT_NE(own, nullptr);
    // Send the flying bullet back through the agent that fired it.
    own->GetTransform().SetPosition({-1.5f, 0.5f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return own->GetTransform().Position().x > 0.6f; }, 2.0f));
    EXPECT_FALSE(agent.IsDead());
    EXPECT_FALSE(own->IsDead());  // the agent is in its shooter list: it flew on
    ASSERT_TRUE(RunUntil([&] { return own->IsDead(); }, 2.0f));
    EXPECT_NEAR(own->GetTransform().Position().x, 5.8f - 0.08f, 0.2f);

    SpawnBullet({-2.0f, 0.6f, 0.0f}, 90.0f);  // anybody else's bullet
    ASSERT_TRUE(RunUntil([&] { return agent.IsDead(); }, 2.0f));
    for (const glm::vec4& color : MaterialColors(agent.GetGameObject()))
        EXPECT_TRUE(SameColor(color, FiredColor()));
}

enum class Effect { BurnFirst, BurnAll, Blood, Harmless };

struct HazardCase {
    const char* name;
    Effect effect;
};

// Each hazard reaches an agent standing at the origin in the way it would in a level.
TEST_F(AgentTest, EachHazardKillsWithItsOwnMarkAndHarmlessContactsDoNothing) {
    const HazardCase cases[] = {
        {"fire ball", Effect::BurnFirst},
        {"bomb", Effect::BurnFirst},
        {"bullet", Effect::BurnAll},
        {"wolf", Effect::Blood},
        {"needle", Effect::Blood},
        {"saw", Effect::Blood},
        {"Fire tag off the DeadArea layer", Effect::Harmless},
        {"player", Effect::Harmless},
    };
    for (const HazardCase& c : cases) {
        SCOPED_TRACE(c.name);
        Floor();
        const std::string hazard = c.name;
        const glm::vec3 foot = hazard == "needle" ? glm::vec3(0.0f, 0.35f, 0.0f) : glm::vec3(0.0f);
        Agent& agent = SpawnAgent(foot);
        const std::vector<glm::vec4> before = MaterialColors(agent.GetGameObject());
        GameObject* other = nullptr;
        if (hazard == "fire ball") other = &Spawn("Gimmicks/FireBall", {0.45f, 0.5f, 0.0f});
        if (hazard == "bomb") other = &Spawn("Gimmicks/Bomb", {0.0f, 1.6f, 0.0f});
        if (hazard == "bullet") other = &SpawnBullet({-2.0f, 0.5f, 0.0f}, 90.0f).GetGameObject();
        if (hazard == "wolf")
            other = &SpawnAnimal("Enemies/Wolf", {-2.0f, 0.0f, 0.0f}, 90.0f).GetGameObject();
        if (hazard == "needle") other = &Spawn("Gimmicks/Needle", {0.0f, 0.0f, 0.0f});
        if (hazard == "saw") other = &Spawn("Gimmicks/Saw", {0.6f, 0.5f, 0.0f});
        if (hazard == "Fire tag off the DeadArea layer")
            other = &Block("Hot", {0.35f, 0.5f, 0.0f}, {0.3f, 0.3f, 1.0f}, LayerNo::DEFAULT, "Fire");
        if (hazard == "player")
            other = &SpawnPlayer({0.0f, 1.05f, 0.0f}, 90.0f).GetGameObject();  // drops onto its head
        ASSERT_NE(other, nullptr);

        engine::LogCapture log;
        const bool died = RunUntil([&] { return agent.IsDead(); }, 2.0f);
        // The player's own dispatch names the layer of whatever it touched.
        if (hazard == "player") {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "layer: Agent"));
        }
        const std::vector<glm::vec4> after = MaterialColors(agent.GetGameObject());
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GE(after.size(), 2u);
        if (c.effect == Effect::Harmless) {
            EXPECT_FALSE(died);
            EXPECT_EQ(agent.GetGameObject().Layer(), LayerNo::AGENT);
            EXPECT_FALSE(Blood(agent.GetGameObject())->IsPlaying());
            for (std::size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(SameColor(after[i], before[i]));
        } else {
            ASSERT_TRUE(died);
            EXPECT_EQ(agent.Motion(), Agent::AgentMotion::Dead);
            EXPECT_EQ(agent.GetGameObject().Layer(), LayerNo::DIED);
            EXPECT_EQ(State(agent.GetGameObject()), "Dying");
            EXPECT_FALSE(agent.IsWatching());
            EXPECT_EQ(Blood(agent.GetGameObject())->IsPlaying(), c.effect == Effect::Blood);
            const bool burnt = c.effect == Effect::BurnFirst || c.effect == Effect::BurnAll;
            EXPECT_TRUE(SameColor(after[0], burnt ? FiredColor() : before[0]));
            for (std::size_t i = 1; i < after.size(); ++i)
                EXPECT_TRUE(SameColor(after[i], c.effect == Effect::BurnAll ? FiredColor() : before[i])) << i;
        }
        ClearScene();
    }
}

TEST_F(AgentTest, ADeadAgentIgnoresFurtherHazardsAndNeverShoots) {
    Floor();
    Agent& agent = SpawnAgent({0.0f, 0.0f, 0.0f});
    Spawn("Gimmicks/Saw", {0.6f, 0.5f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return agent.IsDead(); }, 1.0f));
    const std::vector<glm::vec4> dead = MaterialColors(agent.GetGameObject());
    Spawn("Gimmicks/FireBall", {-0.45f, 0.5f, 0.0f});
    Target({3.0f, 0.0f, 0.0f});
    RunFor(1.0f);
    EXPECT_EQ(Bullets().size(), 0u);
    EXPECT_EQ(agent.Motion(), Agent::AgentMotion::Dead);
    const std::vector<glm::vec4> later = MaterialColors(agent.GetGameObject());
    for (std::size_t i = 0; i < later.size(); ++i) EXPECT_TRUE(SameColor(later[i], dead[i]));
}

}  // namespace
}  // namespace zorvell::test
