#pragma once
// Goal: what a level's goal offers the stage. The stage hands it the player's
// main collider and listens to its goal events; the only goal of the game is
// the Door.
//
//   goal->SetTarget(player->Collider());
//   goal->ObservableOnGoal().First().Subscribe([&] { ... }).AddTo(stageObject);
//
// Implemented by components, so a Ref<Goal> and GetComponentInChildren<Goal>
// find it on scene objects.

#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace engine {
class Collider;
}

namespace zorvell {

class Goal {
public:
    virtual ~Goal() = default;

    /// One unit event per goal (each entry of the target into the goal).
    virtual engine::Observable<engine::Unit> ObservableOnGoal() const = 0;
    /// The collider whose arrival counts as the goal; null: none counts.
    virtual void SetTarget(engine::Collider* target) = 0;
};

}  // namespace zorvell
