/*
 * Passes one registry through the subsystem registration functions in turn. It registers nothing
 * itself, so a new component belongs in its subsystem's own function, and a new subsystem needs
 * its own call here.
 */
#include "game/GameComponents.h"

#include "game/ads/AdsComponents.h"
#include "game/characters/CharacterComponents.h"
#include "game/core/CoreComponents.h"
#include "game/cosmetics/CosmeticsComponents.h"
#include "game/cutting/CuttingComponents.h"
#include "game/hazards/HazardComponents.h"
#include "game/services/ServicesComponents.h"

namespace zorvell {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterCosmeticsComponents(registry);
    RegisterCharacterComponents(registry);
    RegisterHazardComponents(registry);
    RegisterCuttingComponents(registry);
    RegisterServicesComponents(registry);
    RegisterAdsComponents(registry);
}

}  // namespace zorvell
