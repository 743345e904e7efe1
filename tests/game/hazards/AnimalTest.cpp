// Animal: turning to prey behind it, chasing, biting and staying put, losing
// sight, the contact dispatch with its log lines, and the dying sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "game/hazards/EnemyFixture.h"

namespace zorvell::test {
namespace {

using engine::GameObject;

class AnimalTest : public EnemyTest {};

TEST_F(AnimalTest, TurnsToAPlayerBehindItRunsItDownBitesAndStaysPut) {
    Floor();
    Animal& wolf = SpawnAnimal("Enemies/Wolf", {0.0f, 0.0f, 0.0f}, 90.0f);
    Player& player = SpawnPlayer({-3.0f, 0.05f, 0.0f}, 270.0f);  // behind it, walking away
    Frames(1);
    EXPECT_EQ(wolf.Motion(), Animal::AnimalMotion::Idle);  // the first look comes one frame later
    Frames(1);
    EXPECT_EQ(wolf.Motion(), Animal::AnimalMotion::Chase);
    EXPECT_TRUE(Near(wolf.GetTransform().Forward(), {-1.0f, 0.0f, 0.0f}, 1e-4f));
    Frames(1);
    EXPECT_EQ(State(wolf.GetGameObject()), "Run");
    const float x = wolf.GetTransform().Position().x;
    RunFor(0.5f);
    EXPECT_NEAR(wolf.GetTransform().Position().x, x - 2.4f * 0.5f, 0.05f);  // at its speed, straight at it

    ASSERT_TRUE(RunUntil([&] { return player.IsDead().Value(); }, 5.0f));
    EXPECT_EQ(wolf.Motion(), Animal::AnimalMotion::Biting);
    Frames(1);
    EXPECT_EQ(State(wolf.GetGameObject()), "Eat");
    const glm::vec3 bitten = wolf.GetTransform().Position();
    RunFor(2.0f);  // the dead player on the layer "Died" is seen through: nothing more to chase
    EXPECT_EQ(wolf.Motion(), Animal::AnimalMotion::Biting);
    EXPECT_NEAR(wolf.GetTransform().Position().x, bitten.x, 0.03f);
    EXPECT_EQ(State(wolf.GetGameObject()), "Eat");

    // Another living character in sight sets it running again.
    Agent& agent = SpawnAgent(bitten + glm::vec3(-4.0f, 0.0f, 0.0f));
    Frames(2);
    EXPECT_EQ(wolf.Motion(), Animal::AnimalMotion::Chase);
    ASSERT_TRUE(RunUntil([&] { return agent.IsDead(); }, 4.0f));
    EXPECT_EQ(wolf.Motion(), Animal::AnimalMotion::Biting);
}

TEST_F(AnimalTest, StopsAndIdlesWhenItsPreyLeavesBothRays) {
    Floor();
    Animal& boar = SpawnAnimal("Enemies/Boar", {0.0f, 0.0f, 0.0f}, 90.0f);
    GameObject& target = Target({6.0f, 0.0f, 0.0f});
    RunFor(0.3f);
    ASSERT_EQ(boar.Motion(), Animal::AnimalMotion::Chase);
    target.SetActive(false);
    Frames(2);
    EXPECT_EQ(boar.Motion(), Animal::AnimalMotion::Idle);
    EXPECT_EQ(State(boar.GetGameObject()), "Idle");
    const float x = boar.GetTransform().Position().x;
    RunFor(0.5f);
    EXPECT_NEAR(boar.GetTransform().Position().x, x, 0.01f);
}

enum class Mark { Burnt, Blood, NoBloodEffect, Harmless };

struct AnimalHazardCase {
    const char* name;
    Mark mark;
    const char* logLayer;  // a "player layer: " line expected for the contact, or null
};

// A wolf idling on the floor at the origin meets each hazard as it would in a level.
TEST_F(AnimalTest, EachHazardKillsItWithItsOwnMarkAndOtherContactsOnlyLog) {
    const AnimalHazardCase cases[] = {
        {"fire ball", Mark::Burnt, nullptr},
        {"bomb", Mark::Burnt, nullptr},
        {"bullet", Mark::Burnt, nullptr},
        {"needle", Mark::Blood, nullptr},
        {"saw", Mark::Blood, nullptr},
        {"saw, template without blood", Mark::NoBloodEffect, nullptr},
        {"another animal", Mark::Harmless, "Animal"},
        {"spring", Mark::Harmless, "Gimmic"},
        {"board", Mark::Harmless, "Board"},
    };
    for (const AnimalHazardCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hazard = c.name;
        Floor();
        const bool raised = hazard == "needle" || hazard == "spring";
        Animal& wolf = SpawnAnimal("Enemies/Wolf", raised ? glm::vec3(0.0f, 0.5f, 0.0f) : glm::vec3(0.0f));
        if (c.mark == Mark::NoBloodEffect) engine::Engine::Destroy(*Blood(wolf.GetGameObject()));
        const std::vector<glm::vec4> before = MaterialColors(wolf.GetGameObject());
        engine::LogCapture log;
        if (hazard == "fire ball") Spawn("Gimmicks/FireBall", {0.75f, 0.35f, 0.0f});
        if (hazard == "bomb") Spawn("Gimmicks/Bomb", {0.0f, 1.2f, 0.0f});
        if (hazard == "bullet") SpawnBullet({-2.5f, 0.3f, 0.0f}, 90.0f);
        if (hazard == "needle") Spawn("Gimmicks/Needle", {0.0f, 0.0f, 0.0f});
        if (hazard.starts_with("saw")) Spawn("Gimmicks/Saw", {0.9f, 0.4f, 0.0f});
        if (hazard == "another animal") SpawnAnimal("Enemies/Boar", {0.95f, 0.0f, 0.0f}, 270.0f);
        if (hazard == "spring") Spawn("Gimmicks/Spring", {0.0f, 0.0f, 0.0f});
        if (hazard == "board") UprightBoard({0.6f, 0.7f, 0.0f});

        const bool died = RunUntil([&] { return wolf.IsDead(); }, 1.5f);
        const std::vector<glm::vec4> after = MaterialColors(wolf.GetGameObject());
        ASSERT_GE(after.size(), 2u);
        if (c.mark == Mark::Harmless) {
            EXPECT_FALSE(died);
            EXPECT_NE(wolf.Motion(), Animal::AnimalMotion::Biting);
            EXPECT_EQ(wolf.GetGameObject().Layer(), LayerNo::ANIMAL);
            EXPECT_TRUE(SameColor(after[0], before[0]));
        } else {
            ASSERT_TRUE(died);
            EXPECT_EQ(wolf.Motion(), Animal::AnimalMotion::Dead);
            EXPECT_EQ(wolf.GetGameObject().Layer(), LayerNo::DIED);
            EXPECT_FALSE(wolf.IsWatching());
            EXPECT_TRUE(SameColor(after[0], c.mark == Mark::Burnt ? FiredColor() : before[0]));
            engine::ParticleSystem* blood = Blood(wolf.GetGameObject());
            if (c.mark == Mark::NoBloodEffect) {
                EXPECT_EQ(blood, nullptr);
            } else {
                EXPECT_EQ(blood->IsPlaying(), c.mark == Mark::Blood);
            }
        }
        for (std::size_t i = 1; i < after.size(); ++i) EXPECT_TRUE(SameColor(after[i], before[i])) << i;
        // Standing on the floor reaches the log, and so does every other contact that is not a hazard.
        if (c.mark == Mark::Harmless && !raised) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "player: Floor"));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "player layer: Default"));
        }
        if (c.logLayer) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("player layer: ") + c.logLayer));
        }
        ClearScene();
    }
}

