#include "platform/services/StandIns.h"

#include "engine/log/Log.h"
#include "platform/services/AnalyticsStandIn.h"
#include "platform/services/BrowserStandIn.h"
#include "platform/services/ControllerRumble.h"
#include "platform/services/NotificationStandIn.h"
#include "platform/services/RemoteConfigStandIn.h"
#include "platform/services/ReviewStandIn.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace platform {

const std::vector<StandIn>& StandInTable() {
    // One row per outside service: {settings section, registration}.
    //   haptics        -> engine/services/IHaptics.h, a rumble on a game controller
    //   ads            -> simulated mediation SDK (full-screen overlays, banner, MREC)
    //   remoteConfig   -> defaults, HTTP fetch on a worker thread, values kept in Prefs
    //   analytics      -> events.jsonl in the data directory (with attribution)
    //   notifications  -> reminders kept in Prefs, shown on the session bus (or events.jsonl) when due
    //   review         -> an in-game rating dialog in the system overlay tier
    //   browser        -> http and https addresses through SDL_OpenURL (logged when headless)
    static const std::vector<StandIn> TABLE{
        {"haptics", RegisterControllerRumble},
        {"ads", RegisterSimulatedAdNetwork},
        {"remoteConfig", RegisterRemoteConfigStandIn},
        {"analytics", RegisterAnalyticsStandIns},
        {"notifications", RegisterNotificationStandIn},
        {"review", RegisterReviewStandIn},
        {"browser", RegisterBrowserStandIn},
    };
    return TABLE;
}

std::vector<std::string> RegisterStandIns(engine::Services& services, const StandInContext& context) {
    std::vector<std::string> names;
    std::string list;
    for (const StandIn& standIn : StandInTable()) {
        standIn.Register(services, context);
        names.emplace_back(standIn.Name);
        list += (list.empty() ? "" : ", ") + names.back();
    }
    engine::Log::Info("service stand-ins: {}", list.empty() ? std::string("none") : list);
    return names;
}

void FinishStandIns(engine::Services& services, const std::function<bool()>& stop) {
    if (auto* remoteConfig = services.Get<RemoteConfigStandIn>()) remoteConfig->Finish(stop);
}

void ShutdownStandIns(engine::Services& services) {
    if (auto* remoteConfig = services.Get<RemoteConfigStandIn>()) remoteConfig->Shutdown();
    if (auto* analytics = services.Get<AnalyticsStandIn>()) analytics->Shutdown();
    if (auto* notifications = services.Get<NotificationStandIn>()) notifications->Shutdown();
}

}  // namespace platform
