#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ads/AdsComponents.h"
#include "game/characters/CharacterComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/LoadSceneScript.h"
#include "game/core/ResultClearView.h"
#include "game/core/ResultFailureView.h"
#include "game/core/Stage.h"
#include "game/core/StageBottomLineCollider.h"
#include "game/core/StageManager.h"
#include "game/cosmetics/CosmeticsComponents.h"
#include "game/cosmetics/EffectManager.h"
#include "game/cutting/CuttingComponents.h"
#include "game/hazards/EnemyComponents.h"
#include "game/hazards/GimmickComponents.h"
#include "game/services/ServicesComponents.h"

namespace zorvell {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    // The level loop, its screens and what it calls.
    registry.Register<Stage>();
    registry.Register<StageManager>();
    registry.Register<StageBottomLineCollider>();
    registry.Register<ResultClearView>();
    registry.Register<ResultFailureView>();
    registry.Register<LoadSceneScript>();
    registry.Register<EffectManager>();
    RegisterCosmeticsComponents(registry);
    RegisterCharacterComponents(registry);
    RegisterGimmickComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterCuttingComponents(registry);
    RegisterServicesComponents(registry);
    RegisterAdsComponents(registry);
}

}  // namespace zorvell
