/*
 * Enters ten component types in the caller's registry: the six that RegisterGimmickComponents also
 * enters, then the four enemies. Nothing is kept here, so a new component type needs both an
 * include and a Register line for this function to cover it.
 */
#include "game/hazards/HazardComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/hazards/Agent.h"
#include "game/hazards/Animal.h"
#include "game/hazards/Bomb.h"
#include "game/hazards/Bullet.h"
#include "game/hazards/Cannon.h"
#include "game/hazards/FireSphere.h"
#include "game/hazards/MovingSaw.h"
#include "game/hazards/SpikeBed.h"
#include "game/hazards/SpinObject.h"
#include "game/hazards/Spring.h"

namespace zorvell {

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
    registry.Register<Bomb>();
    registry.Register<FireSphere>();
    registry.Register<MovingSaw>();
    registry.Register<SpikeBed>();
    registry.Register<SpinObject>();
    registry.Register<Spring>();
    registry.Register<Agent>();
    registry.Register<Cannon>();
    registry.Register<Bullet>();
    registry.Register<Animal>();
}

}  // namespace zorvell
