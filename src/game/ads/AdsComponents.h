#pragma once
// Registers the advertising components (the ad manager, the reward integrator
// and the interstitial timer) for loading from scenes.

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

void RegisterAdsComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
