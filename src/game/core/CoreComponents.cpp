#include "game/core/CoreComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/core/StageCamera.h"

namespace zorvell {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<RemoteConfigDataStore>();
    registry.Register<StageCamera>();
}

}  // namespace zorvell
