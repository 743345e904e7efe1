#pragma once
// Registration of the enemy components of game/hazards/: Agent, Cannon,
// Bullet and Animal (the gimmicks register through RegisterGimmickComponents).

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers the enemy components by their type names.
void RegisterEnemyComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
