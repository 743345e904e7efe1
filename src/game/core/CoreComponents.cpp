#include "game/core/CoreComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/RemoteConfigDataStore.h"

namespace zorvell {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<RemoteConfigDataStore>();
}

}  // namespace zorvell
