/*
 * Asks the event-analytics service for its dependency status and, when it is available, refreshes
 * the tuning values. Control passes from Start to the service's callback, then through the
 * main-thread queue to OnDependencyStatus. Without the service, none of this runs.
 */
#include "game/services/AnalyticsServiceInitializer.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/services/IAnalytics.h"
#include "game/core/RemoteConfigDataStore.h"

namespace zorvell {

void AnalyticsServiceInitializer::Start() {
    engine::IEventAnalytics* service = GetEngine().GetServices().Get<engine::IEventAnalytics>();
    if (!service) return;
    // The answer can arrive after this component is gone, so the callback carries a Ref rather
    // than `this`. It is resolved only inside the posted task. The queue pointer is captured as
    // well, so the callback can post without touching the component.
    engine::Ref<AnalyticsServiceInitializer> self = this;
    engine::MainThreadQueue* mainThread = &GetEngine().MainThread();
    service->CheckDependencies([self, mainThread](engine::DependencyStatus status) {
        mainThread->Post([self, status] {
            if (AnalyticsServiceInitializer* initializer = self.Get())
                initializer->OnDependencyStatus(status);
        });
    });
}

void AnalyticsServiceInitializer::OnDependencyStatus(engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available) {
        engine::Log::Error("AnalyticsServiceInitializer: could not resolve all analytics dependencies: {}",
                           engine::DependencyStatusName(status));
        return;
    }
    engine::Log::Info("AnalyticsServiceInitializer: the analytics dependency status is available");
    if (RemoteConfigDataStore* store = RemoteConfigDataStore::Instance()) {
        store->SetDefaults();
        store->FetchValues();
        store->ApplyValues();
    }
}

}  // namespace zorvell
