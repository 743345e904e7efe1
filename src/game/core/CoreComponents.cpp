/*
 * Adds the data store, camera, stage loop, result screens and loading script to the given
 * registry, one Register call per type; a component type added to this folder needs its own line
 * here to be registered along with them.
 */
#include "game/core/CoreComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/LoadSceneScript.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/core/ResultClearView.h"
#include "game/core/ResultFailureView.h"
#include "game/core/Stage.h"
#include "game/core/StageBottomLineCollider.h"
#include "game/core/StageCamera.h"
#include "game/core/StageManager.h"

namespace zorvell {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<RemoteConfigDataStore>();
    registry.Register<StageCamera>();
    // The level loop, its screens and what it calls.
    registry.Register<Stage>();
    registry.Register<StageManager>();
    registry.Register<StageBottomLineCollider>();
    registry.Register<ResultClearView>();
    registry.Register<ResultFailureView>();
    registry.Register<LoadSceneScript>();
}

}  // namespace zorvell
