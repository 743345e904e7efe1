#pragma once
// Registers the skin collections and the collection screen's components.

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

void RegisterCosmeticsComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
