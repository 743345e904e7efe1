#pragma once
// The remote-configuration service: defaults, an asynchronous fetch of the
// remote values, activation, and reads of the active values.
//
//   auto* rc = engine.GetServices().Get<engine::IRemoteConfig>();
//   rc->SetDefaults({{"InterstitialFirstShow", 4}, {"StageIdList", std::string("1,2,3")}});
//   rc->Fetch(0.0, [](engine::FetchOutcome outcome) { ... rc->GetInfo() ... rc->Activate(); });
//   double first = 0; std::string error;
//   if (rc->GetDouble("InterstitialFirstShow", first, error)) ...
//
// Completions run on the main thread, from the frame loop (never inside the
// call that starts them), and only while the service lives: a service shut
// down with work in flight drops the completions. The active values are the
// last activated ones (kept between runs) over the registered defaults.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// Outcome of the dependency check of a service.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// "Available", "UnavailableDisabled", ...
const char* DependencyStatusName(DependencyStatus status);
/// The status named `name` (as DependencyStatusName writes it); false when none is.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& status);

/// How a fetch task ended.
enum class FetchOutcome { Completed, Failed, Cancelled };
/// Status of the most recent fetch.
enum class LastFetchStatus { Success, Failure, Pending };
/// Why the most recent fetch failed.
enum class FetchFailureReason { Invalid, Throttled, Error };

/// What the service knows of its most recent fetch.
struct FetchInfo {
    LastFetchStatus Status = LastFetchStatus::Failure;
    FetchFailureReason Reason = FetchFailureReason::Invalid;
    /// When a throttled fetch may be tried again (UTC).
    std::chrono::system_clock::time_point ThrottledEndTime{};
};

/// A default: 32-bit int, float or text.
using RemoteConfigDefault = std::variant<int, float, std::string>;

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    /// Starts the check of the service's dependencies; `done` gets the status
    /// later. False (and `error`) when the check cannot be started.
    virtual bool CheckDependencies(std::function<void(DependencyStatus)> done, std::string& error) = 0;
    /// Registers the defaults (replacing earlier ones); activated values stay.
    virtual void SetDefaults(const std::vector<std::pair<std::string, RemoteConfigDefault>>& defaults) = 0;
    /// Starts a fetch of the remote values; `done` gets the task's outcome later.
    /// `cacheExpirationSeconds` 0 asks for fresh values.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(FetchOutcome)> done) = 0;
    /// The most recent fetch's status.
    virtual FetchInfo GetInfo() const = 0;
    /// Makes the last fetched values the active ones (kept between runs);
    /// false when there was nothing new to activate.
    virtual bool Activate() = 0;
    /// The active value under `key` as a number; false and `error` when it is none.
    virtual bool GetDouble(std::string_view key, double& value, std::string& error) const = 0;
    /// The active value under `key` as text; false and `error` when there is none.
    virtual bool GetString(std::string_view key, std::string& value, std::string& error) const = 0;
};

}  // namespace engine
