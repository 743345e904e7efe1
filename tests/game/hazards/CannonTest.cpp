// Cannon: firing once per cool time while a character is in sight, and at
// every kind of character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "game/hazards/EnemyFixture.h"

namespace zorvell::test {
namespace {

using engine::GameObject;

class CannonTest : public EnemyTest {
protected:
    /// Game times of the frames in which "Fire" was logged, over `seconds`.
    std::vector<float> ShotTimes(float seconds, const std::function<void(float)>& perFrame = {}) {
        engine::LogCapture log;
        std::vector<float> times;
        std::size_t seen = 0;
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const std::size_t count = log.Count(engine::LogLevel::Info, "Fire");
            for (; seen < count; ++seen) times.push_back(Now());
            if (perFrame) perFrame(Now());
        }
        return times;
    }
};

TEST_F(CannonTest, FiresOncePerCoolTimeWhileACharacterStaysInSightAndStopsWhenItLeaves) {
    Floor();
    Cannon& cannon = SpawnCannon({0.0f, 0.0f, 0.0f});
    ASSERT_FLOAT_EQ(cannon.CoolTime(), 0.6f);
    GameObject& target = Target({5.0f, 0.0f, 0.0f});
    const std::vector<float> times = ShotTimes(3.0f, [&](float now) {
        if (now >= 2.2f) target.SetActive(false);  // leaves the line of sight
    });
    ASSERT_GE(times.size(), 4u);
    EXPECT_FLOAT_EQ(times.front(), FRAME);  // the first shot in the first frame
    // The cool time ends in the frame its 0.6 s are due, after that frame's
    // sight test; the next test fires: one shot every 0.6 s plus one frame.
    for (std::size_t i = 1; i < times.size(); ++i) {
        const float gap = times[i] - times[i - 1];
        EXPECT_NEAR(gap, 0.6f + FRAME, 1e-4f) << "shot " << i;
    }
    EXPECT_LT(times.back(), 2.2f);  // nothing once the target has gone
    // Every shot stopped at the target's face, but the one in flight when it went, which flies on.
    ASSERT_EQ(Bullets().size(), times.size());
    std::size_t stopped = 0;
    for (const Bullet* bullet : Bullets()) {
        if (!bullet->IsDead()) continue;
        ++stopped;
        EXPECT_NEAR(bullet->GetTransform().Position().x, 4.8f - 0.08f, 0.2f);
    }
    EXPECT_GE(stopped, times.size() - 1);
    // A character back in sight is shot at again.
    target.SetActive(true);
    EXPECT_EQ(ShotTimes(0.1f).size(), 1u);
}

struct VictimCase {
    const char* name;
    const char* path;
    float yaw;
    bool burntEverywhere;
};

TEST_F(CannonTest, ShootsPlayersAgentsAndAnimalsDead) {
    const VictimCase cases[] = {
        {"player", "Characters/Player", 90.0f, false},
        {"agent", "Enemies/Agent", 180.0f, true},
        {"wolf", "Enemies/Wolf", 90.0f, false},
        {"boar", "Enemies/Boar", 90.0f, false},
    };
    for (const VictimCase& c : cases) {
        SCOPED_TRACE(c.name);
        Floor();
        SpawnCannon({0.0f, 0.0f, 0.0f});
        GameObject& victim = Spawn(c.path, {3.0f, 0.05f, 0.0f}, {0.0f, c.yaw, 0.0f});
        const std::vector<glm::vec4> before = MaterialColors(victim);
        const auto dead = [&] {
            if (auto* player = victim.GetComponent<Player>()) return player->IsDead().Value();
            if (auto* agent = victim.GetComponent<Agent>()) return agent->IsDead();
            if (auto* animal = victim.GetComponent<Animal>()) return animal->IsDead();
            return false;
        };
        ASSERT_TRUE(RunUntil(dead, 2.0f));
        EXPECT_EQ(victim.Layer(), LayerNo::DIED);
        const std::vector<glm::vec4> after = MaterialColors(victim);
        ASSERT_GE(after.size(), 2u);
        EXPECT_TRUE(SameColor(after[0], FiredColor()));
        EXPECT_TRUE(SameColor(after[1], c.burntEverywhere ? FiredColor() : before[1]));
        ClearScene();
    }
}

}  // namespace
}  // namespace zorvell::test
