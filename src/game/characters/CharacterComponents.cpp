/*
 * Hands the three character component types to the given registry; a new component of this folder
 * needs its own line here.
 */
#include "game/characters/CharacterComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/characters/Door.h"
#include "game/characters/Player.h"
#include "game/characters/Walker.h"

namespace zorvell {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    registry.Register<Walker>();
    registry.Register<Player>();
    registry.Register<Door>();
}

}  // namespace zorvell
