// Gimmicks: the bomb's trigger tags, the moving saw's legs, the spin, the
// spring's launch vector, and the player meeting each gimmick template.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/GameplayFixture.h"
#include "game/core/LayerNo.h"
#include "game/hazards/FireSphere.h"
#include "game/hazards/SpinObject.h"
#include "game/hazards/Spring.h"

namespace zorvell::test {
namespace {

using engine::GameObject;

// Spawns gimmick templates into a running scene, advances it by frames or seconds, and checks the
// state they and the players end up in. The bomb, saw, spin and spring tests each look at one
// mechanism on its own, and a table then lets a player meet six templates in turn. Expected values
// come from simple arithmetic on distance, time or angle, so a changed template size, speed or
// power shows up here as a changed number. Tests that loop over cases in one scene destroy the
// objects of a case before building the next.
class GimmickTest : public GameplayTest {
protected:
    // The named child has to exist directly under the parent's lookup, because the result of Find
    // is dereferenced at once.
    static GameObject& Child(GameObject& parent, const char* name) {
        return parent.GetTransform().Find(name)->GetGameObject();
    }
};

struct BombCase {
    const char* tag;
    int layer;
    bool goesOff;
};

TEST_F(GimmickTest, BombGoesOffOnlyForCharacters) {
    const BombCase cases[] = {
        {"Player", LayerNo::PLAYER, true},   {"Agent", LayerNo::AGENT, true},
        {"Animal", LayerNo::ANIMAL, true},   {"Untagged", LayerNo::DEFAULT, false},
        {"Untagged", LayerNo::BOARD, false}, {"Fire", LayerNo::DEAD_AREA, false},
        {"Player", LayerNo::DEFAULT, true},  // the tag decides, not the layer
    };
    for (const BombCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " on layer " + std::to_string(c.layer));
        GameObject& block = Block("Toucher", {0.0f, -0.25f, 0.0f}, {2.0f, 0.5f, 1.0f}, c.layer, c.tag);
        GameObject& bomb = Spawn("Gimmicks/Bomb", {0.0f, 0.5f, 0.0f});
        // The block's top is at y = 0 and the bomb rests at 0.3, so it falls 0.2 from its start at
        // 0.5. At 0.5 s an explosion begun at 0.2 s is still playing, as it ends only at about 1.0
        // s.
        RunFor(0.5f);  // lands after 0.2 s; the explosion lasts 0.8 s
        auto& body = *bomb.GetComponent<engine::RigidBody>();
        EXPECT_EQ(Child(bomb, "Body").ActiveSelf(), !c.goesOff);
        EXPECT_EQ(Child(bomb, "DeadArea").GetComponent<engine::Collider>()->Enabled(), !c.goesOff);
        EXPECT_EQ(body.IsKinematic(), c.goesOff);
        EXPECT_EQ(Child(bomb, "Explosion").GetComponent<engine::ParticleSystem>()->IsPlaying(), c.goesOff);
        if (c.goesOff) {
            EXPECT_GT(bomb.GetTransform().Position().y, 0.2f);  // stopped falling where it went off
        } else {
            EXPECT_NEAR(bomb.GetTransform().Position().y, 0.3f, 0.03f);  // rests on the block
        }
        engine::Engine::Destroy(bomb);
        engine::Engine::Destroy(block);
        Frames(1);
    }
}

TEST_F(GimmickTest, BombKillsItsVictimInTheStepItGoesOffAndNobodyAfter) {
    Floor();
    GameObject& bomb = Spawn("Gimmicks/Bomb", {1.2f, 0.3f, 0.0f});
    Frames(5);
    Player& victim = SpawnPlayer({0.0f, 0.05f, 0.0f});
    auto& zone = *Child(bomb, "DeadArea").GetComponent<engine::Collider>();
    // The wait ends at whichever comes first, the death or the zone switching off, and both are
    // then required. A zone that closed one check before the victim died would fail here, and so
    // would a bomb set off by the floor during the five settling frames.
    ASSERT_TRUE(RunUntil([&] { return victim.IsDead().Value() || !zone.Enabled(); }, 2.0f));
    EXPECT_TRUE(victim.IsDead().Value());
    EXPECT_FALSE(zone.Enabled());

    // Spawned only after the zone is off. It has to walk from 0.4 to beyond 1.7 alive, which takes
    // it across the bomb's place at 1.2.
    Player& passer = SpawnPlayer({0.4f, 0.05f, 0.0f});
    RunFor(2.0f);
    EXPECT_GT(passer.GetTransform().Position().x, 1.2f + 0.5f);  // walked over the spot
    EXPECT_FALSE(passer.IsDead().Value());
}

TEST_F(GimmickTest, MovingSawGoesBackAndForthOneLegPerSpan) {
    GameObject& root = Spawn("Gimmicks/MovingSaw", {0.0f, 1.0f, 0.0f});
    GameObject& saw = Child(root, "Saw");
    Frames(1);  // first frame: the path is taken, the first step is at time 0 of the leg
    struct Point {
        float seconds;
        float x;
    };
    // One leg covers 2 units in 1 s: out to x = 2 at 1.0 s, back to 0 at 2.0 s, out again by 3.0
    // s. The half-second points check the middle of a leg in both directions.
    const Point timeline[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {1.5f, 1.0f},
                              {2.0f, 0.0f}, {2.5f, 1.0f}, {3.0f, 2.0f}};
    float elapsed = 0.0f;
    for (const Point& p : timeline) {
        // Runs only the time since the previous point, 0.5 s between neighbours and none for the
        // first, so rounding is the only drift.
        RunFor(p.seconds - elapsed);
        elapsed = p.seconds;
        SCOPED_TRACE(p.seconds);
        EXPECT_TRUE(Near(saw.GetTransform().Position(), {p.x, 1.0f, 0.0f}, 1e-3f));
    }
}

TEST_F(GimmickTest, SpinObjectTurnsSixtyDegreesPerSecondAboutZAtAnyFrameRate) {
    for (const float dt : {1.0f / 50.0f, 1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        GameObject& object = engine.CreateGameObject("Spinner");
        object.GetTransform().SetEulerAngles({0.0f, 0.0f, 10.0f});
        object.AddComponent<SpinObject>();
        const auto steps = engine.Time().stepCount;
        RunFor(1.0f, dt);
        // The spin advances per physics step of 0.02 s, so the expected angle is built from the
        // steps that really ran: 50 steps give 60 * 50 * 0.02 = 60 degrees. The check below pins
        // that count, since 49 steps would give 58.8.
        const float turned = 60.0f * static_cast<float>(engine.Time().stepCount - steps) * 0.02f;
        EXPECT_NEAR(turned, 60.0f, 1e-3f);
        EXPECT_TRUE(Near(object.GetTransform().EulerAngles(), {0.0f, 0.0f, 10.0f + turned}, 1e-2f));
        engine::Engine::Destroy(object);
    }
}

TEST_F(GimmickTest, SpringPowerVecFollowsItsCurrentTilt) {
    GameObject& object = Spawn("Gimmicks/Spring", {});
    Spring& spring = *object.GetComponent<Spring>();
    Frames(1);
    struct Tilt {
        glm::vec3 euler;
        glm::vec3 power;
    };
    const float r = 10.0f * std::sqrt(0.5f);
    // The vector is the spring's own up direction times 10. A 45 degree tilt splits it into -7.07
    // and 7.07, while a turn about y leaves up, and so the vector, unchanged.
    const Tilt tilts[] = {{{0, 0, 0}, {0, 10, 0}},
                          {{0, 0, 90}, {-10, 0, 0}},
                          {{0, 0, -90}, {10, 0, 0}},
                          {{0, 0, 45}, {-r, r, 0}},
                          {{0, 90, 0}, {0, 10, 0}}};
    for (const Tilt& t : tilts) {
        // No frame runs between turning the spring and reading the vector, so a value cached at
        // start or once per frame would fail.
        object.GetTransform().SetEulerAngles(t.euler);
        EXPECT_TRUE(Near(spring.PowerVec(), t.power, 1e-4f));
    }
}

TEST_F(GimmickTest, SpringTurnedNinetyDegreesLaunchesThePlayerSideways) {
    GameObject& object = Spawn("Gimmicks/Spring", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -90.0f});  // top faces +x
    // Yaw 270 faces the player towards -x, into the spring's top, so a velocity above 5 towards +x
    // can't come from its own walking.
    Player& player = SpawnPlayer({0.17f, 0.35f, 0.0f}, 270.0f);
    auto& body = *player.GetComponent<engine::RigidBody>();
    ASSERT_TRUE(RunUntil([&] { return body.Velocity().x > 5.0f; }, 0.5f));
    EXPECT_NEAR(body.Velocity().x, 10.0f, 0.01f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 0.25f);
    EXPECT_EQ(object.GetComponent<engine::Animator>()->CurrentStateName(), "Hop");
    EXPECT_FALSE(player.IsDead().Value());
}

TEST_F(GimmickTest, FireSpherePublishesItsLethalCollider) {
    GameObject& fire = Spawn("Gimmicks/FireBall", {});
    engine::Collider* zone = fire.GetComponent<FireSphere>()->DeadAreaCollider();
    ASSERT_NE(zone, nullptr);
    // The same layer and tag as the "Fire" row of the bomb table, which must not set a bomb off.
    EXPECT_EQ(zone->GetGameObject().Layer(), LayerNo::DEAD_AREA);
    EXPECT_EQ(zone->GetGameObject().Tag(), "Fire");
}

struct MeetCase {
    const char* path;
    float playerY;  // just above the gimmick's top
    bool dies;
    bool burns;
    bool launched;
};

TEST_F(GimmickTest, PlayerMeetsEachGimmickTemplate) {
    const MeetCase cases[] = {
        {"Gimmicks/FireBall", 0.35f, true, true, false},   {"Gimmicks/Bomb", 0.45f, true, true, false},
        {"Gimmicks/Needle", 0.35f, true, false, false},    {"Gimmicks/Saw", 0.55f, true, false, false},
        {"Gimmicks/MovingSaw", 0.55f, true, false, false}, {"Gimmicks/Spring", 0.4f, false, false, true},
    };
    for (const MeetCase& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject& floor = Floor(-0.6f);
        GameObject& gimmick = Spawn(c.path, {});
        Player& player = SpawnPlayer({0.0f, c.playerY, 0.0f});
        auto& body = *player.GetComponent<engine::RigidBody>();
        auto& blood = *player.GetGameObject().GetComponentInChildren<engine::ParticleSystem>();
        const glm::vec4 color =
            player.GetGameObject().GetComponentInChildren<engine::MeshRenderer>()->SharedMaterial()->Color();
        float topSpeed = 0.0f;
        RunUntil(
            [&] {
                // The peak is kept because the speed may have dropped again when the wait ends.
                // The limit of 5 is half the spring's launch speed of 10. A row in which nothing
                // happens runs its full 0.5 s and is judged by the checks below.
                topSpeed = std::max(topSpeed, glm::length(body.Velocity()));
                return player.IsDead().Value() || topSpeed > 5.0f;
            },
            0.5f);
        EXPECT_EQ(player.IsDead().Value(), c.dies);
        // The material is looked up again, not kept from before, so the burn is noticed whether
        // the material was recoloured or exchanged.
        const glm::vec4 now =
            player.GetGameObject().GetComponentInChildren<engine::MeshRenderer>()->SharedMaterial()->Color();
        EXPECT_EQ(now != color, c.burns);
        // Blood plays only for deaths without burning: the needle and the two saws, not the fire
        // ball or the bomb.
        EXPECT_EQ(blood.IsPlaying(), c.dies && !c.burns);
        EXPECT_EQ(topSpeed > 5.0f, c.launched);
        engine::Engine::Destroy(player.GetGameObject());
        engine::Engine::Destroy(gimmick);
        engine::Engine::Destroy(floor);
        Frames(1);
    }
}

}  // namespace
}  // namespace zorvell::test

