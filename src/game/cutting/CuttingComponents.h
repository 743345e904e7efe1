#pragma once
// Registration of the cutting components (game/cutting/): Board and PointerEventHandler.

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers every component of game/cutting/ by its type name.
void RegisterCuttingComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
