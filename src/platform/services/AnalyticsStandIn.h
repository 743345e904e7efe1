#pragma once
// Desktop analytics: the event-analytics and progression-analytics services
// write every call as one line of events.jsonl (service "events" and
// "progression"; see EventsFile.h).
//
// Settings section "analytics" (all optional):
//   "dependencyStatus": "Available"    forces the dependency check's status (tests)
//
// The dependency check's completion runs on the main thread, in the next
// frame (PollServices).

#include <deque>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/services/IAnalytics.h"
#include "engine/services/IAttribution.h"
#include "platform/services/EventsFile.h"
#include "platform/services/StandIns.h"

namespace platform {

class AnalyticsStandIn final : public engine::IEventAnalytics,
                               public engine::IProgressionAnalytics,
                               public engine::EngineSystem {
public:
    static constexpr const char* LEVEL_END = "level_end";

    AnalyticsStandIn(const StandInContext& context, std::shared_ptr<EventsFile> events);
    ~AnalyticsStandIn() override;
    AnalyticsStandIn(const AnalyticsStandIn&) = delete;
    AnalyticsStandIn& operator=(const AnalyticsStandIn&) = delete;

    // engine::IEventAnalytics
    void LogEvent(const std::string& name, const engine::EventParameters& parameters = {}) override;
    std::string LevelEndEventName() const override { return LEVEL_END; }
    void CheckDependencies(std::function<void(engine::DependencyStatus)> done) override;

    // engine::IProgressionAnalytics
    void Initialize() override;
    void ProgressionEvent(engine::ProgressionStatus status, const std::string& progression1,
                          const std::string& progression2) override;
    void AdEvent(engine::AdAction action, engine::AdType type, const std::string& adNetwork,
                 const std::string& placement, int durationSeconds) override;

    // engine::EngineSystem
    void PollServices() override;

    /// Leaves the frame loop and drops completions not yet delivered. Idempotent.
    void Shutdown();

private:
    engine::Engine* _engine = nullptr;
    std::shared_ptr<EventsFile> _events;
    engine::DependencyStatus _dependencyStatus = engine::DependencyStatus::Available;
    std::deque<std::function<void()>> _ready;
    bool _shutDown = false;
};

/// The attribution service: "getInstance" and "connect" lines in events.jsonl
/// (service "attribution"). The key is checked (32 upper-case letters and
/// digits) and never written anywhere.
class AttributionStandIn final : public engine::IAttribution {
public:
    explicit AttributionStandIn(std::shared_ptr<EventsFile> events) : _events(std::move(events)) {}
    std::shared_ptr<engine::IAttributionInstance> GetInstance(const std::string& apiKey) override;

    /// True for 32 characters, each an upper-case ASCII letter or a digit.
    static bool IsUsableKey(const std::string& apiKey);

private:
    std::shared_ptr<EventsFile> _events;
    int _instances = 0;
};

/// Registers the analytics and attribution stand-ins over one events.jsonl.
void RegisterAnalyticsStandIns(engine::Services& services, const StandInContext& context);

}  // namespace platform
