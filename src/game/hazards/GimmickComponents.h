#pragma once
// Registration of the gimmick components of game/hazards/: Bomb, FireSphere,
// MovingSaw, SpinObject and Spring.

namespace engine {
class ComponentRegistry;
}

namespace zorvell {

/// Registers the gimmick components by their type names.
void RegisterGimmickComponents(engine::ComponentRegistry& registry);

}  // namespace zorvell
