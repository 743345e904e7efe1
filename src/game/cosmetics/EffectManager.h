#pragma once
// EffectManager: owns the confetti effects that celebrate reaching the door
// and starts and stops them on request. One per game scene, reached through
// `Singleton`; a second one destroys its own scene object at creation.
//
//   if (EffectManager* effects = EffectManager::Singleton.Get()) effects->PlayConfetti();
//
// StopConfetti removes the particles already in flight at once, so nothing of
// the previous level's celebration is left when a level starts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace zorvell {

class EffectManager final : public engine::Component {
    ENGINE_COMPONENT(EffectManager)
public:
    EffectManager() = default;

    /// The live instance (absent when none, or once it is destroyed).
    static inline engine::Ref<EffectManager> Singleton;

    /// Plays every confetti effect, in list order.
    void PlayConfetti();
    /// Stops every confetti effect and clears its particles, in list order.
    void StopConfetti();

    void VisitFields(engine::FieldVisitor& v) override { v.Field("_confettis", _confettis); }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _confettis;
};

}  // namespace zorvell
