/*
 * Emits an event on _collisionSbj whenever an object on LayerNo::PLAYER enters the trigger,
 * ignoring other layers.
 */
#include "game/core/StageBottomLineCollider.h"

#include "engine/core/GameObject.h"
#include "game/core/LayerNo.h"

namespace zorvell {

void StageBottomLineCollider::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() == LayerNo::PLAYER) _collisionSbj.OnNext();
}

}  // namespace zorvell