namespace zorvell::test {
namespace {

TEST_F(GimmickTest, NeedleBedsOfAnyWidthAreRowsOfSpikesOfOneSize) {
    // A stage widens a bed by its x scale (here through a parent, as the scale
    // is in place when the template's creation calls run).
    for (float width : {0.8f, 1.0f, 2.75f, 6.2f}) {
        SCOPED_TRACE("bed " + std::to_string(width) + " wide");
        GameObject& holder = engine.CreateGameObject("Holder");
        holder.GetTransform().SetLocalScale({width, 1.0f, 1.0f});
        const engine::GameObject* original = engine::Assets::LoadTemplate("Gimmicks/Needle");
        ASSERT_NE(original, nullptr);
        GameObject& bed = engine.Instantiate(*original, &holder.GetTransform());
        const auto& parts = bed.GetComponent<engine::MeshRenderer>()->parts;
        ASSERT_GE(parts.size(), 2u);
        // Part 0 is not a spike, hence the minus one and the loop from 1. Each spike takes 0.14 of
        // the width and only whole ones fit: 0.8 gives 5, 1.0 gives 7, 2.75 gives 19 and 6.2 gives
        // 44.
        EXPECT_EQ(static_cast<int>(parts.size()) - 1, static_cast<int>(std::floor(width / 0.14f)));
        float left = 1e9f, right = -1e9f;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // Part scales are local, so the holder's width is multiplied back in. In a bed 2.75
            // wide a spike needs a local x scale of 0.04 to come out at 0.11.
            const glm::vec3 size = parts[i].scale * glm::vec3(width, 1.0f, 1.0f);
            EXPECT_NEAR(size.x, 0.11f, 1e-4f) << "the same spike at every width";
            EXPECT_NEAR(size.y * 2.0f, 0.26f, 1e-4f);
            left = std::min(left, (parts[i].position.x - 0.5f * parts[i].scale.x) * width);
            right = std::max(right, (parts[i].position.x + 0.5f * parts[i].scale.x) * width);
        }
        EXPECT_GE(left, -0.5f * width - 1e-4f) << "no spike past the bed's ends";
        EXPECT_LE(right, 0.5f * width + 1e-4f);
        const auto* collider = bed.GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        // The size is in local units, so it stays 1 wide for every bed and the holder's scale does
        // the widening.
        EXPECT_EQ(collider->Size(), glm::vec3(1.0f, 0.3f, 0.4f)) << "the collider is as authored";
        engine::Engine::Destroy(holder);
    }
}

}  // namespace
}  // namespace zorvell::test
