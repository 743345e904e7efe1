#pragma once
// Registration of the character components (game/characters/): Walker,
// Player and Door.

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers every component of game/characters/ by its type name.
void RegisterCharacterComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
