#pragma once
// Registration of the core and level-flow components (game/core/).

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers every component of game/core/ by its type name.
void RegisterCoreComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
