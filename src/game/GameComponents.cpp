#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/CoreComponents.h"

namespace zorvell {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
}

}  // namespace zorvell
