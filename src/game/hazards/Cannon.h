#pragma once
// Cannon: fixed and indestructible. Every frame it looks straight ahead (its
// forward axis) from `_enemyRayOffset` above its position; when the first
// thing in sight is a player, an agent or an animal it fires a copy of the
// inactive bullet at its muzzle (`_bulletPref`), writes "Fire" to the log and
// cools down for `_coolTime` seconds of game time. While a character stays in
// sight it thus fires once per cool time (plus at most one frame). Contacts
// do nothing to a cannon.
//
// The template: the cannon's colliders, the facing, the ray offset at the
// barrel's height, the cool time and the inactive bullet at the muzzle
// (whose `_shooter` lists the cannon's parts).

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "game/core/LayerMaskNo.h"
#include "game/hazards/Bullet.h"

namespace zorvell {

class Cannon final : public engine::Component {
    ENGINE_COMPONENT(Cannon)
public:
    /// Layers the sight ray stops at: the solid world, boards, locks and every kind of character.
    static constexpr std::uint32_t SIGHT_MASK = LayerMaskNo::DEFAULT | LayerMaskNo::BOARD |
                                                LayerMaskNo::LOCK | LayerMaskNo::PLAYER |
                                                LayerMaskNo::ANIMAL | LayerMaskNo::AGENT;

    Cannon() = default;

    /// Starts one more watching loop (a sight test every frame, the first at once).
    void AttackPlayerIfExist();

    /// True from a shot until the cool time has passed.
    bool IsCoolTime() const { return isCoolTime; }
    /// Pause after a shot, seconds.
    float CoolTime() const { return _coolTime; }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_enemyRayOffset", _enemyRayOffset);
        v.Field("_bulletPref", _bulletPref);
        v.Field("_coolTime", _coolTime);
    }

protected:
    /// Caches the transform, so that the public calls work before the first frame too.
    void Awake() override;
    void Start() override;

private:
    engine::Sequence Chase();
    /// One sight test; fires and returns true when a character is in sight and the cannon is ready.
    bool CheckPlayerExistForward();
    void Fire();
    void EndCoolTime();

    /// From the cannon's position to the origin of its sight ray, world units.
    glm::vec3 _enemyRayOffset{0.0f, 0.6f, 0.0f};
    engine::Ref<Bullet> _bulletPref;
    engine::Transform* _transform = nullptr;
    engine::SequenceHandle chase;
    float _coolTime = 0.6f;
    bool isCoolTime = false;
    bool chasingTirrger = false;
};

}  // namespace zorvell
