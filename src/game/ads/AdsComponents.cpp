/*
 * Registers the three advertising components with the given registry, which needs their full class
 * definitions and therefore all three component headers.
 */
#include "game/ads/AdsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ads/InterstitialTimer.h"
#include "game/ads/MediationAdManager.h"
#include "game/ads/RewardIntegrator.h"

namespace zorvell {

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
    registry.Register<InterstitialTimer>();
    registry.Register<MediationAdManager>();
    registry.Register<RewardIntegrator>();
}

}  // namespace zorvell
