/*
 * Enters six component types in the registry passed in, one call per type. The function keeps no
 * state of its own, so the caller's registry holds the whole result.
 */
#include "game/hazards/GimmickComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/hazards/Bomb.h"
#include "game/hazards/FireSphere.h"
#include "game/hazards/MovingSaw.h"
#include "game/hazards/SpikeBed.h"
#include "game/hazards/SpinObject.h"
#include "game/hazards/Spring.h"

namespace zorvell {

void RegisterGimmickComponents(engine::ComponentRegistry& registry) {
    registry.Register<Bomb>();
    registry.Register<FireSphere>();
    registry.Register<MovingSaw>();
    registry.Register<SpikeBed>();
    registry.Register<SpinObject>();
    registry.Register<Spring>();
}

}  // namespace zorvell
