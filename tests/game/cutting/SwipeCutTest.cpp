// The swipe: drag steps through the engine's pointer events against real
// boards, seen by the main camera.

#include <gtest/gtest.h>

#include "CuttingFixture.h"
#include "common/VectorMatchers.h"
#include "game/core/LayerNo.h"

namespace zorvell::test {
namespace {

class SwipeCutTest : public CuttingFixture {};

using engine::test::Near;

TEST_F(SwipeCutTest, SwipeThroughTheMiddleCutsAtHalfAndPiecesHangFromTheirOuterHinges) {
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    engine::GameObject* guide = LiveStage()->GuideLine.Get();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->ActiveSelf());

    Down(Screen({0, 1, 0}));
    Frame();
    Drag(Screen({0, -1, 0}));

    ASSERT_EQ(Boards().size(), 2u);
    Board& left = BoardAt(0);
    Board& right = BoardAt(1);
    EXPECT_NEAR(Length(left), 1.0f, 1e-4f);
    EXPECT_NEAR(Length(right), 1.0f, 1e-4f);
    EXPECT_TRUE(left.LeftJoint);
    EXPECT_FALSE(left.RightJoint);
    EXPECT_FALSE(right.LeftJoint);
    ASSERT_TRUE(right.RightJoint);
    EXPECT_EQ(&right.RightJoint->GetGameObject(), &right.GetGameObject()) << "the copy holds its own hinge";
    EXPECT_TRUE(Near(LeftEnd(left), {-1, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(RightEnd(right), {1, 0, 0}, 1e-4f));
    EXPECT_EQ(right.GetGameObject().Layer(), LayerNo::BOARD);
    EXPECT_FALSE(guide->ActiveSelf()) << "the first cut hides the guide line";
    EXPECT_EQ(Cuts(), 1u);
    ASSERT_EQ(Impacts(), 1u);
    EXPECT_EQ(Haptics().Impacts[0], engine::HapticStrength::Light);

    // Physics takes over: each piece swings down from the hinge at its outer end.
    Frames(24);
    EXPECT_TRUE(Near(LeftEnd(left), {-1, 0, 0}, 0.03f));
    EXPECT_TRUE(Near(RightEnd(right), {1, 0, 0}, 0.03f));
    EXPECT_LT(RightEnd(left).y, -0.5f);
    EXPECT_LT(LeftEnd(right).y, -0.5f);
}

TEST_F(SwipeCutTest, StepEndingShortOfABoardThenACrossingStepCutsOnceInTheSecondStep) {
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());

    Down(Screen({0.3f, 1.5f, 0}));
    Frame();
    Drag(Screen({0.3f, 0.3f, 0}));
    EXPECT_EQ(Cuts(), 0u);
    EXPECT_EQ(Boards().size(), 1u);

    Drag(Screen({0.3f, -0.6f, 0}));
    EXPECT_EQ(Cuts(), 1u);
    ASSERT_EQ(Boards().size(), 2u);
    // Crossing at x = 0.3 of a board from −1 to 1: 65 % stays left.
    EXPECT_NEAR(Length(BoardAt(0)), 1.3f, 1e-3f);
    EXPECT_NEAR(Length(BoardAt(1)), 0.7f, 1e-3f);

    Drag(Screen({0.3f, -1.5f, 0}));
    EXPECT_EQ(Cuts(), 1u);
    EXPECT_EQ(Boards().size(), 2u);
}

TEST_F(SwipeCutTest, ABoardMovingAcrossThePointWhereTwoStepsMeetIsCutOnce) {
    struct Case {
        const char* name;
        float move;  // pixels the board moves up between the two steps
        float end;   // where the second step ends, pixels above the board's first place
        int cuts;
    };
    // The first step ends 0.03 px above the board.
    const Case cases[] = {
        {"moves up across the point, the step goes on down", 0.06f, -40.0f, 1},
        {"moves down, the step goes on down", -0.06f, -40.0f, 1},
        {"stays, the step goes on down", 0.0f, -40.0f, 1},
        {"moves down, the step stops short of it", -0.06f, 0.01f, 0},
        {"sweeps up past the pointer", 80.0f, -40.0f, 1},
    };
    WriteStage({{"Plank", "Boards/Board", {0, 0, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const float pixelsPerUnit = Camera().PixelsPerUnitAt(Camera().WorldToScreenPoint({0, 0, 0}).z);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board& board = BoardAt(0);
        board.GetTransform().SetPosition({0, 0, 0});
        board.GetTransform().SetLocalScale({2, 0.2f, 0.4f});
        PointerEventHandler::BoardList boards{engine::Ref<Board>(board)};
        const glm::vec2 middle = Screen({0, 0, 0});
        PointerEventHandler::StrokeEnds ends;
        int cuts = PointerEventHandler::CutAlong(Camera(), boards, middle + glm::vec2(0, 40),
                                                 middle + glm::vec2(0, 0.03f), &ends);
        EXPECT_EQ(cuts, 0);
        board.GetTransform().SetPosition({0, c.move / pixelsPerUnit, 0});
        cuts += PointerEventHandler::CutAlong(Camera(), boards, middle + glm::vec2(0, 0.03f),
                                              middle + glm::vec2(0, c.end), &ends);
        EXPECT_EQ(cuts, c.cuts);
        EXPECT_EQ(boards.size(), 1u + c.cuts);
    }
}

TEST_F(SwipeCutTest, OneStepCutsEveryBoardItCrossesWithOneLightImpactEach) {
    WriteStage({{"Top", "Boards/BoardHingedBoth", {0, 3, 0}, {2, 0.2f, 0.4f}},
                {"Middle", "Boards/BoardHingedLeft", {0.4f, 1.5f, 0}, {2, 0.2f, 0.4f}},
                {"Bottom", "Boards/BoardHingedRight", {-0.4f, 0, 0}, {2, 0.2f, 0.4f}}},
               /*withGuideLine=*/false);
    ASSERT_NO_FATAL_FAILURE(StartGame());

    Down(Screen({0, 4, 0}));
    Frame();
    Drag(Screen({0, -0.8f, 0}));

    EXPECT_EQ(Cuts(), 3u);
    ASSERT_EQ(Impacts(), 3u);
    for (engine::HapticStrength strength : Haptics().Impacts)
        EXPECT_EQ(strength, engine::HapticStrength::Light);
    ASSERT_EQ(Boards().size(), 6u);
    // Left pieces stay in place in the list; the right pieces follow in the order made.
    const float lefts[] = {1.0f, 0.6f, 1.4f};
    const float ys[] = {3.0f, 1.5f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Length(BoardAt(i)), lefts[i], 1e-3f) << "board " << i;
        EXPECT_NEAR(Length(BoardAt(3 + i)), 2.0f - lefts[i], 1e-3f) << "piece of board " << i;
        // (the boards held at one end have begun to swing)
        EXPECT_NEAR(BoardAt(3 + i).GetTransform().Position().y, ys[i], 0.05f) << "piece of board " << i;
    }
}

struct NoCutCase {
    const char* Name;
    glm::vec3 Position;  // of the board
    glm::vec3 From;      // world points of the swipe step
    glm::vec3 To;
    /// Turns the board's length towards the camera, which looks straight at it along +z.
    bool EndOn = false;
};

class SwipeNeverCutsTest : public CuttingFixture, public ::testing::WithParamInterface<NoCutCase> {};

TEST_P(SwipeNeverCutsTest, BoardIsNotCut) {
    const NoCutCase& c = GetParam();
    WriteStage({{"Plank", "Boards/BoardHingedBoth", c.Position, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    if (c.EndOn) {
        Board& plank = BoardAt(0);
        // Out of physics, so that no write-back of its pose blurs the exact rotation below.
        for (engine::Component* part : plank.GetGameObject().GetComponents<engine::Component>())
            if (dynamic_cast<engine::HingeJoint*>(part) || dynamic_cast<engine::RigidBody*>(part) ||
                dynamic_cast<engine::Collider*>(part))
                engine::Engine::Destroy(*part);
        // Local x onto world +z; every product of these halves is exact.
        plank.GetTransform().SetRotation(glm::quat(0.5f, 0.5f, -0.5f, 0.5f));
        engine::Transform& view = Camera().GetTransform();
        view.SetPositionAndRotation({c.Position.x, c.Position.y, view.Position().z}, glm::quat(1, 0, 0, 0));
        plank.SetTransformParams();
        ASSERT_EQ(plank.RightEndPos() - plank.LeftEndPos(), glm::vec3(0, 0, 2));
        ASSERT_EQ(Screen(plank.LeftEndPos()), Screen(plank.RightEndPos()));
    }

    Down(Screen(c.From));
    Frame();
    Drag(Screen(c.To));
    Drag(Screen(c.From));

    EXPECT_EQ(Cuts(), 0u);
    EXPECT_EQ(Boards().size(), 1u);
    EXPECT_NEAR(Length(BoardAt(0)), 2.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeNeverCutsTest,
    ::testing::Values(
        // On the camera's axis, pointing at the camera: both ends project to the screen centre.
        NoCutCase{"EndOnThroughItsPoint", {0, 2.4f, 0}, {0, 3.4f, 0}, {0, 1.4f, 0}, true},
        NoCutCase{"ParallelAlongTheBoard", {0, 0, 0}, {-0.5f, 0, 0}, {0.5f, 0, 0}},
        NoCutCase{"ParallelBesideTheBoard", {0, 0, 0}, {-1.5f, 0.05f, 0}, {1.5f, 0.05f, 0}}),
    [](const ::testing::TestParamInfo<NoCutCase>& testCase) { return std::string(testCase.param.Name); });

TEST_F(SwipeCutTest, NoCutWhileThePointerIsOutsideTheAreaAndReentryStartsANewStroke) {
    // Below the board, the blocker covers the bottom of the screen.
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0, 0.5f, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const float x = Screen({0, 0, 0}).x;
    ASSERT_GT(Screen({0.2f, -0.5f, 0}).y, AreaBottom() + 20.0f);

    Down(Screen({0, 1.5f, 0}));
    Frame();
    Drag({x, AreaBottom() - 40.0f});  // leaves the area, across the board
    EXPECT_FALSE(Handler().IsEnter());
    EXPECT_EQ(Cuts(), 0u);

    Drag(Screen({0.2f, 0.8f, 0}));  // back in, above the board: the stroke starts here
    EXPECT_TRUE(Handler().IsEnter());
    EXPECT_EQ(Cuts(), 0u) << "the step from outside must not count";
    EXPECT_EQ(Handler().Positions().size(), 2u);

    Drag(Screen({0.2f, -0.5f, 0}));  // still inside, across the board
    EXPECT_EQ(Cuts(), 1u);
    EXPECT_EQ(Boards().size(), 2u);
}

TEST_F(SwipeCutTest, NewPieceIsCutOnlyFromItsOwnFirstFrameOn) {
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());

    // Two strokes in one frame: the second crosses the right piece the first one made.
    Down(Screen({0, 1, 0}));
    Queue(engine::PointerPhase::Move, Screen({0, -1, 0}));
    Up(Screen({0, -1, 0}));
    Down(Screen({0.5f, 1, 0}));
    Queue(engine::PointerPhase::Move, Screen({0.5f, -1, 0}));
    Frame();

    EXPECT_EQ(Cuts(), 1u);
    ASSERT_EQ(Boards().size(), 2u);
    EXPECT_FALSE(BoardAt(1).HasStarted());

    Frame();
    EXPECT_TRUE(BoardAt(1).HasStarted());
    Drag(Screen({0.5f, 1, 0}));
    EXPECT_EQ(Cuts(), 2u);
    ASSERT_EQ(Boards().size(), 3u);
    EXPECT_NEAR(Length(BoardAt(1)) + Length(BoardAt(2)), 1.0f, 1e-3f);
}

TEST_F(SwipeCutTest, SwitchedOffHapticsGiveNoImpactButTheCutHappens) {
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    HapticActiveManager* haptics = HapticActiveManager::Instance();
    ASSERT_NE(haptics, nullptr);
    EXPECT_TRUE(haptics->IsActivated);
    haptics->IsActivated = false;

    Down(Screen({0, 1, 0}));
    Frame();
    Drag(Screen({0, -1, 0}));

    EXPECT_EQ(Cuts(), 1u);
    EXPECT_EQ(Impacts(), 0u);
}

TEST_F(SwipeCutTest, DragWhileNoStageIsLiveCutsNothing) {
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());
    engine::Engine::Destroy(LiveStage()->GetGameObject());  // as when the collection screen opens
    ASSERT_EQ(LiveStage(), nullptr);

    Down(Screen({0, 1, 0}));
    Frame();
    Drag(Screen({0, -1, 0}));
    Frames(2);

    EXPECT_EQ(Cuts(), 0u);
    EXPECT_EQ(Impacts(), 0u);
}

TEST_F(SwipeCutTest, PressClearsTheTrailAtOnceAndDraggingMakesItLastAWhile) {
    WriteStage({{"Plank", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}}});
    ASSERT_NO_FATAL_FAILURE(StartGame());

    Down(Screen({1, 2, -0.5f}));
    Frame();
    EXPECT_EQ(Trail().Time(), 0.0f);
    EXPECT_TRUE(Near(Trail().GetTransform().Position(), {1, 2, -0.5f}, 1e-3f));

    Drag(Screen({-1, 2.5f, -0.5f}));
    EXPECT_FLOAT_EQ(Trail().Time(), PointerEventHandler::TRAIL_TIME);
    EXPECT_TRUE(Near(Trail().GetTransform().Position(), {-1, 2.5f, -0.5f}, 1e-3f));
    EXPECT_GT(Trail().PositionCount(), 0u);

    Up(Screen({-1, 2.5f, -0.5f}));
    Down(Screen({0, 3, -0.5f}));
    Frame();
    EXPECT_EQ(Trail().Time(), 0.0f);
    EXPECT_EQ(Trail().PositionCount(), 0u);
}

}  // namespace
}  // namespace zorvell::test
