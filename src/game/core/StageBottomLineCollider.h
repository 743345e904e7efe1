#pragma once
// StageBottomLineCollider: the trigger volume below the level that reports
// the player falling out. It belongs to the game scene and is shared by all
// levels; each level's stage manager subscription takes its first event.
//
//   bottom.OnCollision().First().Subscribe([this] { ShowFailResult(); }).AddTo(stageObject);
//
// Only colliders whose object is on LayerNo::PLAYER count; a dead player's
// collider has moved to LayerNo::DIED and reports nothing. The object needs a
// trigger collider (and a layer that meets the player's in the collision matrix).

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"

namespace zorvell {

class StageBottomLineCollider final : public engine::Component, public engine::CollisionHandler {
    ENGINE_COMPONENT(StageBottomLineCollider)
public:
    StageBottomLineCollider() = default;

    /// One unit event each time a player-layer collider enters the volume.
    engine::Observable<engine::Unit> OnCollision() const { return _collisionSbj.AsObservable(); }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Subject<engine::Unit> _collisionSbj;
};

}  // namespace zorvell
