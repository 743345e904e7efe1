// Walker: the advance step, the landing test, the turning rule and TurnToTarget.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Animator.h"
#include "game/characters/GameplayFixture.h"
#include "game/characters/Walker.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"

namespace zorvell::test {
namespace {

using engine::GameObject;

// Checks how a Walker moves, lands and turns by reading back its position, yaw, animator state and
// landing events. Three tests build a bare walker with BareWalker: with no rigid body on it,
// position changes come from the walker's own advance step, and contacts reach it through a direct
// call to OnCollisionEnter. The other two spawn a whole player, so animator and physics take part.
// Yaw is checked in two places, the walker's own CurrentEuler record and the transform's forward
// vector, and a turn has to show in both.
class WalkerTest : public GameplayTest {
protected:
    /// A bare walker (no body, no animator) at the origin facing `yaw`, its height border at y = 0.25.
    Walker& BareWalker(float yaw = 90.0f) {
        // Layer and yaw are in place before AddComponent, so the walker finds the final facing
        // from the moment it exists.
        GameObject& object = engine.CreateGameObject("Walker");
        object.SetLayer(LayerNo::PLAYER);
        object.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        // The border is a child of the walker, so its height follows the walker's. With the walker
        // at the origin, the local 0.25 is also the world height that contact points are compared
        // with.
        GameObject& border = engine.CreateGameObject("Border", &object.GetTransform());
        border.GetTransform().SetLocalPosition({0.0f, BORDER, 0.0f});
        Walker& walker = object.AddComponent<Walker>();
        walker.ignoreHeightBorder = &border.GetTransform();
        return walker;
    }
    static constexpr float BORDER = 0.25f;
};

struct AdvanceCase {
    const char* name;
    float yaw;
    bool advance;
    bool stopped;
    // Displacement expected after the one second run. The x part is 1.1 times the x of the forward
    // vector, which is sin(yaw): at 30 degrees that is 1.1 * 0.5 = 0.55. The rise of 0.3 does not
    // depend on the facing.
    glm::vec3 perSecond;
};

TEST_F(WalkerTest, AdvanceStepMovesAlongXByFacingAndRises) {
    const AdvanceCase cases[] = {
        {"facing +x", 90.0f, true, false, {1.1f, 0.3f, 0.0f}},
        {"facing -x", 270.0f, true, false, {-1.1f, 0.3f, 0.0f}},
        {"facing +z rises only", 0.0f, true, false, {0.0f, 0.3f, 0.0f}},
        {"half turned", 30.0f, true, false, {1.1f * 0.5f, 0.3f, 0.0f}},
        {"on the spot", 90.0f, false, false, {0.0f, 0.0f, 0.0f}},
        {"stopped", 90.0f, true, true, {0.0f, 0.0f, 0.0f}},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Walker& walker = BareWalker(c.yaw);
        walker.Advance = c.advance;
        // Stop comes after Advance is set, so the "stopped" row shows that stopping wins even
        // while Advance is true.
        if (c.stopped) walker.Stop();
        const glm::vec3 start = walker.GetTransform().Position();
        RunFor(1.0f);
        // Compares the change since `start`, with a tolerance for the rounding that builds up as
        // the step is added frame after frame.
        EXPECT_TRUE(Near(walker.GetTransform().Position() - start, c.perSecond, 1e-3f));
        // Each row builds its own walker, so this one goes before the next is made.
        engine::Engine::Destroy(walker.GetGameObject());
    }
}

TEST_F(WalkerTest, WalkAndStopSwitchAnimationsAndWalkingOnTheSpotStaysPut) {
    Player& player = SpawnPlayer({0.0f, 5.0f, 0.0f});
    // There is no floor in this test. Without gravity the player stays up and makes no contact
    // that could turn it or land it.
    player.GetComponent<engine::RigidBody>()->SetGravityScale(0.0f);
    Walker& walker = *player.GetComponent<Walker>();
    auto& animator = *player.GetGameObject().GetComponentInChildren<engine::Animator>();
    Frames(1);
    EXPECT_TRUE(walker.IsWalking());
    EXPECT_EQ(animator.CurrentStateName(),
              "Walking");  // the default state: nothing calls Walk() at the start

    // Stop takes effect at once: no frame runs before the checks, yet the current state must
    // already be "Idle". Walk below differs, because it cross-fades and "Walking" is at first only
    // the next state.
    walker.Stop();
    EXPECT_FALSE(walker.IsWalking());
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    // With Advance off before Walk, the walker counts as walking and plays the clip but must not
    // move, which the exact comparison of x below relies on.
    walker.Advance = false;
    walker.Walk();
    EXPECT_TRUE(walker.IsWalking());
    EXPECT_EQ(animator.NextStateName(), "Walking");
    const float x = walker.GetTransform().Position().x;
    // Half of 2 s is a fade of 1 s, so 1.1 s leaves a margin of 0.1 s for "Walking" to become the
    // current state.
    RunFor(1.1f);  // the fade lasts half of the 2 s idle clip
    EXPECT_FLOAT_EQ(walker.GetTransform().Position().x, x);
    EXPECT_EQ(animator.CurrentStateName(), "Walking");
}

// One contact handed to the walker as the physics step would: the landing
// test and the turning rule, with the step ray cast in the real world.
struct ContactCase {
    const char* name;
    glm::vec2 normal;  // from the other collider into the walker (it faces +x)
    float pointY;      // contact point height
    std::string tag;
    int obstacleLayer;  // -1: nothing ahead; else a box 0.3 ahead at the ray's height
    bool turnable;
    bool landing;
    bool turns;
};

// Taken together, the rows state two separate rules. A landing needs a normal within a limit
// between 19 and 21 degrees of straight up and a contact no higher than the border. A turn needs
// IsTurnable and a normal that opposes the facing, plus one of three things: a contact above the
// border, the "Lock" tag, or a Default or Board obstacle ahead. One contact can do both, as the
// low, floor-like lock does.
TEST_F(WalkerTest, LandingTestAndTurningRule) {
    // With the border at 0.25, low is 0.10 and high is 0.55. A contact exactly at the border still
    // counts as low enough to land on.
    const float low = BORDER - 0.15f;
    const float high = BORDER + 0.3f;
    // Unit normals tilted from straight up towards -x, as on ground that rises ahead of a walker
    // facing +x. For 19 degrees this is about (-0.33, 0.95).
    const glm::vec2 slope19(-std::sin(glm::radians(19.0f)), std::cos(glm::radians(19.0f)));
    const glm::vec2 slope21(-std::sin(glm::radians(21.0f)), std::cos(glm::radians(21.0f)));
    const glm::vec2 up(0, 1), wall(-1, 0), behind(1, 0);
    const int none = -1;
    // clang-format off
    const ContactCase cases[] = {
        // name                                      normal   point.y tag         obstacle ahead    turnable landing turns
        {"flat floor low",                           up,      low,    "Untagged", none,             true,    true,   false},
        {"flat floor at the border",                 up,      BORDER, "Untagged", none,             true,    true,   false},
        {"flat floor low with an obstacle ahead",    up,      low,    "Untagged", LayerNo::DEFAULT, true,    true,   false},
        {"flat floor high",                          up,      high,   "Untagged", none,             true,    false,  false},
        {"slope of 19 degrees low",                  slope19, low,    "Untagged", none,             true,    true,   false},
        {"slope of 21 degrees low",                  slope21, low,    "Untagged", none,             true,    false,  false},
        {"lock, floor-like and low",                 slope19, low,    "Lock",     none,             true,    true,   true},
        {"lock from behind",                         behind,  high,   "Lock",     none,             true,    false,  false},
        {"wall above the border",                    wall,    high,   "Untagged", none,             true,    false,  true},
        {"wall below the border, nothing ahead",     wall,    low,    "Untagged", none,             true,    false,  false},
        {"wall below the border, Default ahead",     wall,    low,    "Untagged", LayerNo::DEFAULT, true,    false,  true},
        {"wall below the border, Board ahead",       wall,    low,    "Untagged", LayerNo::BOARD,   true,    false,  true},
        {"wall below the border, Lock layer ahead",  wall,    low,    "Untagged", LayerNo::LOCK,    true,    false,  false},
        {"wall from behind",                         behind,  high,   "Untagged", LayerNo::DEFAULT, true,    false,  false},
        {"wall above the border, not turnable",      wall,    high,   "Lock",     LayerNo::DEFAULT, false,   false,  false},
    };
    // clang-format on
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        Walker& walker = BareWalker(90.0f);
        walker.IsTurnable = c.turnable;
        GameObject& other = engine.CreateGameObject("Other");
        other.SetTag(c.tag);
        GameObject* obstacle = nullptr;
        // The test is >= 0 because LayerNo::DEFAULT is 0 and is a real obstacle layer. In rows
        // with -1 the pointer stays null, and the Destroy call at the end of the loop receives
        // that null.
        if (c.obstacleLayer >= 0)
            obstacle = &Block("Obstacle", {0.3f, c.pointY + 0.1f, 0.0f}, {0.1f, 0.1f, 1.0f}, c.obstacleLayer);
        int landings = 0;
        // `landings` is declared before the subscription, so it outlives it and the reference
        // captured by the lambda stays valid.
        engine::Subscription counting = walker.OnLanding().Subscribe([&] { ++landings; });

        engine::Collision collision;
        collision.OtherObject = &other;
        // Exactly one contact, 0.1 ahead of the walker's origin. A real physics step could report
        // several and blur which one caused the landing or the turn.
        collision.Contacts.push_back({{0.1f, c.pointY, 0.0f}, {c.normal.x, c.normal.y, 0.0f}, 0.0f});
        walker.OnCollisionEnter(collision);

        EXPECT_EQ(landings, c.landing ? 1 : 0);
        // A turn adds 180 to the yaw of 90, giving 270. The next check makes sure that the
        // transform was rotated along with the record.
        EXPECT_FLOAT_EQ(walker.CurrentEuler().y, c.turns ? 270.0f : 90.0f);
        EXPECT_EQ(walker.GetTransform().Forward().x < 0.0f, c.turns);
        engine::Engine::Destroy(walker.GetGameObject());
        engine::Engine::Destroy(other);
        engine::Engine::Destroy(obstacle);
    }
}

// Only the x difference against the facing decides: the target at x = 0 is neither ahead nor
// behind, so its height and depth do not matter. IsTurnable is off throughout, so it limits turns
// caused by contacts but not this call.
TEST_F(WalkerTest, TurnToTargetTurnsOnlyForTargetsBehindAndIgnoresIsTurnable) {
    Walker& walker = BareWalker(90.0f);
    walker.IsTurnable = false;
    EXPECT_FALSE(walker.TurnToTarget({2.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(walker.TurnToTarget({0.0f, 5.0f, 3.0f}));  // level in x
    EXPECT_TRUE(walker.TurnToTarget({-2.0f, 0.0f, 0.0f}));
    EXPECT_LT(walker.GetTransform().Forward().x, -0.99f);
    EXPECT_FALSE(walker.TurnToTarget({-2.0f, 0.0f, 0.0f}));  // now ahead
    EXPECT_TRUE(walker.TurnToTarget({2.0f, 0.0f, 0.0f}));
    // Each turn adds 180, so the record goes 90, 270, 450. The heading equals the first one, but
    // code that compares the record with 90 would miss that.
    EXPECT_FLOAT_EQ(walker.CurrentEuler().y, 450.0f);  // the walker's record is never wrapped
    EXPECT_GT(walker.GetTransform().Forward().x, 0.99f);
}

TEST_F(WalkerTest, PlayerLandsOnTheFloorAndTurnsAtAWall) {
    Floor();
    Block("Wall", {2.0f, 1.0f, 0.0f}, {0.4f, 2.0f, 1.0f});
    Player& player = SpawnPlayer({0.0f, 0.1f, 0.0f});
    Walker& walker = *player.GetComponent<Walker>();
    int landings = 0;
    engine::Subscription counting = player.OnLanded().Subscribe([&] { ++landings; });

    RunFor(0.5f);
    // At least one rather than exactly one, since a body settling on the floor may touch it more
    // than once.
    EXPECT_GE(landings, 1);
    EXPECT_GT(walker.GetTransform().Forward().x, 0.99f);  // the floor never turns it
    const float beforeWall = walker.GetTransform().Position().x;
    // At 1.1 per second, half a second covers about 0.55, so 0.4 leaves room for the landing.
    EXPECT_GT(beforeWall, 0.4f);

    // The wall's near face is at 2.0 - 0.2 = 1.8, about 1.6 s of walking from the start, so 3 s is
    // ample. ASSERT ends the test here if no turn comes, as the later checks would mean nothing.
    ASSERT_TRUE(RunUntil([&] { return walker.GetTransform().Forward().x < 0.0f; }, 3.0f));
    EXPECT_LT(walker.GetTransform().Position().x, 2.0f - 0.2f);
    EXPECT_FLOAT_EQ(walker.CurrentEuler().y, 270.0f);
    const float atWall = walker.GetTransform().Position().x;
    RunFor(0.5f);
    EXPECT_LT(walker.GetTransform().Position().x, atWall - 0.4f);  // walking back
}

}  // namespace
}  // namespace zorvell::test
