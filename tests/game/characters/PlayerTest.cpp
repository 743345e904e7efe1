// Player: the hazard dispatch, death, the door-turn ray and the goal sequence.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/Door.h"
#include "game/characters/GameplayFixture.h"
#include "game/characters/Walker.h"
#include "game/core/LayerNo.h"
#include "game/hazards/Spring.h"

namespace zorvell::test {
namespace {

using engine::GameObject;

/// "_firedColor" of the player template.
const glm::vec4 FIRED_COLOR(0x2B / 255.0f, 0x22 / 255.0f, 0x20 / 255.0f, 1.0f);

// Puts the player template among hazards, springs and doors, and reads the outcome from its body,
// walker, animator, material and particles. Some contacts come from real physics; others are
// passed straight to the contact handlers when the moment or the other object must be exact. Table
// tests share one engine, so each row destroys what it spawned and runs a frame before the next.
// The helpers dereference their lookups and therefore need a template with those components.
class PlayerTest : public GameplayTest {
protected:
    static glm::vec4 BodyColor(Player& player) {
        return player.GetGameObject()
            .GetComponentInChildren<engine::MeshRenderer>()
            ->SharedMaterial()
            ->Color();
    }
    static bool Bleeding(Player& player) {
        return player.GetGameObject().GetComponentInChildren<engine::ParticleSystem>()->IsPlaying();
    }
    static engine::Animator& AnimatorOf(Player& player) {
        return *player.GetGameObject().GetComponentInChildren<engine::Animator>();
    }
    static Walker& WalkerOf(Player& player) { return *player.GetComponent<Walker>(); }
};

// The layer, tag, withSpring and trigger fields build the hazard; the remaining fields are what
// the player must show after touching it.
struct HazardCase {
    const char* name;
    int layer;
    const char* tag;
    bool withSpring;
    bool trigger;
    bool dies;
    bool burns;
    bool bleeds;
    bool launched;
    const char* layerLog;  // the animal check's line, or null when the dispatch ends before it
};

// Layer and tag must both match for a hazard to act: "Fire" kills on DeadArea but does nothing on
// Default. A "Spring" tag also needs the Spring component, so the row without one launches nobody.
TEST_F(PlayerTest, HazardDispatchByLayerAndTag) {
    // clang-format off
    const HazardCase cases[] = {
        // name                      layer                tag         spring trigger dies   burns  bleeds launch animal-check log
        {"fire",                     LayerNo::DEAD_AREA,  "Fire",     false, false,  true,  true,  false, false, nullptr},
        {"bomb",                     LayerNo::DEAD_AREA,  "Bomb",     false, false,  true,  true,  false, false, nullptr},
        {"bullet",                   LayerNo::DEAD_AREA,  "Bullet",   false, false,  true,  true,  false, false, nullptr},
        {"animal",                   LayerNo::ANIMAL,     "Animal",   false, false,  true,  false, true,  false, "layer: Animal"},
        {"needle",                   LayerNo::DEAD_AREA,  "Needle",   false, false,  true,  false, true,  false, "layer: DeadArea"},
        {"saw",                      LayerNo::DEAD_AREA,  "Saw",      false, false,  true,  false, true,  false, "layer: DeadArea"},
        {"spring",                   LayerNo::GIMMIC,     "Spring",   true,  false,  false, false, false, true,  "layer: Gimmic"},
        {"fire trigger volume",      LayerNo::DEAD_AREA,  "Fire",     false, true,   true,  true,  false, false, nullptr},
        {"needle trigger volume",    LayerNo::DEAD_AREA,  "Needle",   false, true,   true,  false, true,  false, "layer: DeadArea"},
        {"fire on Default",          LayerNo::DEFAULT,    "Fire",     false, false,  false, false, false, false, "layer: Default"},
        {"bullet on Board",          LayerNo::BOARD,      "Bullet",   false, false,  false, false, false, false, "layer: Board"},
        {"animal on DeadArea",       LayerNo::DEAD_AREA,  "Animal",   false, false,  false, false, false, false, "layer: DeadArea"},
        {"needle on Animal",         LayerNo::ANIMAL,     "Needle",   false, false,  false, false, false, false, "layer: Animal"},
        {"saw on Gimmic",            LayerNo::GIMMIC,     "Saw",      false, false,  false, false, false, false, "layer: Gimmic"},
        {"spring without a Spring",  LayerNo::GIMMIC,     "Spring",   false, false,  false, false, false, false, "layer: Gimmic"},
        {"spring on DeadArea",       LayerNo::DEAD_AREA,  "Spring",   true,  false,  false, false, false, false, "layer: DeadArea"},
        {"untagged on DeadArea",     LayerNo::DEAD_AREA,  "Untagged", false, false,  false, false, false, false, "layer: DeadArea"},
    };
    // clang-format on

    for (const HazardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row keeps a layer line logged by an earlier row from satisfying
        // this one.
        engine::LogCapture log;
        // The block is 0.5 high and centred at -0.25, so its top is at 0 and the player, spawned
        // at 0.05, drops straight onto it.
        GameObject& hazard =
            Block("Hazard", {0.0f, -0.25f, 0.0f}, {4.0f, 0.5f, 1.0f}, c.layer, c.tag, c.trigger);
        if (c.withSpring) hazard.AddComponent<Spring>();
        Player& player = SpawnPlayer({0.0f, 0.05f, 0.0f});
        // Read before any frame runs, this is the unburnt colour that the rows without burning
        // must keep.
        const glm::vec4 bodyColor = BodyColor(player);
        int deaths = 0;
        engine::Subscription counting = player.OnDead().Subscribe([&] { ++deaths; });
        float topSpeed = 0.0f;
        // Stops at the first death or launch so that the peak is sampled before gravity wears it
        // down. The limit of 5 lies halfway to the spring's 10. Harmless rows meet neither
        // condition and use up the whole 0.4 s, so the result is not checked.
        RunUntil(
            [&] {
                topSpeed = std::max(topSpeed, player.GetComponent<engine::RigidBody>()->Velocity().y);
                return player.IsDead().Value() || topSpeed > 5.0f;
            },
            0.4f);

        EXPECT_EQ(player.IsDead().Value(), c.dies);
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
        // Death moves the player to another layer but leaves the tag alone.
        EXPECT_EQ(player.GetGameObject().Layer(), c.dies ? LayerNo::DIED : LayerNo::PLAYER);
        EXPECT_EQ(player.GetGameObject().Tag(), "Player");
        EXPECT_EQ(BodyColor(player) == FIRED_COLOR, c.burns);
        if (!c.burns) {
            EXPECT_EQ(BodyColor(player), bodyColor);
        }
        EXPECT_EQ(Bleeding(player), c.bleeds);
        EXPECT_EQ(topSpeed > 5.0f, c.launched);
        if (c.launched) {
            EXPECT_NEAR(topSpeed, 10.0f, 0.01f);        // the spring's power, before gravity's first step
            EXPECT_TRUE(WalkerOf(player).IsWalking());  // the walker is not told
        }
        if (c.dies) {
            EXPECT_FALSE(WalkerOf(player).IsWalking());
            EXPECT_FALSE(WalkerOf(player).IsTurnable);
            EXPECT_EQ(AnimatorOf(player).CurrentStateName(), "Dying");
        }
        if (c.layerLog) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.layerLog));
        } else {
            // A null layerLog means that the dispatch ended early, so no layer line may appear,
            // whatever its layer name.
            EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Info, "layer: "));
        }
        // The next row spawns in the same place, so this player and hazard have to be gone first.
        engine::Engine::Destroy(player.GetGameObject());
        engine::Engine::Destroy(hazard);
        Frames(1);
    }
}

