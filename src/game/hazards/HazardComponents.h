#pragma once
// Registration of the components of game/hazards/: the gimmicks (Bomb,
// FireSphere, MovingSaw, SpikeBed, SpinObject, Spring) and the enemies
// (Agent, Cannon, Bullet, Animal).

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers every component of game/hazards/ by its type name.
void RegisterHazardComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
