/*
 * Turns analytics and attribution calls into entries of one shared EventsFile. Logging calls
 * append at once, while dependency checks queue their completion until the engine calls
 * PollServices. For that the analytics object joins the engine as a system in its constructor and
 * leaves it in Shutdown, which the destructor also calls. RegisterAnalyticsStandIns creates the
 * shared file and hands it to both services.
 */
#include "platform/services/AnalyticsStandIn.h"

#include "engine/log/Log.h"

namespace platform {

namespace {

// Shares ownership of the events file, so an instance can still log after the service that made it
// is gone. The number tells the instances apart in the log.
class AttributionInstance final : public engine::IAttributionInstance {
public:
    AttributionInstance(std::shared_ptr<EventsFile> events, int number)
        : _events(std::move(events)), _number(number) {}
    void Connect() override { _events->Append("attribution", "connect", {{"instance", _number}}); }

private:
    std::shared_ptr<EventsFile> _events;
    int _number;
};

}  // namespace

AnalyticsStandIn::AnalyticsStandIn(const StandInContext& context, std::shared_ptr<EventsFile> events)
    : _engine(context.Engine), _events(std::move(events)) {
    if (context.Settings) {
        const nlohmann::json& section = context.Settings->Section("analytics");
        if (const auto it = section.find("dependencyStatus"); it != section.end()) {
            // The type test has to come first: get_ref to a string throws when the JSON value is
            // of another type.
            if (!it->is_string() ||
                !engine::ParseDependencyStatus(it->get_ref<const std::string&>(), _dependencyStatus))
                engine::Log::Error(
                    "settings: analytics.dependencyStatus is not a dependency status name; using "
                    "Available");
        }
    }
    if (_engine) _engine->AddSystem(*this);
}

AnalyticsStandIn::~AnalyticsStandIn() {
    Shutdown();
}

// The flag makes the destructor's call harmless after an explicit one. The engine is held by a raw
// pointer, so it must still be alive when the first call removes the system.
void AnalyticsStandIn::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    if (_engine) _engine->RemoveSystem(*this);
    _ready.clear();
}

void AnalyticsStandIn::LogEvent(const std::string& name, const engine::EventParameters& parameters) {
    // Starting from an explicit object makes an event without parameters log {} instead of null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) values[key] = value;
    _events->Append("events", name, values);
}

// The status is captured now and delivered by a later PollServices, so `done` never runs inside
// this call. After Shutdown the request is dropped and `done` is not called.
void AnalyticsStandIn::CheckDependencies(std::function<void(engine::DependencyStatus)> done) {
    if (_shutDown) return;
    _ready.push_back([done = std::move(done), status = _dependencyStatus] { done(status); });
}

void AnalyticsStandIn::Initialize() {
    _events->Append("progression", "initialize", nlohmann::ordered_json::object());
}

void AnalyticsStandIn::ProgressionEvent(engine::ProgressionStatus status, const std::string& progression1,
                                        const std::string& progression2) {
    nlohmann::ordered_json values;
    values["status"] = engine::ProgressionStatusName(status);
    values["progression1"] = progression1;
    values["progression2"] = progression2;
    _events->Append("progression", "progression", values);
}

void AnalyticsStandIn::AdEvent(engine::AdAction action, engine::AdType type, const std::string& adNetwork,
                               const std::string& placement, int durationSeconds) {
    nlohmann::ordered_json values;
    values["action"] = engine::AdActionName(action);
    values["adType"] = engine::AdTypeName(type);
    values["adNetwork"] = adNetwork;
    values["placement"] = placement;
    values["duration"] = durationSeconds;
    _events->Append("progression", "ad", values);
}

void AnalyticsStandIn::PollServices() {
    // Swapping the queue out lets a completion call CheckDependencies again: the new entry lands
    // in _ready and waits for the next poll instead of changing the deque being walked. The flag
    // is tested before each completion because an earlier one may have called Shutdown, which
    // drops the rest.
    std::deque<std::function<void()>> ready;
    ready.swap(_ready);
    for (auto& completion : ready) {
        if (_shutDown) return;
        completion();
    }
}

bool AttributionStandIn::IsUsableKey(const std::string& apiKey) {
    if (apiKey.size() != 32) return false;
    // Explicit ASCII ranges keep the test independent of the locale; one lower-case letter or dash
    // is enough to refuse the key.
    for (char c : apiKey)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::shared_ptr<engine::IAttributionInstance> AttributionStandIn::GetInstance(const std::string& apiKey) {
    if (!IsUsableKey(apiKey)) {
        engine::Log::Error(
            "attribution: the API key (settings attribution.apiKey) is not 32 upper-case letters "
            "and digits; not connected");
        return nullptr;
    }
    // Numbers start at 1 and a refused key uses none up. Nothing is cached: two calls with the
    // same key give instances 1 and 2.
    const int number = ++_instances;
    _events->Append("attribution", "getInstance", {{"instance", number}});
    return std::make_shared<AttributionInstance>(_events, number);
}

void RegisterAnalyticsStandIns(engine::Services& services, const StandInContext& context) {
    engine::Engine* engine = context.Engine;
    // The wall clock is read once, here, while engine time comes from a function. That function
    // holds a raw engine pointer, which must be valid whenever it is called; without an engine it
    // gives 0.
    auto events = std::make_shared<EventsFile>(context.DataDir, context.WallClock(),
                                               [engine] { return engine ? engine->Time().time : 0.0f; });
    auto analytics = std::make_shared<AnalyticsStandIn>(context, events);
    // One object is registered under three types, so both interfaces share its state, and the
    // concrete type gives access to Shutdown.
    services.Register<engine::IEventAnalytics>(analytics);
    services.Register<engine::IProgressionAnalytics>(analytics);
    services.Register<AnalyticsStandIn>(analytics);
    services.Register<engine::IAttribution>(std::make_shared<AttributionStandIn>(events));
}

}  // namespace platform
