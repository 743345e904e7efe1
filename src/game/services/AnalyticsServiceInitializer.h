#pragma once
// AnalyticsServiceInitializer: at its first frame, the event-analytics
// service's dependency check; when it reports the service available, a
// second fetch cycle of the tuning values (the store's SetDefaults(),
// FetchValues() and ApplyValues(), in this order). Any other status is
// logged as an error and nothing is fetched. The check runs once per launch.
//
// The completion is posted to the main-thread queue and acts there, and only
// while this component lives.

#include "engine/services/IRemoteConfig.h"
#include "game/core/SingletonComponent.h"

namespace zorvell {

class AnalyticsServiceInitializer final : public SingletonComponent<AnalyticsServiceInitializer> {
    ENGINE_COMPONENT(AnalyticsServiceInitializer)
public:
    AnalyticsServiceInitializer() = default;

protected:
    void Start() override;

private:
    void OnDependencyStatus(engine::DependencyStatus status);
};

}  // namespace zorvell
