/*
 * Keeps a plank's pose in cached values and splits the plank by shortening this object and
 * instantiating a copy for the rest. Cut works from the cached ends, direction and scales, so
 * SetTransformParams has to run after any movement and before a cut. Cut refreshes the caches once
 * this board has become the left piece, while the copy fills its own, and checks its own length,
 * in Start.
 */
#include "game/cutting/Board.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/run/RunEvents.h"
#include "game/core/ClearedLevel.h"
#include "game/core/LayerNo.h"
#include "game/core/Stage.h"
#include "game/core/StageManager.h"
#include "game/services/HapticActiveManager.h"

namespace zorvell {

namespace {

Stage* LiveStage() {
    StageManager* manager = StageManager::Singleton.Get();
    return manager ? manager->CurrentStage() : nullptr;
}

}  // namespace

// _hasStarted is set last, once the caches are filled: swipes skip the board until then.
void Board::Start() {
    trans = &GetTransform();
    DiedIfTooShort();
    SetTransformParams();
    _hasStarted = true;
}

void Board::SetTransformParams() {
    const engine::Transform& t = trans ? *trans : GetTransform();
    position = t.Position();
    lossyScale = t.LossyScale();
    _localScale = t.LocalScale();
    rotation = t.Rotation();
    rightVec = rotation * glm::vec3(1.0f, 0.0f, 0.0f);  // Right(), without working out the rotation again
    // The shape is one unit long, so the world x scale is the length: centre x 1 and scale 4,
    // unrotated, give ends at −1 and 3.
    const glm::vec3 halfLength = rightVec * (lossyScale.x / 2.0f);
    leftEndPos = position - halfLength;
    rightEndPos = position + halfLength;
}

std::pair<Board*, Board*> Board::Cut(float distanceRateFromLeft) {
    // A crossing found in single precision can land a hair outside the board;
    // a negative length would mirror the piece.
    const float r = std::clamp(distanceRateFromLeft, 0.0f, 1.0f);
    const float length = _localScale.x;
    engine::Transform& own = trans ? *trans : GetTransform();

    Stage* stage = LiveStage();
    if (stage)
        if (engine::GameObject* guide = stage->GuideLine.Get()) guide->SetActive(false);
    if (HapticActiveManager* haptics = HapticActiveManager::Instance()) haptics->Impact();

    const float leftLength = length * r;
    const float rightLength = length * (1.0f - r);
    // Each centre is measured from the outer end, which therefore stays put. With ends at −2 and 2
    // and r = 0.25, the lengths are 1 and 3 and the centres −1.5 and 0.5.
    const glm::vec3 leftCentre = leftEndPos + rightVec * (leftLength * 0.5f);
    const glm::vec3 rightCentre = rightEndPos - rightVec * (rightLength * 0.5f);

    // Copied before any hinge is destroyed, since the right piece needs the right hinge that this
    // board is about to lose.
    engine::GameObject& copy = GetEngine().Instantiate(GetGameObject(), rightCentre, rotation, own.Parent());
    Board* right = copy.GetComponent<Board>();
    assert(right && "a board's copy carries its Board");
    copy.SetLayer(GetGameObject().Layer());
    copy.GetTransform().SetLocalScale({rightLength, _localScale.y, _localScale.z});

    own.SetPosition(leftCentre);
    own.SetLocalScale({leftLength, _localScale.y, _localScale.z});
    SetTransformParams();

    // Both pieces have their final pose and scale by now, which re-anchoring the outer hinges
    // relies on.
    if (engine::HingeJoint* inner = RightJoint.Get()) engine::Engine::Destroy(*inner);
    if (engine::HingeJoint* inner = right->LeftJoint.Get()) engine::Engine::Destroy(*inner);
    if (engine::HingeJoint* outer = LeftJoint.Get()) ResetJointAnchor(*outer);
    if (engine::HingeJoint* outer = right->RightJoint.Get()) ResetJointAnchor(*outer);

    DiedIfTooShort();
    KeepPiecesApart(*right);

    if (engine::RunEvents::Current())
        engine::RunEvents::Post(engine::RunEvents::CUT, ClearedLevel::LevelInPlay(),
                                stage ? stage->GetGameObject().Name() : std::string());
    return {this, right};
}

void Board::KeepPiecesApart(Board& right) {
    const std::vector<engine::Collider*> own =
        GetGameObject().GetComponentsInChildren<engine::Collider>(true);
    const std::vector<engine::Collider*> copied =
        right.GetGameObject().GetComponentsInChildren<engine::Collider>(true);
    // The copy has the board's colliders in the same order: it takes over the
    // pairs the board still ignores (the pieces of earlier cuts it touches).
    for (std::size_t i = 0; i < own.size() && i < copied.size(); ++i)
        engine::Physics::InheritIgnoredPairs(*own[i], *copied[i]);
    // Every collider of one piece is paired with every one of the other, not just its counterpart,
    // as any two may overlap at the cut.
    for (engine::Collider* a : own)
        for (engine::Collider* b : copied) engine::Physics::IgnoreUntilApart(*a, *b);
}

// The value stays the same; the assignment itself matters, so this is not a no-op to remove.
void Board::ResetJointAnchor(engine::HingeJoint& joint) {
    joint.SetAnchor(joint.Anchor());
}

void Board::DiedIfTooShort() {
    const engine::Transform& t = trans ? *trans : GetTransform();
    // Reads the live transform, so it does not depend on fresh caches. The limit is inclusive:
    // 0.25 goes to DIED, 0.26 keeps its layer.
    if (t.LossyScale().x <= scaleLimit) GetGameObject().SetLayer(LayerNo::DIED);
}

}  // namespace zorvell