TEST_F(AnimalTest, ADeadAnimalTipsOverOnceAndIgnoresEverythingAfter) {
    Floor();
    Animal& boar = SpawnAnimal("Enemies/Boar", {0.0f, 0.0f, 0.0f});
    engine::Transform& model = *boar.modelTransform.Get();
    Spawn("Gimmicks/Saw", {0.95f, 0.4f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return boar.IsDead(); }, 1.0f));
    RunFor(boar.dyingSpeed + 2 * FRAME);
    // The template's dead pose: on its back, lifted by half its height.
    EXPECT_TRUE(Near(model.LocalPosition(), {0.0f, 0.25f, 0.0f}, 1e-6f));
    EXPECT_TRUE(Near(model.LocalEulerAngles(), {0.0f, 0.0f, 180.0f}, 1e-3f));

    engine::LogCapture log;
    Target({-0.8f, 0.0f, 0.0f});  // prey right behind it
    Spawn("Gimmicks/FireBall", {-0.6f, 0.35f, 0.0f});
    RunFor(0.5f);
    EXPECT_EQ(boar.Motion(), Animal::AnimalMotion::Dead);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 0u);  // contacts no longer reach the dispatch
    const std::vector<glm::vec4> colors = MaterialColors(boar.GetGameObject());
    EXPECT_FALSE(SameColor(colors[0], FiredColor()));
}

// With the initial values (no template values) the model slides to local
// (0, 0, 0) and tips to local (0, 0, 90) over one second of game time, linearly.
TEST_F(AnimalTest, DyingSequenceWithTheInitialValues) {
    Floor();
    GameObject& object = engine.CreateGameObject("Critter");
    object.SetLayer(LayerNo::ANIMAL);
    object.SetTag("Animal");
    object.GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    GameObject& modelObject = engine.CreateGameObject("Model", &object.GetTransform());
    modelObject.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.2f});
    auto& body = object.AddComponent<engine::RigidBody>();
    body.SetFreezeRotation(true);
    object.AddComponent<engine::BoxCollider>().SetSize({0.6f, 0.4f, 0.4f});
    Animal& animal = object.AddComponent<Animal>();
    animal.modelTransform = &modelObject.GetTransform();
    Spawn("Gimmicks/Needle", {0.0f, 0.0f, 0.0f});  // it falls onto the needle
    ASSERT_TRUE(RunUntil([&] { return animal.IsDead(); }, 1.0f));

    engine::Transform& model = modelObject.GetTransform();
    Frames(10);
    const float t1 = Now();
    const glm::vec3 p1 = model.LocalPosition();
    const float z1 = model.LocalEulerAngles().z;
    Frames(20);
    const float dt = Now() - t1;
    EXPECT_NEAR(model.LocalEulerAngles().z - z1, 90.0f * dt, 1e-2f);  // 90° per second
    EXPECT_TRUE(Near(model.LocalPosition() - p1, -glm::vec3(0.0f, 0.3f, 0.2f) * dt, 1e-4f));
    RunFor(0.8f);
    EXPECT_TRUE(Near(model.LocalPosition(), {0.0f, 0.0f, 0.0f}, 0.0f));
    EXPECT_TRUE(Near(model.LocalEulerAngles(), {0.0f, 0.0f, 90.0f}, 1e-3f));
}

}  // namespace
}  // namespace zorvell::test
