// Pins drawn on boards at their hinges: one per hinge, of one world size on
// any board, following the hinges through a cut.

#include <gtest/gtest.h>

#include <algorithm>

#include "CuttingFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/cutting/HingePins.h"

namespace zorvell::test {
namespace {

class HingePinsTest : public CuttingFixture {
protected:
    // World x-y centres and world diameters of the pins drawn on `board`, left to right.
    struct Pin {
        glm::vec2 Centre;
        glm::vec2 Size;
    };
    static std::vector<Pin> Pins(const Board& board) {
        const auto* pins = board.GetComponent<HingePins>();
        const auto* renderer = board.GetComponent<engine::MeshRenderer>();
        EXPECT_TRUE(pins && renderer);
        std::vector<Pin> found;
        if (!pins || !renderer) return found;
        const glm::mat4 world = board.GetTransform().LocalToWorldMatrix();
        const glm::vec3 scale = glm::abs(board.GetTransform().LossyScale());
        const auto& parts = renderer->parts;
        for (std::size_t i = parts.size() - static_cast<std::size_t>(pins->PinCount()); i < parts.size();
             ++i) {
            const glm::vec3 centre = glm::vec3(world * glm::vec4(parts[i].position, 1.0f));
            // A quarter turn about x: the part's x and z scales span the board's x and y.
            found.push_back({glm::vec2(centre), {parts[i].scale.x * scale.x, parts[i].scale.z * scale.y}});
        }
        std::sort(found.begin(), found.end(),
                  [](const Pin& a, const Pin& b) { return a.Centre.x < b.Centre.x; });
        return found;
    }
};

TEST_F(HingePinsTest, EveryHingeHasARoundPinThatFollowsItThroughACut) {
    WriteStage({{"Both", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}},
                {"Left", "Boards/BoardHingedLeft", {0, 2, 0}, {3, 0.3f, 0.4f}},
                {"Loose", "Boards/Board", {0, 4, 0}, {1, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Frames(1);
    const std::vector<Pin> both = Pins(BoardAt(0)), left = Pins(BoardAt(1)), loose = Pins(BoardAt(2));
    ASSERT_EQ(both.size(), 2u);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(loose.empty()) << "no hinge, no pin";
    EXPECT_NEAR(both[0].Centre.x, -1.0f, 1e-4f);
    EXPECT_NEAR(both[1].Centre.x, 1.0f, 1e-4f);
    EXPECT_NEAR(left[0].Centre.x, -1.5f, 1e-4f);
    for (const Pin& pin : {both[0], both[1], left[0]}) {
        EXPECT_NEAR(pin.Size.x, 0.14f, 1e-4f) << "the same round pin on every board";
        EXPECT_NEAR(pin.Size.y, 0.14f, 1e-4f);
    }

    Board& board = BoardAt(0);
    board.SetTransformParams();
    auto [leftPiece, rightPiece] = board.Cut(0.3f);
    ASSERT_NE(rightPiece, nullptr);
    Frames(1);
    const std::vector<Pin> afterLeft = Pins(*leftPiece), afterRight = Pins(*rightPiece);
    ASSERT_EQ(afterLeft.size(), 1u) << "the inner hinge went with the cut, and its pin";
    ASSERT_EQ(afterRight.size(), 1u);
    EXPECT_NEAR(afterLeft[0].Centre.x, -1.0f, 0.02f);
    EXPECT_NEAR(afterRight[0].Centre.x, 1.0f, 0.02f);
    EXPECT_NEAR(afterLeft[0].Size.x, 0.14f, 1e-4f) << "the shortened piece keeps a round pin";
    EXPECT_NEAR(afterRight[0].Size.x, 0.14f, 1e-4f);
}

}  // namespace
}  // namespace zorvell::test