TEST_F(PlayerTest, SpringLaunchPlaysHopAndSkipsTheDoorTurn) {
    GameObject& springObject = Spawn("Gimmicks/Spring", {0.0f, 0.0f, 0.0f});
    Spawn("Door", {-3.0f, 0.0f, 0.0f});  // behind the player: an ordinary contact would turn it
    // Spawned at 0.4, the player falls onto the spring facing +x, with the door within turning
    // range behind.
    Player& player = SpawnPlayer({0.0f, 0.4f, 0.0f});
    float topSpeed = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            topSpeed = std::max(topSpeed, player.GetComponent<engine::RigidBody>()->Velocity().y);
            return topSpeed > 5.0f;
        },
        0.5f));
    EXPECT_NEAR(topSpeed, 10.0f, 0.01f);
    EXPECT_EQ(springObject.GetComponent<engine::Animator>()->CurrentStateName(), "Hop");
    // Forward x close to 1 means still facing +x; a door turn would have made it negative.
    EXPECT_GT(WalkerOf(player).GetTransform().Forward().x, 0.99f);
    EXPECT_FALSE(player.IsDead().Value());
}

TEST_F(PlayerTest, DeadPlayerIgnoresEveryContact) {
    Block("Fire", {0.0f, -0.25f, 0.0f}, {4.0f, 0.5f, 1.0f}, LayerNo::DEAD_AREA, "Fire");
    Player& player = SpawnPlayer({0.0f, 0.05f, 0.0f});
    int deaths = 0;
    engine::Subscription counting = player.OnDead().Subscribe([&] { ++deaths; });
    ASSERT_TRUE(RunUntil([&] { return player.IsDead().Value(); }, 0.5f));
    // The door appears only after the death, so the fatal landing cannot have turned the player
    // towards it.
    Spawn("Door", {-3.0f, 0.0f, 0.0f});

    // These three stand at x = 5, 7 and 9, away from the body, so the contacts with them are the
    // ones built by hand below.
    GameObject& springObject = Block("Spring", {5.0f, 0.0f, 0.0f}, {1, 1, 1}, LayerNo::GIMMIC, "Spring");
    springObject.AddComponent<Spring>();
    GameObject& needle = Block("Needle", {7.0f, 0.0f, 0.0f}, {1, 1, 1}, LayerNo::DEAD_AREA, "Needle");
    GameObject& wall = Block("Wall", {9.0f, 0.0f, 0.0f}, {1, 1, 1});
    Frames(1);
    auto& body = *player.GetComponent<engine::RigidBody>();
    // No frame runs between this write and the check, so neither gravity nor a collision can alter
    // the speed; only a handler could.
    body.SetVelocity({0.0f, -1.0f, 0.0f});
    // Each object tempts a different reaction: the spring a launch, the needle blood, and the
    // plain wall a door turn.
    for (GameObject* other : {&springObject, &needle, &wall}) {
        engine::Collision collision;
        collision.Other = other->GetComponent<engine::Collider>();
        collision.OtherObject = other;
        collision.Contacts.push_back({player.GetTransform().Position(), {0, 1, 0}, 0.0f});
        player.OnCollisionEnter(collision);
        // The trigger handler gets the same collider, because hazards can also arrive as trigger
        // volumes.
        player.OnTriggerEnter(*collision.Other);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(body.Velocity().y, -1.0f);                      // no launch
    EXPECT_FALSE(Bleeding(player));                                 // the needle drew no blood
    EXPECT_GT(WalkerOf(player).GetTransform().Forward().x, 0.99f);  // no door turn
    EXPECT_EQ(player.GetGameObject().Layer(), LayerNo::DIED);
}

// The player stands at x = 0 facing +x, so a negative doorX puts the door behind.
struct DoorTurnCase {
    const char* name;
    float doorX;
    bool turns;
};

// Doors 3 and 7.5 behind are in reach and 9 is not; a door 3 ahead gives no reason to turn.
TEST_F(PlayerTest, OrdinaryContactTurnsTowardsADoorBehindWithinEightUnits) {
    const DoorTurnCase cases[] = {
        {"door 3 behind", -3.0f, true},
        {"door 7.5 behind", -7.5f, true},
        {"door 9 behind", -9.0f, false},
        {"door ahead", 3.0f, false},
    };
    for (const DoorTurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& floor = Floor();
        GameObject& door = Spawn("Door", {c.doorX, 0.0f, 0.0f});
        Player& player = SpawnPlayer({0.0f, 0.05f, 0.0f});
        RunFor(0.3f);  // lands: a contact no hazard takes
        // Only the sign matters: the player starts out facing +x, so a negative forward x means
        // that the landing turned it round.
        EXPECT_EQ(WalkerOf(player).GetTransform().Forward().x < 0.0f, c.turns);
        engine::Engine::Destroy(player.GetGameObject());
        engine::Engine::Destroy(door);
        engine::Engine::Destroy(floor);
        Frames(1);
    }
}

// The yaw and doorX together decide whether the player must turn before walking; wallBetween marks
// the row that must never finish.
struct GoalCase {
    const char* name;
    float yaw;
    float doorX;
    bool wallBetween;
};

TEST_F(PlayerTest, GoalSequenceSnapsToTheDoorCentreThenWavesAndReports) {
    const GoalCase cases[] = {
        {"from the left", 90.0f, 1.5f, false},
        {"from the right", 270.0f, -1.5f, false},
        {"door behind: turns first", 270.0f, 1.5f, false},
        {"a wall in the way: never arrives", 90.0f, 2.5f, true},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& floor = Floor();
        // The wall covers x from 1.1 to 1.3, between the player's start and the door at 2.5, and
        // stands 2 high from the floor.
        GameObject* wall = c.wallBetween ? &Block("Wall", {1.2f, 1.0f, 0.0f}, {0.2f, 2.0f, 1.0f}) : nullptr;
        Player& player = SpawnPlayer({0.0f, 0.05f, 0.0f}, c.yaw);
        RunFor(0.2f);  // landed; the door comes later so that no landing has turned the player to it
        GameObject& doorObject = Spawn("Door", {c.doorX, 0.0f, 0.0f});
        Door& door = *doorObject.GetComponent<Door>();
        // The player has been walking since it landed, so the direction to the door is measured
        // from here and not from the spawn point.
        const float startX = player.GetTransform().Position().x;

        // Empty optionals tell an event that never came from one at time zero, which the wall row
        // depends on.
        std::optional<float> reached, waved, goal;
        float xAtReach = 0.0f;
        int goals = 0;
        engine::Subscription onReach = player.OnReachDoor().Subscribe([&] {
            reached = Now();
            xAtReach = player.GetTransform().Position().x;
        });
        engine::Subscription onGoal = player.OnGoal().Subscribe([&] {
            goal = Now();
            ++goals;
        });
        player.Goal(door);
        // The product is positive when both signs agree: for a door to the left, a negative
        // forward x times a negative offset.
        EXPECT_GT(player.GetTransform().Forward().x * (c.doorX - startX), 0.0f);  // faces the door
        EXPECT_TRUE(WalkerOf(player).IsWalking());
        // No frame has run since Goal, so the walk is looked for as the animator's next state, not
        // its current one.
        EXPECT_EQ(AnimatorOf(player).NextStateName(), "Walking");
        RunUntil(
            [&] {
                // The wave is noticed only after a frame has ended, hence the one-frame tolerance
                // on its delay below.
                if (!waved && AnimatorOf(player).CurrentStateName() == "Waving") waved = Now();
                return goal.has_value();
            },
            6.0f);

        if (c.wallBetween) {
            EXPECT_FALSE(reached);
            EXPECT_FALSE(goal);
        } else {
            ASSERT_TRUE(reached && waved && goal);
            EXPECT_EQ(xAtReach, doorObject.GetTransform().Position().x);  // snapped exactly
            EXPECT_NEAR(*waved - *reached, 0.5f, FRAME + 1e-4f);
            EXPECT_NEAR(*goal - *reached, 2.0f, FRAME + 1e-4f);
            // The tolerance above would accept a goal one frame early; this bound rules that out
            // and leaves room for rounding only.
            EXPECT_GE(*goal - *reached, 2.0f - 1e-4f);
            EXPECT_FALSE(WalkerOf(player).IsWalking());
            EXPECT_FALSE(WalkerOf(player).IsTurnable);
            EXPECT_TRUE(Near(player.GetTransform().EulerAngles(), player.frontEuler, 0.01f));
            EXPECT_TRUE(door.IsOpen());
            // Two more seconds give a repeated goal report the time to show up.
            RunFor(2.0f);
            EXPECT_EQ(goals, 1);
        }
        engine::Engine::Destroy(player.GetGameObject());
        engine::Engine::Destroy(doorObject);
        engine::Engine::Destroy(floor);
        engine::Engine::Destroy(wall);
        Frames(1);
    }
}

// Death has to cancel whatever part of the sequence is still pending: the walk and arrival in one
// case, the wave and goal report in the other.
TEST_F(PlayerTest, HazardsStillKillDuringTheGoalSequenceAndTheCorpseNeitherArrivesNorWaves) {
    struct Case {
        const char* name;
        bool atTheDoor;  // killed after arriving, else on the way
    };
    for (const Case& c : {Case{"on the way", false}, Case{"at the door", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& floor = Floor();
        GameObject& fire =
            Block("Fire", {0.8f, 0.05f, 0.0f}, {0.1f, 0.1f, 1.0f}, LayerNo::DEAD_AREA, "Fire", true);
        // The fire at x = 0.8 lies on the way to the door at 1.5. It is switched off for the
        // second case so that the player can get past it.
        fire.SetActive(!c.atTheDoor);
        Player& player = SpawnPlayer({0.0f, 0.05f, 0.0f});
        RunFor(0.2f);
        GameObject& doorObject = Spawn("Door", {1.5f, 0.0f, 0.0f});
        bool reached = false, goal = false;
        engine::Subscription onReach = player.OnReachDoor().Subscribe([&] { reached = true; });
        engine::Subscription onGoal = player.OnGoal().Subscribe([&] { goal = true; });
        player.Goal(*doorObject.GetComponent<Door>());
        if (c.atTheDoor) {
            ASSERT_TRUE(RunUntil([&] { return reached; }, 3.0f));
            // The wave comes 0.5 s after arrival and the goal 2 s after, so dying at 0.2 s leaves
            // both still to be cancelled.
            RunFor(0.2f);
            // The inactive fire cannot touch anyone by itself, but its collider still carries the
            // layer and tag that the handler checks.
            player.OnTriggerEnter(*fire.GetComponent<engine::Collider>());
        }
        // Longer than the 2 s between arrival and goal, so a report that was not cancelled would
        // be caught.
        RunFor(3.0f);
        EXPECT_TRUE(player.IsDead().Value());
        EXPECT_EQ(reached, c.atTheDoor);
        EXPECT_FALSE(goal);
        EXPECT_EQ(AnimatorOf(player).CurrentStateName(), "Dying");
        // The door opens on arrival, so it stays shut when the player dies on the way.
        EXPECT_EQ(doorObject.GetComponent<Door>()->IsOpen(), c.atTheDoor);
        engine::Engine::Destroy(player.GetGameObject());
        engine::Engine::Destroy(doorObject);
        engine::Engine::Destroy(fire);
        engine::Engine::Destroy(floor);
        Frames(1);
    }
}

TEST_F(PlayerTest, ADeadPlayerInTheDoorsTriggerStaysWhereHeFell) {
    Floor();
    GameObject& fire =
        Block("Fire", {0.0f, 0.05f, 0.0f}, {0.1f, 0.1f, 1.0f}, LayerNo::DEAD_AREA, "Fire", true);
    Player& player = SpawnPlayer({0.0f, 0.05f, 0.0f});
    RunFor(0.2f);
    // Kills the player here if the overlap with the fire has not already done so.
    player.OnTriggerEnter(*fire.GetComponent<engine::Collider>());
    ASSERT_TRUE(player.IsDead().Value());
    RunFor(1.0f);  // fallen and still
    const glm::vec3 fallen = player.GetTransform().Position();

    // Spawned after the fall and only 0.3 from the start, the door comes to the body rather than
    // the body to the door.
    GameObject& doorObject = Spawn("Door", {0.3f, 0.0f, 0.0f});
    bool reached = false;
    engine::Subscription onReach = player.OnReachDoor().Subscribe([&] { reached = true; });
    // Asking a dead player for the goal must start nothing: no walking, no snap to the centre and
    // no opening door.
    player.Goal(*doorObject.GetComponent<Door>());
    EXPECT_FALSE(WalkerOf(player).IsWalking());
    RunFor(2.0f);
    EXPECT_LT(glm::length(player.GetTransform().Position() - fallen), 0.01f);
    EXPECT_FALSE(WalkerOf(player).IsWalking());
    EXPECT_FALSE(reached);
    EXPECT_FALSE(doorObject.GetComponent<Door>()->IsOpen());
    EXPECT_EQ(AnimatorOf(player).CurrentStateName(), "Dying");
}

// Arrival is noticed one frame after the centre is passed, because the position is read before
// that frame's walking step.
TEST_F(PlayerTest, DoorCentreWaitEndsInTheFirstFrameThatReachesTheCentre) {
    GameObject& doorObject = Spawn("Door", {0.5f, 0.0f, 0.0f});
    Player& player = SpawnPlayer({0.0f, 3.0f, 0.0f});
    // Without gravity the player walks level at height 3, so no landing can disturb the x
    // positions being recorded.
    player.GetComponent<engine::RigidBody>()->SetGravityScale(0.0f);
    RunFor(0.1f);
    bool arrived = false;
    engine::Subscription onReach = player.OnReachDoor().Subscribe([&] { arrived = true; });
    player.Goal(*doorObject.GetComponent<Door>());
    // x after each frame until the arrival; the wait reads x before the frame's walker step.
    std::vector<float> xs;
    // The arrival frame itself is left out, so the last entry is the position one frame before the
    // snap. The cap of 100 frames ends the loop if the player never arrives.
    for (int i = 0; i < 100 && !arrived; ++i) {
        Frames(1);
        if (!arrived) xs.push_back(player.GetTransform().Position().x);
    }
    ASSERT_TRUE(arrived);
    ASSERT_GE(xs.size(), 2u);
    EXPECT_GE(xs.back(), 0.5f);          // passed the centre at the end of the frame before
    EXPECT_LT(xs[xs.size() - 2], 0.5f);  // and not one frame earlier
    // The overshoot is undone: the player ends exactly on the centre, not at the last recorded x.
    EXPECT_EQ(player.GetTransform().Position().x, 0.5f);
}

}  // namespace
}  // namespace zorvell::test
