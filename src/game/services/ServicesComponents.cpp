/*
 * Lists the service components in one place, so that the registry learns of each type through a
 * single call.
 */
#include "game/services/ServicesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/AnalyticsServiceInitializer.h"
#include "game/services/AttributionManager.h"
#include "game/services/EventAnalyticsSender.h"
#include "game/services/GDPRManager.h"
#include "game/services/HapticActiveManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/ProgressionAnalyticsSender.h"
#include "game/services/RatingDialogShower.h"

namespace zorvell {

// Each line instantiates Register for a concrete type, which is why the full headers are included
// above. A new component of this folder needs its include and its own line here.
void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    registry.Register<HapticActiveManager>();
    registry.Register<EventAnalyticsSender>();
    registry.Register<ProgressionAnalyticsSender>();
    registry.Register<AnalyticsServiceInitializer>();
    registry.Register<AttributionManager>();
    registry.Register<NotificationManager>();
    registry.Register<RatingDialogShower>();
    registry.Register<GDPRManager>();
}

}  // namespace zorvell
