#pragma once
// Desktop remote configuration: registered defaults, a fetch of one JSON
// object by HTTP GET on a worker thread, activation, and the activated values
// kept in the save (one key, "remoteConfig.activeValues") between runs.
//
// Settings section "remoteConfig" (all optional):
//   "url": "http://127.0.0.1:8080/config.json"   empty or absent: nothing is fetched
//   "timeoutSeconds": 5                 connect and read timeouts; also the longest wait for a fetch
//   "minimumFetchIntervalSeconds": 0    a fetch sooner than this after the last successful one is throttled
//   "dependencyStatus": "Available"     forces the dependency check's status (tests)
//   "dependencyCheckFailures": 0        the first N dependency checks fail to start (tests)
//   "headlessResultSeconds": 0.5        headless runs: game seconds from a fetch's start to its result
//
// The served object maps keys to numbers or texts (lists as texts, "8,3,7");
// other values are dropped with a log line. A body over 64 KiB, an answer
// other than HTTP 200, an answer that is not a JSON object, a timeout or a
// URL other than http/https fails the fetch. Served keys stay inside the one
// save entry: they never become save keys of their own.
//
// Completions run on the main thread from the frame loop (PollServices). In
// a window they arrive in the first frame after the worker has finished; in
// a headless run a fetch's result arrives in the first frame at least
// `headlessResultSeconds` of game time after its start, the frame loop
// waiting there for the worker (at most `timeoutSeconds`; past that the
// fetch is cancelled and fails), so a run plays
// the same whatever the network's speed. The worker only runs the GET and
// fills a result that nothing else touches until it has finished.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Workers.h"
#include "engine/services/IRemoteConfig.h"
#include "platform/services/HttpGet.h"
#include "platform/services/StandIns.h"

namespace platform {

class RemoteConfigStandIn final : public engine::IRemoteConfig, public engine::EngineSystem {
public:
    /// Save key of the activated values (a JSON object as text).
    static constexpr const char* ACTIVE_VALUES_KEY = "remoteConfig.activeValues";
    /// Save key of the last successful fetch (seconds since 1970, UTC, as text).
    static constexpr const char* LAST_FETCH_KEY = "remoteConfig.lastFetchTime";
    /// Largest body accepted, bytes.
    static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 5.0;
    static constexpr double DEFAULT_HEADLESS_RESULT_SECONDS = 0.5;
    /// Seconds a cancelled worker is given to stop before its fetch is abandoned.
    static constexpr double CANCEL_WAIT_SECONDS = 0.5;

    /// Reads the section and the activated values of earlier runs; joins the
    /// engine's frame loop when the context names an engine.
    explicit RemoteConfigStandIn(const StandInContext& context);
    ~RemoteConfigStandIn() override;
    RemoteConfigStandIn(const RemoteConfigStandIn&) = delete;
    RemoteConfigStandIn& operator=(const RemoteConfigStandIn&) = delete;

    // engine::IRemoteConfig
    bool CheckDependencies(std::function<void(engine::DependencyStatus)> done, std::string& error) override;
    void SetDefaults(
        const std::vector<std::pair<std::string, engine::RemoteConfigDefault>>& defaults) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(engine::FetchOutcome)> done) override;
    engine::FetchInfo GetInfo() const override { return _info; }
    bool Activate() override;
    bool GetDouble(std::string_view key, double& value, std::string& error) const override;
    bool GetString(std::string_view key, std::string& value, std::string& error) const override;

    // engine::EngineSystem
    void PollServices() override;

    /// Normal end of a run: waits for a fetch in flight (up to `timeoutSeconds`,
    /// or until `stop`), then delivers every completion that is ready.
    void Finish(const std::function<bool()>& stop);
    /// Leaves the frame loop, cancels the fetch in flight and drops every
    /// completion not yet delivered. Idempotent.
    void Shutdown();

    /// True while a fetch has been started and its completion not delivered.
    bool FetchInFlight() const { return static_cast<bool>(_inFlight); }
    double TimeoutSeconds() const { return _timeoutSeconds; }

private:
    struct InFlight {
        std::shared_ptr<HttpGetResult> Result;
        engine::WorkerJob Job;
        float StartGameTime = 0.0f;
        std::function<void(engine::FetchOutcome)> Done;
    };
    /// Runs ready completions; with `force` a fetch result is taken as soon as the worker is done.
    void Deliver(bool force);
    /// Hands the finished (or, `abandoned`, given up) fetch to its completion.
    void CompleteInFlight(bool abandoned);
    /// Fills `_fetched` from a 200 answer; false and `error` when it is not a JSON object.
    bool ReadAnswer(const std::string& body, std::string& error);
    const nlohmann::json* Lookup(std::string_view key) const;
    float GameTime() const;

    engine::Engine* _engine = nullptr;
    engine::Workers* _workers = nullptr;
    const engine::IWallClock& _clock;
    bool _headless = false;
    std::string _url;
    double _timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    double _minimumFetchIntervalSeconds = 0.0;
    double _headlessResultSeconds = DEFAULT_HEADLESS_RESULT_SECONDS;
    engine::DependencyStatus _dependencyStatus = engine::DependencyStatus::Available;
    int _dependencyCheckFailures = 0;

    nlohmann::json _defaults = nlohmann::json::object();
    nlohmann::json _active = nlohmann::json::object();
    nlohmann::json _fetched;  // null: nothing fetched since the last activation
    engine::FetchInfo _info;
    std::unique_ptr<InFlight> _inFlight;
    /// Completions that need no worker, delivered at the next poll in order.
    std::deque<std::function<void()>> _ready;
    bool _shutDown = false;
};

/// Registers a RemoteConfigStandIn as engine::IRemoteConfig (and under its own type).
void RegisterRemoteConfigStandIn(engine::Services& services, const StandInContext& context);

}  // namespace platform
