#include "game/services/ServicesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/HapticActiveManager.h"

namespace zorvell {

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    registry.Register<HapticActiveManager>();
}

}  // namespace zorvell
