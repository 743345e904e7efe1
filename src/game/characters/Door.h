#pragma once
// Door: the goal of a level. It waits for one collider (SetTarget, the
// player's main collider), emits a goal event each time that collider enters
// its trigger volume, and swings `doorAxis` open on request.
//
//   door.SetTarget(player.Collider());
//   door.ObservableOnGoal().First().Subscribe([&] { player.Goal(door); });
//   door.Open();   // once; rotates from defaultEuler to openEuler over openDuration
//
// The rotation starts in the frame after Open() and advances once per frame
// by game time; its last frame lands exactly on openEuler. The template also
// carries a solid collider tagged "Door" (on a layer the player passes
// through) that the player's door-turn ray meets.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "game/characters/Goal.h"

namespace zorvell {

class Door final : public engine::Component, public engine::CollisionHandler, public Goal {
    ENGINE_COMPONENT(Door)
public:
    Door() = default;

    /// The hinged part that turns when the door opens.
    engine::Ref<engine::Transform> doorAxis;
    /// Length of the opening rotation, seconds.
    float openDuration = 0.5f;
    /// World Euler angles of `doorAxis` when closed and when open, degrees.
    glm::vec3 defaultEuler{0.0f, 0.0f, 0.0f};
    glm::vec3 openEuler{0.0f, 90.0f, 0.0f};
    /// Goal events, one per entry of the target (what ObservableOnGoal returns).
    engine::Subject<engine::Unit> GoalSbj;

    engine::Observable<engine::Unit> ObservableOnGoal() const override { return GoalSbj.AsObservable(); }
    void SetTarget(engine::Collider* target) override { _target = target; }
    /// The collider the door waits for, or null.
    engine::Collider* Target() const { return _target.Get(); }

    /// Opens the door; later calls do nothing.
    void Open();
    /// True once Open() has run.
    bool IsOpen() const { return _isOpen; }

    void OnTriggerEnter(engine::Collider& other) override;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("doorAxis", doorAxis);
        v.Field("openDuration", openDuration);
        v.Field("defaultEuler", defaultEuler);
        v.Field("openEuler", openEuler);
    }

private:
    engine::Sequence RotateAnimated();

    engine::Ref<engine::Collider> _target;
    bool _isOpen = false;
};

}  // namespace zorvell
