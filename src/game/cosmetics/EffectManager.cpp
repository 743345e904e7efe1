/*
 * Starts and stops a list of confetti effects through one shared instance, which Awake claims for
 * the first component and refuses to another while that one lives.
 */
#include "game/cosmetics/EffectManager.h"

#include "engine/core/Engine.h"

namespace zorvell {

void EffectManager::Awake() {
    if (EffectManager* live = Singleton.Get(); live && live != this) {
        engine::Engine::Destroy(GetGameObject());
        return;
    }
    Singleton = this;
}

void EffectManager::PlayConfetti() {
    // Empty entries in the list are skipped.
    for (const auto& confetti : _confettis)
        if (engine::ParticleSystem* effect = confetti.Get()) effect->Play();
}

void EffectManager::StopConfetti() {
    for (const auto& confetti : _confettis)
        if (engine::ParticleSystem* effect = confetti.Get())
            effect->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace zorvell
