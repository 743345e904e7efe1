/*
 * Registers the enemy component types with the registry passed in, which is used during the call
 * and not kept here.
 */
#include "game/hazards/EnemyComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/hazards/Agent.h"
#include "game/hazards/Animal.h"
#include "game/hazards/Bullet.h"
#include "game/hazards/Cannon.h"

namespace zorvell {

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    registry.Register<Agent>();
    registry.Register<Cannon>();
    registry.Register<Bullet>();
    registry.Register<Animal>();
}

}  // namespace zorvell
