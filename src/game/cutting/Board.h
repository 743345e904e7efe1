#pragma once
// Board: a wooden plank of a level that a swipe can cut in two.
//
// The board's shape is a box one unit long along its local x axis, centred
// on its origin, so its length in the world is its world x scale. It usually
// hangs from a hinge at one or both ends (`LeftJoint` at local −x, `RightJoint`
// at +x, anchors at the ends; see templates/Boards/). Boards live under
// parents of unit scale.
//
//   board.SetTransformParams();                 // ends follow the current pose
//   auto [left, right] = board.Cut(0.3f);       // 30 % of the length stays left
//
// Cut(r): this board becomes the left piece (length L·r, same left end) and
// a copy of its whole object becomes the right piece (length L·(1 − r), same
// right end); each keeps only the hinge at its own outer end, re-anchored so
// it holds at the point where it held before. Every cut hides the live
// stage's guide line, asks for one light haptic impact and posts the run
// event "cut". A piece whose world length is at most 0.25 goes to the layer
// LayerNo::DIED (the right piece at its own first frame). The two pieces do
// not collide with each other until their shapes have stopped overlapping
// (the right piece also takes over the pieces the board was still kept
// apart from), so a board hinged at both ends swings free wherever it is
// cut; afterwards they collide as usual. The right piece
// takes part only from its first frame on (HasStarted); the caller adds it
// to the stage's board list.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"

namespace zorvell {

class Board final : public engine::Component {
    ENGINE_COMPONENT(Board)
public:
    Board() = default;

    /// World length at or below which a piece goes to LayerNo::DIED, world units.
    static constexpr float SCALE_LIMIT = 0.25f;

    /// The hinge at the left end (local −x); may be absent.
    engine::Ref<engine::HingeJoint> LeftJoint;
    /// The hinge at the right end (local +x); may be absent.
    engine::Ref<engine::HingeJoint> RightJoint;

    /// Cached world left end, world units (as of the last SetTransformParams).
    const glm::vec3& LeftEndPos() const { return leftEndPos; }
    /// Cached world right end, world units.
    const glm::vec3& RightEndPos() const { return rightEndPos; }
    /// Cached world position, world units.
    const glm::vec3& Position() const { return position; }
    /// True from the board's first frame on (a fresh right piece is false until then).
    bool HasStarted() const { return _hasStarted; }

    /// Refreshes every cached value (position, scales, rotation, direction of
    /// local x, both ends) from the current transform.
    void SetTransformParams();

    /// Splits the board; `distanceRateFromLeft` (0–1, clamped) is the share of
    /// the length that stays in the left piece. The caches must be fresh.
    /// Returns (left piece = this board, right piece = a new board).
    std::pair<Board*, Board*> Cut(float distanceRateFromLeft);

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("LeftJoint", LeftJoint);
        v.Field("RightJoint", RightJoint);
    }

protected:
    void Start() override;

private:
    /// Assigns the hinge its own anchor, so its connection follows the piece's new pose and scale.
    static void ResetJointAnchor(engine::HingeJoint& joint);
    /// The two pieces of a cut start with their cut faces together: they do not
    /// collide with each other until their shapes have stopped overlapping.
    void KeepPiecesApart(Board& right);
    /// Moves the board's object to LayerNo::DIED when its world length is at most scaleLimit.
    void DiedIfTooShort();

    glm::vec3 position{0.0f};
    glm::vec3 lossyScale{1.0f};
    glm::vec3 _localScale{1.0f};
    glm::vec3 rightVec{1.0f, 0.0f, 0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Transform> trans;
    glm::vec3 leftEndPos{0.0f};
    glm::vec3 rightEndPos{0.0f};
    bool _hasStarted = false;
    // Not authored: every board, copies included, uses the same limit.
    float scaleLimit = SCALE_LIMIT;
};

}  // namespace zorvell
