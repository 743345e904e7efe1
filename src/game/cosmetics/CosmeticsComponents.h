#pragma once
// Registration of the components of game/cosmetics/: the skin collections,
// the collection screen, the gift bar, the award panel, colour themes and effects.

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers every component of game/cosmetics/ by its type name.
void RegisterCosmeticsComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
