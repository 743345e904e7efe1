#pragma once
// Registration of every game component, for the asset loader.
//
//   zorvell::RegisterGameComponents(engine::ComponentRegistry::Global());
//
// Each subsystem folder registers its own components in one function
// (RegisterCoreComponents for game/core/, ...); this calls them all.

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers the components of every game subsystem by type name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
