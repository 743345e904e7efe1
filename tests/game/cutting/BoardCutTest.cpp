// Board::Cut on live boards made from the real templates, with real physics.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "CuttingFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LayerNo.h"

namespace zorvell::test {
namespace {

// Cuts live boards at a given ratio and checks the two pieces, first right after the cut and then
// after some physics frames. Tests write a stage, start the game, call SetTransformParams and then
// Cut, which hands back the original board as the left piece and a new board as the right one.
// Lengths, layers, hinge anchors and ignored collider pairs are read at once; swinging, falling
// and the right piece's final layer need frames to run.
class BoardCutTest : public CuttingFixture {};

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One cut of a board 2 units long. The right piece's length is not listed because it is whatever
// LeftLength leaves: ratio 0.1 gives 0.2 on the left and 1.8 on the right.
struct RatioCase {
    const char* Name;
    float Ratio;
    float LeftLength;
    int LeftLayer;
    int RightLayer;  // at the right piece's first frame
};

class BoardCutRatioTest : public CuttingFixture, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(BoardCutRatioTest, PiecesGetTheirLengthsAndShortOnesDie) {
    const RatioCase& c = GetParam();
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Board& board = BoardAt(0);

    board.SetTransformParams();
    auto [left, right] = board.Cut(c.Ratio);
    ASSERT_EQ(left, &board);
    ASSERT_NE(right, nullptr);
    EXPECT_NEAR(Length(*left), c.LeftLength, 1e-5f);
    EXPECT_NEAR(Length(*right), 2.0f - c.LeftLength, 1e-5f);
    // The left piece is the board that has already started, so its layer is final at once. The new
    // right piece still reads BOARD here, even when its length is 0.
    EXPECT_EQ(left->GetGameObject().Layer(), c.LeftLayer);
    EXPECT_EQ(right->GetGameObject().Layer(), LayerNo::BOARD)
        << "the right piece is tested at its first frame";

