// Hinges: boards hanging from one or two hinges, cuts that shorten a board
// and re-anchor its remaining hinge, copies, and hinges waiting for bodies.
#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Hangs boards from hinges, runs the simulation for some steps and compares the ends of the boards
// with the points where the hinges should hold them. The ends are worked out from the current
// transform, so they follow position, rotation and scale alike. A hinge keeps the world point it
// was connected at until its anchor is set again; tests that cut or move a board therefore change
// the transform first, set the anchor second and step last.
class Hinges : public PhysicsTest {
protected:
    // A board of `length` along x centred at `centre`: a unit box scaled by
    // the transform, with hinges at its ends connected to the world.
    struct Board {
        RigidBody* body;
        // Stays null when the board is made without this hinge. The board does not own its parts:
        // once a hinge is destroyed through the engine, the pointer here must not be used again.
        HingeJoint* left;
        HingeJoint* right;
        glm::vec3 LeftEnd() const { return body->GetTransform().TransformPoint({-0.5f, 0, 0}); }
        glm::vec3 RightEnd() const { return body->GetTransform().TransformPoint({0.5f, 0, 0}); }
    };

    // The pose and the scale are set before the anchors, so each hinge connects at the real end of
    // the board. Anchors are in unscaled units: with length 2 and centre 0, anchors -0.5 and 0.5
    // lie at x = -1 and x = 1.
    Board MakeBoard(glm::vec3 centre, float length, bool leftHinge = true, bool rightHinge = true) {
        GameObject& object = engine.CreateGameObject("Board");
        object.GetTransform().SetPosition(centre);
        object.GetTransform().SetLocalScale({length, 0.2f, 1.0f});
        auto& body = object.AddComponent<RigidBody>();
        object.AddComponent<BoxCollider>();
        Board board{&body, nullptr, nullptr};
        if (leftHinge) {
            board.left = &object.AddComponent<HingeJoint>();
            board.left->SetAnchor({-0.5f, 0, 0});
        }
        if (rightHinge) {
            board.right = &object.AddComponent<HingeJoint>();
            board.right->SetAnchor({0.5f, 0, 0});
        }
        return board;
    }
};

}  // namespace

TEST_F(Hinges, BoardHeldByTwoHingesStaysAndSwingsAboutOneWhenCutFree) {
    Board board = MakeBoard({0, 0, 0}, 2.0f);
    Steps(50);
    EXPECT_TRUE(Near(board.LeftEnd(), {-1, 0, 0}, 2e-3f));
    EXPECT_TRUE(Near(board.RightEnd(), {1, 0, 0}, 2e-3f));
    EXPECT_TRUE(board.left->IsInWorld() && board.right->IsInWorld());

    // With one hinge left the board can turn, so gravity pulls its right end down while the left
    // end stays put.
    Engine::Destroy(*board.right);
    Steps(25);
    EXPECT_TRUE(Near(board.LeftEnd(), {-1, 0, 0}, 5e-3f)) << "it swings about the left hinge";
    EXPECT_LT(board.RightEnd().y, -0.5f);
    // Both ends come from the same transform, so this holds only while the simulation leaves the
    // scale of the board alone.
    EXPECT_NEAR(glm::distance(board.LeftEnd(), board.RightEnd()), 2.0f, 1e-3f);
}

TEST_F(Hinges, ShortenedBoardKeepsItsOuterEndWhereItWas) {
    // The board of length 2 becomes its left half (re-anchoring the left
    // hinge) and a copy becomes the right half (re-anchoring its right hinge).
    Board board = MakeBoard({0, 0, 0}, 2.0f);
    Steps(5);
    GameObject& original = board.body->GetGameObject();

    // The copy is placed at the centre of the right half, but it still has the full length and
    // both hinges until the lines below cut it down.
    GameObject& copy = engine.Instantiate(original, {0.5f, 0, 0}, original.GetTransform().Rotation());
    // The hinges come in the order MakeBoard added them: index 0 is the left one, index 1 the
    // right one.
    auto copyHinges = copy.GetComponents<HingeJoint>();
    ASSERT_EQ(copyHinges.size(), 2u);
    copy.GetTransform().SetLocalScale({1.0f, 0.2f, 1.0f});

    // The left piece, centred at -0.5 with length 1, spans -1 to 0, and the copy, centred at 0.5,
    // spans 0 to 1. The outer ends stay where the whole board had them.
    original.GetTransform().SetPosition({-0.5f, 0, 0});
    original.GetTransform().SetLocalScale({1.0f, 0.2f, 1.0f});
    Engine::Destroy(*board.right);
    Engine::Destroy(*copyHinges[0]);
    // Setting the anchor to its own value is not idle: it takes the connected point anew from the
    // current pose. It has to come after the position and scale are final, or the hinge would hold
    // a point of the uncut board.
    board.left->SetAnchor(board.left->Anchor());
    copyHinges[1]->SetAnchor(copyHinges[1]->Anchor());

    Board right{copy.GetComponent<RigidBody>(), nullptr, copyHinges[1]};
    Steps(20);
    EXPECT_LT(board.RightEnd().y, -0.5f) << "the left piece swings down about its hinge";
    EXPECT_LT(right.LeftEnd().y, -0.5f);
    Steps(30);
    EXPECT_TRUE(Near(board.LeftEnd(), {-1, 0, 0}, 1e-3f));
    EXPECT_TRUE(Near(right.RightEnd(), {1, 0, 0}, 1e-3f));
}

