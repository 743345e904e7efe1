/*
 * Makes the cutting components known to the registry passed in; a component type added to this
 * folder needs its own Register line here.
 */
#include "game/cutting/CuttingComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/cutting/Board.h"
#include "game/cutting/CutBurst.h"
#include "game/cutting/HingePins.h"
#include "game/cutting/PointerEventHandler.h"

namespace zorvell {

void RegisterCuttingComponents(engine::ComponentRegistry& registry) {
    registry.Register<Board>();
    registry.Register<CutBurst>();
    registry.Register<HingePins>();
    registry.Register<PointerEventHandler>();
}

}  // namespace zorvell
