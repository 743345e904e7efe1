#pragma once
// Registration of the outside-service components (game/services/).

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers every component of game/services/ by its type name.
void RegisterServicesComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