    Frames(30);
    EXPECT_EQ(right->GetGameObject().Layer(), c.RightLayer);
    for (Board* piece : {left, right}) {
        const float length = Length(*piece);
        EXPECT_GE(length, 0.0f) << "a negative length would mirror the piece";
        auto* box = piece->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // A piece of length 0 has no physical shape at all (Box2D would make a 2 × 2 box of it).
        EXPECT_EQ(box->HasShape(), length > 0.0f) << "piece of length " << length;
        // A degenerate piece must not feed NaN or infinity into its position while physics runs.
        EXPECT_TRUE(Finite(piece->GetTransform().Position()));
    }
}

// The last ratio is the nearest float above 1. Unclamped, it would make the left piece slightly
// longer than 2 and the right one about -0.0000002 long, which the length check rejects.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardCutRatioTest,
    ::testing::Values(RatioCase{"Half", 0.5f, 1.0f, LayerNo::BOARD, LayerNo::BOARD},
                      RatioCase{"Tenth", 0.1f, 0.2f, LayerNo::DIED, LayerNo::BOARD},
                      RatioCase{"AtTheLeftEnd", 0.0f, 0.0f, LayerNo::DIED, LayerNo::BOARD},
                      RatioCase{"AtTheRightEnd", 1.0f, 2.0f, LayerNo::BOARD, LayerNo::DIED},
                      RatioCase{"RoundedPastTheEnd", 1.0000001f, 2.0f, LayerNo::BOARD, LayerNo::DIED}),
    [](const ::testing::TestParamInfo<RatioCase>& testCase) { return std::string(testCase.param.Name); });

// The limit is inclusive: 0.25 is dead and 0.26 lives. A quarter is exact in binary, so rounding
// does not blur the boundary.
TEST_F(BoardCutTest, AuthoredBoardsOfAQuarterUnitOrLessAreDeadFromTheirFirstFrame) {
    WriteStage({{"Short", "Boards/BoardHingedBoth", {0, 1, 0}, {0.25f, 0.2f, 0.4f}},
                {"Long", "Boards/BoardHingedBoth", {0, -1, 0}, {0.26f, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_EQ(BoardAt(0).GetGameObject().Layer(), LayerNo::DIED);
    EXPECT_EQ(BoardAt(1).GetGameObject().Layer(), LayerNo::BOARD);
}

TEST_F(BoardCutTest, TiltedBoardKeepsItsOuterEndsWhereTheyWere) {
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0.5f, 0.5f, 0}, {3, 0.2f, 0.4f}, {0, 0, 30}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Board& board = BoardAt(0);
    board.SetTransformParams();
    // Both ends are copied before the cut, because Cut reuses this board as the left piece and
    // changes its length.
    const glm::vec3 leftEnd = board.LeftEndPos();
    const glm::vec3 rightEnd = board.RightEndPos();

    auto [left, right] = board.Cut(0.3f);

    EXPECT_NEAR(glm::distance(LeftEnd(*left), leftEnd), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(RightEnd(*right), rightEnd), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(RightEnd(*left), LeftEnd(*right)), 0.0f, 1e-4f) << "the pieces meet at the cut";
    EXPECT_NEAR(glm::distance(left->LeftJoint->WorldAnchor(), leftEnd), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(right->RightJoint->WorldAnchor(), rightEnd), 0.0f, 1e-4f);
    // The tolerance grows from 0.0001 to 0.03 once physics runs, since a simulated hinge holds its
    // anchor only approximately.
    Frames(20);
    EXPECT_NEAR(glm::distance(LeftEnd(*left), leftEnd), 0.0f, 0.03f);
    EXPECT_NEAR(glm::distance(RightEnd(*right), rightEnd), 0.0f, 0.03f);
}

/// Angle in degrees between a piece's length axis now and the x axis it started on.
float TurnedDegrees(const Board& piece) {
    // Right() has unit length, so its x is the cosine of the angle to the world x axis. The
    // direction of the turn is lost, which lets one threshold serve both pieces.
    const glm::vec3 right = piece.GetTransform().Right();
    // Rounding can push the cosine just past 1, where acos would return NaN; the clamp prevents
    // that.
    return glm::degrees(std::acos(std::clamp(right.x, -1.0f, 1.0f)));
}

class BoardSwingTest : public CuttingFixture,
                       public ::testing::WithParamInterface<std::tuple<float, float>> {};

TEST_P(BoardSwingTest, PiecesOfABoardHingedAtBothEndsSwingFreeWhereverItIsCut) {
    const auto [length, ratio] = GetParam();
    WriteStage({{"Gate", "Boards/BoardHingedBoth", {0, 0, 0}, {length, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Board& board = BoardAt(0);
    board.SetTransformParams();
    const glm::vec3 leftEnd = board.LeftEndPos();
    const glm::vec3 rightEnd = board.RightEndPos();
    auto [left, right] = board.Cut(ratio);
    float leftTurn = 0.0f, rightTurn = 0.0f;
    // The largest angle over one second is kept, because a swinging piece may already be on its
    // way back at the last frame.
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        leftTurn = std::max(leftTurn, TurnedDegrees(*left));
        rightTurn = std::max(rightTurn, TurnedDegrees(*right));
    }
    EXPECT_GE(leftTurn, 45.0f);
    EXPECT_GE(rightTurn, 45.0f);
    // About their remaining hinges: the outer ends stay where they were held.
    EXPECT_LT(glm::length(LeftEnd(*left) - leftEnd), 0.05f);
    EXPECT_LT(glm::length(RightEnd(*right) - rightEnd), 0.05f);
}

// Nine combinations. The shortest pieces are 0.2 long (length 1 cut at 0.2 or 0.8), below the
// quarter-unit limit, and they have to swing as well.
INSTANTIATE_TEST_SUITE_P(LengthsAndRatios, BoardSwingTest,
                         ::testing::Combine(::testing::Values(1.0f, 2.0f, 3.0f),
                                            ::testing::Values(0.2f, 0.5f, 0.8f)));

TEST_F(BoardCutTest, APieceCutFromAPieceIsKeptApartFromWhatItsBoardStillTouches) {
    WriteStage({{"Gate", "Boards/BoardHingedBoth", {0, 0, 0}, {3, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Board& board = BoardAt(0);
    board.SetTransformParams();
    Board* right = board.Cut(0.5f).second;
    // The first cut shortened this board to 1.5, so its params are taken again before it is cut a
    // second time. The next cut at 0.8 leaves 1.2 on the left and 0.3 in the middle.
    board.SetTransformParams();
    Board* middle = board.Cut(0.8f).second;  // 0.3 long, between the left piece and the right one
    engine::PhysicsWorld& world = *engine::PhysicsWorld::Of(board.GetGameObject());
    auto colliderOf = [](Board* piece) -> engine::Collider& {
        return *piece->GetComponent<engine::Collider>();
    };
    // The middle piece ends at x = 0, where the right piece begins. The right piece came from the
    // earlier cut, so this pair has to be ignored too, not just the middle piece and the board it
    // was cut from.
    EXPECT_TRUE(world.IsIgnoring(colliderOf(middle), colliderOf(right)));
    EXPECT_TRUE(world.IsIgnoring(colliderOf(middle), colliderOf(&board)));
    EXPECT_TRUE(world.IsIgnoring(colliderOf(&board), colliderOf(right))) << "until the first step";
    const float middleY = middle->GetTransform().Position().y;
    float rightTurn = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        rightTurn = std::max(rightTurn, TurnedDegrees(*right));
    }
    // A collision with the middle piece could block this swing.
    EXPECT_GE(rightTurn, 45.0f);
    EXPECT_LT(middle->GetTransform().Position().y, middleY - 1.0f) << "the free middle piece falls";
    // The exemption is temporary: after the middle piece has dropped away, the two can collide
    // again.
    EXPECT_FALSE(world.IsIgnoring(colliderOf(middle), colliderOf(right)));
}

TEST_F(BoardCutTest, BoardWithoutHingesSplitsIntoTwoFreePiecesThatFall) {
    WriteStage({{"Plank", "Boards/Board", {0, 2, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Board& board = BoardAt(0);
    board.SetTransformParams();
    auto [left, right] = board.Cut(0.5f);
    // Heights are read after the cut and before any frame, so the drop measured below comes from
    // physics alone.
    const float leftY = left->GetTransform().Position().y;
    const float rightY = right->GetTransform().Position().y;

    Frames(30);
    EXPECT_LT(left->GetTransform().Position().y, leftY - 0.5f);
    EXPECT_LT(right->GetTransform().Position().y, rightY - 0.5f);
}

}  // namespace
}  // namespace zorvell::test
