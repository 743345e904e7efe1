#pragma once
// Walker: the movement of a walking character. While walking it displaces the
// character along world x in the direction it faces (1.1 units/s times the x
// part of its forward axis) and lifts it by 0.3 units/s, once per frame after
// all updates; physics goes on moving the body under gravity and contacts.
// Contacts that push against the walking direction turn the character by 180°
// (see TurnHalfOnCollisionIfNeed), floor-like contacts low on the body report
// a landing, and Walk()/Stop() switch the animation between "Walking" and
// "Idle" (layer 0 of `_animator`).
//
//   walker.Stop();                          // stands still, plays "Idle"
//   walker.IsTurnable = false;              // contacts no longer turn it
//   walker.OnLanding().Subscribe([] { ... });
//   walker.TurnToTarget(door.Position());   // faces the door if it lies behind
//
// The character starts walking at once: nothing needs to call Walk() first.
// With `Advance` false it walks on the spot (animations only).

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/render/Animator.h"

namespace zorvell {

class Walker final : public engine::Component, public engine::CollisionHandler {
    ENGINE_COMPONENT(Walker)
public:
    /// Walking speed along world x at full facing, units per second.
    static constexpr float SPEED = 1.1f;
    /// Constant rise while walking, units per second.
    static constexpr float RISE_SPEED = 0.3f;
    /// Contacts whose normal is closer than this to the up axis are floor-like, degrees.
    static constexpr float FLOOR_ANGLE = 20.0f;
    /// The step ray starts this far above the contact point, units.
    static constexpr float STEP_RAY_LIFT = 0.1f;
    /// Length of the step ray along the facing direction, units.
    static constexpr float STEP_RAY_LENGTH = 0.4f;

    Walker() = default;

    /// Its world y is the height border: contact points at or below it count as low.
    engine::Ref<engine::Transform> ignoreHeightBorder;

    /// True while the character walks (initially true).
    bool IsWalking() const { return _isWalking; }
    /// False: walk on the spot (animations play, the position stays).
    bool Advance = true;
    /// False: contacts never turn the character.
    bool IsTurnable = true;

    /// One event per contact that passes the landing test.
    engine::Observable<engine::Unit> OnLanding() const { return _landingSbj.AsObservable(); }

    /// Starts walking and cross-fades to "Walking" (normalized duration 0.5, layer 0).
    void Walk();
    /// Stops walking and plays "Idle" on layer 0 from its start.
    void Stop();
    /// Turns around when `target` lies behind the character along x; true when it turned.
    /// Ignores IsTurnable.
    bool TurnToTarget(const glm::vec3& target);

    /// The walker's record of the character's rotation, Euler degrees, never wrapped.
    const glm::vec3& CurrentEuler() const { return _currentEuler; }

    void OnCollisionEnter(const engine::Collision& collision) override;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("ignoreHeightBorder", ignoreHeightBorder);
        v.Field("_animator", _animator);
    }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    /// The turning rule for one contact (`up`, `normal`, `point` in world space,
    /// `tag` of the other object); true when it turned the character.
    bool TurnHalfOnCollisionIfNeed(const glm::vec3& up, const glm::vec3& normal, const glm::vec3& point,
                                   const std::string& tag);
    void TurnHalf();
    /// World y of the height border (the character's own y when no border is set).
    float BorderY() const;

    engine::Ref<engine::Animator> _animator;
    engine::Transform* _transform = nullptr;
    glm::vec3 _currentEuler{0.0f};
    bool _isWalking = true;
    engine::Subject<engine::Unit> _landingSbj;
};

/// Unsigned angle in degrees (0–180) between the x-y parts of `a` and `b`;
/// 0 when either has no x-y part.
float PlanarAngle(const glm::vec3& a, const glm::vec3& b);

}  // namespace zorvell
