#pragma once
// EventAnalyticsSender: level ends and conversion milestones to the
// event-analytics service. A scene singleton that survives scene loads.
//
//   if (auto* sender = EventAnalyticsSender::Instance()) sender->PostLevelEnd(5, "Stage_005");
//
// PostLevelEnd logs the service's level-end event ("level_end") with
// "level" (decimal) and "stage_name", then an event "level_<n>" when the
// tuning value ConversionPlayTimes holds n. PostEventOnINSTShownIfNeed(times)
// logs "inst_times_<times>" when ConversionInstTimes holds `times`. Without
// the service nothing is sent; without the tuning-value store the built-in
// lists apply.

#include <string>

#include "game/core/SingletonComponent.h"

namespace zorvell {

class EventAnalyticsSender final : public SingletonComponent<EventAnalyticsSender> {
    ENGINE_COMPONENT(EventAnalyticsSender)
public:
    EventAnalyticsSender() = default;

    /// `level`: the level just cleared (1-based); `stageName`: the stage template's name.
    void PostLevelEnd(int level, const std::string& stageName);
    /// `times`: interstitials closed so far.
    void PostEventOnINSTShownIfNeed(int times);

protected:
    void Start() override;

private:
    void PostConversionEventIfNeed(int level);
};

}  // namespace zorvell
