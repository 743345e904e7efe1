/*
 * Moves an object along its facing and decides at each collision whether it has landed and whether
 * it must turn round. Walk and Stop set the flag that LateUpdate tests together with Advance;
 * collisions are judged even while it stands. TurnHalf makes every turn, and because LateUpdate
 * reads the facing afresh, a turn also reverses the movement.
 */
#include "game/characters/Walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/LayerMaskNo.h"
#include "game/core/TagName.h"

namespace zorvell {

// Angle in degrees between the x-y parts of two vectors, with z ignored: (0, 1) and (1, 1) give
// 45. A vector without length in that plane yields 0 instead of a division by zero, and the clamp
// keeps rounding from pushing the cosine outside the range of acos.
float PlanarAngle(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 a2(a.x, a.y);
    const glm::vec2 b2(b.x, b.y);
    const float lengths = glm::length(a2) * glm::length(b2);
    if (lengths <= 0.0f) return 0.0f;
    const float cosine = std::clamp(glm::dot(a2, b2) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

void Walker::Awake() {
    _transform = &GetTransform();
    _currentEuler = _transform->EulerAngles();
}

void Walker::LateUpdate() {
    if (!_isWalking || !Advance) return;
    const float dt = GetEngine().Time().deltaTime;
    const glm::vec3 facing = _transform->Forward();
    _transform->SetPosition(_transform->Position() + glm::vec3(facing.x * dt * SPEED, dt * RISE_SPEED, 0.0f));
}

void Walker::Walk() {
    _isWalking = true;
    if (auto* animator = _animator.Get()) animator->CrossFade("Walking", 0.5f, 0);
}

void Walker::Stop() {
    _isWalking = false;
    if (auto* animator = _animator.Get()) animator->Play("Idle", 0, 0.0f);
}

bool Walker::TurnToTarget(const glm::vec3& target) {
    const float facingX = _transform->Forward().x;
    // The product is negative only when the target lies behind: facing +1 with a target 3 units to
    // the left gives −3 and turns. A target at the same x gives 0 and does not.
    if (facingX * (target.x - _transform->Position().x) >= 0.0f) return false;
    TurnHalf();
    return true;
}

void Walker::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.Contacts.empty()) return;
    const engine::ContactPoint& contact = collision.Contacts.front();
    const glm::vec3 up = _transform->Up();
    // Both tests are needed: a floor-like normal above the border is no landing, nor is a low
    // touch against a wall.
    if (PlanarAngle(up, contact.Normal) < FLOOR_ANGLE && contact.Point.y <= BorderY()) _landingSbj.OnNext();
    static const std::string untagged(TagName::UNTAGGED);
    const std::string& tag = collision.OtherObject ? collision.OtherObject->Tag() : untagged;
    TurnHalfOnCollisionIfNeed(up, contact.Normal, contact.Point, tag);
}

bool Walker::TurnHalfOnCollisionIfNeed(const glm::vec3& up, const glm::vec3& normal, const glm::vec3& point,
                                       const std::string& tag) {
    if (!IsTurnable) return false;
    const glm::vec3 facing = _transform->Forward();
    // Only a contact that pushes against the walking direction can turn it.
    if (normal.x * facing.x >= 0.0f) return false;
    // A lock turns the walker at any height and angle, so it is tested before the border rules.
    if (tag == TagName::LOCK) {
        TurnHalf();
        return true;
    }
    const bool high = point.y > BorderY();
    if (PlanarAngle(up, normal) >= FLOOR_ANGLE && high) {
        TurnHalf();
        return true;
    }
    // A low or floor-like contact: turn only at a real obstacle just ahead.
    const glm::vec3 position = _transform->Position();
    // The ray starts at the walker's own x, slightly above the contact point, so it can pass over
    // a small edge and let the walker go on.
    const glm::vec3 origin(position.x, point.y + STEP_RAY_LIFT, position.z);
    if (!engine::Physics::RaycastIn(GetGameObject(), origin, facing, STEP_RAY_LENGTH,
                                    LayerMaskNo::DEFAULT | LayerMaskNo::BOARD))
        return false;
    TurnHalf();
    return true;
}

void Walker::TurnHalf() {
    // Adds to the stored angles instead of reading them back, as a rotation can return different
    // Euler values for the same pose.
    _currentEuler.y += 180.0f;
    _transform->SetEulerAngles(_currentEuler);
}

float Walker::BorderY() const {
    if (const auto* border = ignoreHeightBorder.Get()) return border->Position().y;
    return _transform->Position().y;
}

}  // namespace zorvell
