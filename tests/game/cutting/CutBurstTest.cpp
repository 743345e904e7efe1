// Wood chips at the cuts: one burst where each board is cut, none for the
// boards a level starts with.

#include <gtest/gtest.h>

#include "CuttingFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/cutting/CutBurst.h"

namespace zorvell::test {
namespace {

class CutBurstTest : public CuttingFixture {
protected:
    engine::ParticleSystem* Chips() {
        for (auto* system : Engine().FindObjectsOfType<engine::ParticleSystem>())
            if (system->GetGameObject().Name() == "CutChips") return system;
        return nullptr;
    }
};

TEST_F(CutBurstTest, EachCutThrowsOneBurstFromWhereTheBoardWasCut) {
    WriteStage({{"Low", "Boards/BoardHingedBoth", {0.5f, 0, 0}, {2, 0.2f, 0.4f}},
                {"High", "Boards/BoardHingedBoth", {-0.2f, 1.5f, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Frames(3);
    engine::ParticleSystem* chips = Chips();
    ASSERT_NE(chips, nullptr);
    const auto* burst = chips->GetComponent<CutBurst>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(chips->ParticleCount(), 0u) << "the level's own boards are not cuts";

    // One step across the low board only, at x = 0.3 (0.2 of the way along it).
    Down(Screen({0.3f, 0.5f, 0}));
    Frame();
    Drag(Screen({0.3f, -0.5f, 0}));
    ASSERT_EQ(Boards().size(), 3u);
    ASSERT_EQ(chips->ParticleCount(), static_cast<std::size_t>(burst->Count()));
    glm::vec3 mean(0.0f);
    for (const auto& p : chips->Particles()) mean += p.position / static_cast<float>(burst->Count());
    EXPECT_NEAR(mean.x, 0.3f, 0.15f);
    EXPECT_NEAR(mean.y, 0.0f, 0.15f);

    // Then across both boards in one step: two more bursts.
    Drag(Screen({0.3f, -0.6f, 0}));
    Up(Screen({0.3f, -0.6f, 0}));
    Frame();
    Down(Screen({-0.5f, 2.0f, 0}));
    Frame();
    Drag(Screen({1.2f, -0.4f, 0}));
    EXPECT_EQ(Boards().size(), 5u);
    EXPECT_EQ(chips->ParticleCount(), static_cast<std::size_t>(3 * burst->Count()));
}

}  // namespace
}  // namespace zorvell::test
