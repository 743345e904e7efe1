#pragma once
// Registration of every game component, for the asset loader.
//
//   zorvell::RegisterGameComponents(engine::ComponentRegistry::Global());
//
// Each subsystem folder registers what it holds in one function of its own
// registration header, and this calls them all: core/CoreComponents.h,
// ads/AdsComponents.h, cosmetics/CosmeticsComponents.h,
// characters/CharacterComponents.h, cutting/CuttingComponents.h,
// hazards/HazardComponents.h, services/ServicesComponents.h.

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers the components of every game subsystem by type name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