TEST_F(Hinges, ScaleChangeKeepsTheConnectionAndReanchoringMovesIt) {
    // Halving a board hinged at its left end moves the anchor's world point;
    // without re-anchoring the joint pulls it back to the old connection.
    struct Case {
        bool reanchor;
        glm::vec3 hingePoint;
    };
    // The halved board spans -0.5 to 0.5. Left alone, the hinge drags its left end back to -1;
    // re-anchored, it accepts -0.5 as the new point.
    const Case cases[] = {{false, {-1, 0, 0}}, {true, {-0.5f, 0, 0}}};
    for (const Case& c : cases) {
        Board board = MakeBoard({0, 0, 0}, 2.0f, true, false);
        // Without gravity only the hinge can move the board, so the place where it ends up shows
        // which point the hinge holds.
        board.body->SetGravityScale(0.0f);
        Steps(2);
        board.body->GetTransform().SetLocalScale({1.0f, 0.2f, 1.0f});
        if (c.reanchor) board.left->SetAnchor(board.left->Anchor());
        Steps(50);
        EXPECT_TRUE(Near(board.LeftEnd(), c.hingePoint, 1e-3f)) << "re-anchor " << c.reanchor;
        EXPECT_TRUE(Near(board.left->WorldConnectedAnchor(), c.hingePoint, 1e-5f))
            << "re-anchor " << c.reanchor;
        // The next case builds its board in the same place, so this one has to go first.
        Engine::Destroy(board.body->GetGameObject());
    }
}

TEST_F(Hinges, CopyOfAnObjectConnectsItsHingeToTheCopiedBody) {
    GameObject& root = engine.CreateGameObject("Pendulum");
    root.GetTransform().SetPosition({0, 5, 0});
    auto& pivot = root.AddComponent<RigidBody>();
    pivot.SetKinematic(true);
    root.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    GameObject& bob = engine.CreateGameObject("Bob", &root.GetTransform());
    bob.GetTransform().SetLocalPosition({2, 0, 0});
    bob.AddComponent<RigidBody>();
    bob.AddComponent<SphereCollider>().SetRadius(0.3f);
    auto& hinge = bob.AddComponent<HingeJoint>();
    hinge.SetConnectedBody(&pivot);
    hinge.SetAnchor({-2, 0, 0});  // at the pivot

    GameObject& copy = engine.Instantiate(root, {10, 5, 0}, glm::quat(1, 0, 0, 0));
    auto* copiedHinge = copy.GetComponentInChildren<HingeJoint>();
    ASSERT_NE(copiedHinge, nullptr);
    // A hinge that still pointed at the original pivot would tie the copy to the first pendulum,
    // 10 units away.
    EXPECT_EQ(copiedHinge->ConnectedBody(), copy.GetComponent<RigidBody>());

    Steps(50);
    // Each bob swings about its own pivot, keeping its distance.
    const glm::vec3 copiedBob = copiedHinge->GetTransform().Position();
    // The bob starts level with its pivot at y = 5 on an arm of 2, so a y below 4 means it has
    // swung more than 30 degrees.
    EXPECT_LT(copiedBob.y, 4.0f);
    EXPECT_NEAR(glm::distance(copiedBob, glm::vec3(10, 5, 0)), 2.0f, 5e-3f);
    EXPECT_NEAR(glm::distance(bob.GetTransform().Position(), glm::vec3(0, 5, 0)), 2.0f, 5e-3f);
}

TEST_F(Hinges, HingeWaitsForItsBodiesAndHoldsToTheWorldWhenTheConnectedBodyIsDestroyed) {
    RigidBody& anchor = BodyBox("Anchor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    anchor.GetGameObject().SetActive(false);
    RigidBody& weight = BodyBox("Weight", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& hinge = weight.GetGameObject().AddComponent<HingeJoint>();
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetConnectedBody(&anchor);
    Steps(2);
    EXPECT_FALSE(hinge.IsInWorld()) << "the connected body is not in the world";

    // With no joint in the world yet, the weight has been falling for two steps. Putting it back
    // makes the arm exactly 1 long again before the anchor is set below.
    weight.GetTransform().SetPosition({1, 0, 0});
    anchor.GetGameObject().SetActive(true);
    hinge.SetAnchor(hinge.Anchor());
    Steps(1);
    EXPECT_TRUE(hinge.IsInWorld());
    Steps(25);
    EXPECT_NEAR(glm::distance(weight.GetTransform().Position(), glm::vec3(0, 0, 0)), 1.0f, 5e-3f);

    // Read before the body is destroyed, to have the point the hinge must go on holding without
    // it.
    const glm::vec3 held = hinge.WorldConnectedAnchor();
    Engine::Destroy(anchor.GetGameObject());
    Steps(25);
    EXPECT_TRUE(hinge.IsInWorld());
    EXPECT_TRUE(Near(hinge.WorldConnectedAnchor(), held, 1e-5f));
    EXPECT_NEAR(glm::distance(hinge.WorldAnchor(), held), 0.0f, 5e-3f);
}
