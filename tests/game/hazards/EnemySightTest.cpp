// The enemies' sight: boards, locks and walls block it, dead characters on
// the layer "Died" do not; the same for gunmen, cannons and animals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "game/hazards/EnemyFixture.h"

namespace zorvell::test {
namespace {

// Runs one table of sight cases over the gunman, the cannon and the wolf, each facing a target 5
// units away with an obstacle or nothing at the midpoint. Every row builds its own scene, puts the
// shooter in last, lets some time run and compares the reaction with the row's expectation. The
// sign of a reaction differs by shooter: a motion state for the gunman and the wolf, a log line
// for the cannon. The scene is cleared after every row, because a leftover obstacle or target
// would change what the next shooter sees.
class EnemySightTest : public EnemyTest {};

enum class Between { Nothing, Board, Lock, Wall, DeadPlayer };

struct SightCase {
    const char* name;
    const char* shooter;
    Between between;
    bool reacts;
};

// A shooter at the origin faces a stand-in character 5 units towards +x.
TEST_F(EnemySightTest, IsBlockedByBoardsLocksAndWallsButNotByTheDead) {
    // clang-format off
    const SightCase cases[] = {
        {"agent, clear view",        "agent",  Between::Nothing,    true},
        {"agent, board",             "agent",  Between::Board,      false},
        {"agent, lock",              "agent",  Between::Lock,       false},
        {"agent, dead player",       "agent",  Between::DeadPlayer, true},
        {"cannon, clear view",       "cannon", Between::Nothing,    true},
        {"cannon, board",            "cannon", Between::Board,      false},
        {"cannon, wall",             "cannon", Between::Wall,       false},
        {"cannon, dead player",      "cannon", Between::DeadPlayer, true},
        {"wolf, clear view",         "wolf",   Between::Nothing,    true},
        {"wolf, board",              "wolf",   Between::Board,      false},
        {"wolf, dead player",        "wolf",   Between::DeadPlayer, true},
    };
    // clang-format on
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Floor();
        const glm::vec3 middle(2.5f, 0.0f, 0.0f);
        const glm::vec3 upright(0.2f, 1.0f, 1.0f);
        if (c.between == Between::Board) UprightBoard(middle + glm::vec3(0.0f, 0.7f, 0.0f));
        if (c.between == Between::Lock)
            Block("Lock", middle + glm::vec3(0.0f, 0.5f, 0.0f), upright, LayerNo::LOCK, "Lock");
        if (c.between == Between::Wall) Block("Wall", middle + glm::vec3(0.0f, 0.5f, 0.0f), upright);
        // The helper also leaves its needle at the midpoint and may run up to 2 seconds of game
        // time, so it has to finish before the shooter exists.
        if (c.between == Between::DeadPlayer) DeadPlayer(middle);
        Target({5.0f, 0.0f, 0.0f});
        engine::LogCapture log;
        bool reacted = false;
        // Made a std::string so that == compares the text and not two pointers.
        const std::string shooter = c.shooter;
        if (shooter == "agent") {
            Agent& agent = SpawnAgent({0.0f, 0.0f, 0.0f});
            RunFor(0.5f);
            reacted = agent.Motion() == Agent::AgentMotion::Fire;
            EXPECT_EQ(Bullets().size(), reacted ? 1u : 0u);
        } else if (shooter == "cannon") {
            SpawnCannon({0.0f, 0.0f, 0.0f});
            RunFor(0.5f);
            // The capture was opened before the cannon was spawned, so a shot in its very first
            // frame counts too.
            reacted = log.Count(engine::LogLevel::Info, "Fire") > 0;
        } else {
            Animal& wolf = SpawnAnimal("Enemies/Wolf", {0.0f, 0.0f, 0.0f});
            // Two frames are enough to show the change to Chase, and the wolf has hardly left the
            // origin by then.
            Frames(2);
            reacted = wolf.Motion() == Animal::AnimalMotion::Chase;
        }
        EXPECT_EQ(reacted, c.reacts);
        ClearScene();
    }
}

}  // namespace
}  // namespace zorvell::test
