/*
 * Runs a fixed gun: a loop casts one sight ray per frame, and a character met first by it triggers
 * Fire(). The isCoolTime flag links the two, as Fire() sets it and the delayed EndCoolTime()
 * clears it.
 */
#include "game/hazards/Cannon.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/core/LayerNo.h"
#include "game/hazards/EnemySight.h"

namespace zorvell {

void Cannon::Awake() {
    _transform = &GetTransform();
}

void Cannon::Start() {
    chase = StartSequence(Chase());
}

void Cannon::AttackPlayerIfExist() {
    chase = StartSequence(Chase());
}

engine::Sequence Cannon::Chase() {
    chasingTirrger = true;
    while (chasingTirrger) {
        CheckPlayerExistForward();
        co_await engine::NextFrame{};
    }
}

bool Cannon::CheckPlayerExistForward() {
    // No ray is cast while cooling down, and loops added by AttackPlayerIfExist() share this flag,
    // so they add no extra shots.
    if (isCoolTime) return false;
    const glm::vec3 origin = _transform->Position() + _enemyRayOffset;
    const engine::GameObject* seen =
        SightRay(GetGameObject(), origin, _transform->Forward(), SIGHT_DISTANCE, SIGHT_MASK);
    if (!seen) return false;
    const int layer = seen->Layer();
    if (layer != LayerNo::PLAYER && layer != LayerNo::AGENT && layer != LayerNo::ANIMAL) return false;
    Fire();
    return true;
}

void Cannon::Fire() {
    isCoolTime = true;
    engine::Log::Info("Fire");
    if (Bullet* pref = _bulletPref.Get()) {
        const engine::GameObject& original = pref->GetGameObject();
        // Only the copy is activated; the template stays as it is for the next shot.
        GetEngine().Instantiate(original, original.GetTransform().Parent()).SetActive(true);
    }
    Invoke("EndCoolTime", _coolTime, [this] { EndCoolTime(); });
}

void Cannon::EndCoolTime() {
    isCoolTime = false;
}

}  // namespace zorvell
