#pragma once
// The analytics services: event analytics (named events with text
// parameters, and a dependency check) and progression analytics
// (progression and ad events).
//
//   if (auto* events = services.Get<engine::IEventAnalytics>())
//       events->LogEvent(events->LevelEndEventName(), {{"level", "5"}, {"stage_name", "Stage_005"}});
//   if (auto* progression = services.Get<engine::IProgressionAnalytics>())
//       progression->ProgressionEvent(engine::ProgressionStatus::Complete, "Level_005", "Level_Progress");
//
// Nothing is returned: a service that cannot deliver an event drops it.
// Dependency-check completions run on the main thread, from the frame loop.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/IRemoteConfig.h"

namespace engine {

/// Parameters of an event, in order: name and text value.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

class IEventAnalytics {
public:
    virtual ~IEventAnalytics() = default;
    /// Logs `name` with `parameters` (none for an event without parameters).
    virtual void LogEvent(const std::string& name, const EventParameters& parameters = {}) = 0;
    /// The service's predefined level-end event name ("level_end").
    virtual std::string LevelEndEventName() const = 0;
    /// Starts the check of the service's dependencies; `done` gets the status later.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
};

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

/// "Complete", "Show", "Interstitial", ...
const char* ProgressionStatusName(ProgressionStatus status);
const char* AdActionName(AdAction action);
const char* AdTypeName(AdType type);

class IProgressionAnalytics {
public:
    virtual ~IProgressionAnalytics() = default;
    /// Starts the service; events sent before are still accepted.
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                  const std::string& progression2) = 0;
    /// `durationSeconds`: how long the ad ran.
    virtual void AdEvent(AdAction action, AdType type, const std::string& adNetwork,
                         const std::string& placement, int durationSeconds) = 0;
};

}  // namespace engine
