/*
 * Keeps the game's tuning values, starting from built-in defaults and replacing them with what the
 * remote-configuration service reports. Awake applies the values the service already has; Start
 * then schedules _Delay, which asks for a dependency check. Its answer leads to
 * OnDependencyStatus, which starts a fetch, and a successful fetch ends in VersionFetchComplete,
 * where the new values are activated, applied and announced on the main thread. A value that
 * cannot be read leaves the one in force untouched.
 */
#include "game/core/RemoteConfigDataStore.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/log/Log.h"
#include "game/core/RemoteConfigText.h"

namespace zorvell {

namespace {

RemoteConfigIntList MakeList(std::vector<int> ids) {
    return std::make_shared<const std::vector<int>>(std::move(ids));
}

// The service's active values as the records read them.
class ServiceValues final : public RemoteConfigValues {
public:
    // Holds only a reference, so an instance must not outlive the service; ApplyValues() creates
    // one as a temporary for a single pass.
    explicit ServiceValues(const engine::IRemoteConfig& service) : _service(service) {}
    Result<double> GetDouble(std::string_view key) const override {
        double value = 0.0;
        std::string error;
        if (!_service.GetDouble(key, value, error)) return Result<double>::Fail(error);
        return Result<double>::Ok(value);
    }
    Result<std::string> GetString(std::string_view key) const override {
        std::string value, error;
        if (!_service.GetString(key, value, error)) return Result<std::string>::Fail(error);
        return Result<std::string>::Ok(std::move(value));
    }

private:
    const engine::IRemoteConfig& _service;
};

}  // namespace

std::vector<int> RemoteConfigDataStore::DefaultConversionTimes() {
    return {5, 10, 20, 30};
}

std::vector<int> RemoteConfigDataStore::DefaultStageIdList() {
    std::vector<int> ids = {1, 2, 3, 4, 5, 6, 8, 9, 10};
    // The result holds each id from 1 to 115 once: 9 listed, 8 from 12 to 19, 95 from 21 to 115,
    // and finally 7, 11 and 20, which are moved to the end of the order.
    for (int id = 12; id <= 19; ++id) ids.push_back(id);
    for (int id = 21; id <= 115; ++id) ids.push_back(id);
    ids.insert(ids.end(), {7, 11, 20});
    return ids;
}

RemoteConfigDataStore::RemoteConfigDataStore()
    : InterstitialFirstShow("InterstitialFirstShow", DEFAULT_INTERSTITIAL_FIRST_SHOW),
      InterstitialInterval("InterstitialInterval", DEFAULT_INTERSTITIAL_INTERVAL),
      ConversionPlayTimes("ConversionPlayTimes", MakeList(DefaultConversionTimes())),
      ConversionInstTimes("ConversionInstTimes", MakeList(DefaultConversionTimes())),
      StageIdList("StageIdList", MakeList(DefaultStageIdList())),
      SkinProgressABPattern("SkinProgressABPattern", DEFAULT_SKIN_PROGRESS_AB_PATTERN) {}

// The keys must match the property names given in the constructor, because values are later
// requested by PropertyName. Lists are handed over as text, the form ApplyList reads back.
RemoteConfigDefaults RemoteConfigDataStore::DefaultValues() {
    const std::string conversion = RemoteConfigText::FormatIntList(DefaultConversionTimes());
    return {
        {"InterstitialFirstShow", DEFAULT_INTERSTITIAL_FIRST_SHOW},
        {"InterstitialInterval", DEFAULT_INTERSTITIAL_INTERVAL},
        {"ConversionPlayTimes", conversion},
        {"ConversionInstTimes", conversion},
        {"StageIdList", RemoteConfigText::FormatIntList(DefaultStageIdList())},
        {"SkinProgressABPattern", DEFAULT_SKIN_PROGRESS_AB_PATTERN},
    };
}

// Records are applied one by one, so a failure in one does not stop the rest. The interval is
// handled inline because it is a float that needs a finiteness check.
void RemoteConfigDataStore::ApplyValues(const RemoteConfigValues& values) {
    ApplyInt(InterstitialFirstShow, values);
    if (Result<double> interval = values.GetDouble(InterstitialInterval.PropertyName)) {
        const float seconds = RemoteConfigText::ToFloat(interval.Value());
        // A NaN would make every "more than the interval" test false: no interstitial for the run.
        if (std::isfinite(seconds)) {
            InterstitialInterval.SetValue(seconds);
        } else {
            engine::Log::Error("{}: {} from the remote configuration is not a finite number; keeping {}",
                               InterstitialInterval.PropertyName, interval.Value(),
                               InterstitialInterval.Value());
        }
    } else {
        engine::Log::Error("{}: no number from the remote configuration ({}); keeping {}",
                           InterstitialInterval.PropertyName, interval.Error(), InterstitialInterval.Value());
    }
    ApplyInt(SkinProgressABPattern, values);
    ApplyList(ConversionPlayTimes, values);
    ApplyList(ConversionInstTimes, values);
    ApplyList(StageIdList, values);
    engine::Log::Info("----RC ApplyValue-----");
}

void RemoteConfigDataStore::Awake() {
    SingletonComponent<RemoteConfigDataStore>::Awake();
    // An instance that did not survive the base Awake must not go on to set defaults or apply
    // values.
    if (!IsAlive()) return;
    // Last run's activated values, before any reader's first frame.
    if (Service()) {
        SetDefaults();
        ApplyValues();
    }
}

void RemoteConfigDataStore::Start() {
    // Stored before the delayed check is scheduled, because VersionFetchComplete posts OnFetched
    // through it and skips the event while it is null.
    _mainContext = &GetEngine().MainThread();
    GetEngine().DontDestroyOnLoad(GetGameObject());
    Invoke(DELAY, FIRST_CHECK_DELAY, [this] { _Delay(); });
}

// The service is looked up on each call and is null without a current engine or a registered
// service, so callers have to test the result.
engine::IRemoteConfig* RemoteConfigDataStore::Service() const {
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::IRemoteConfig* service = engine ? engine->GetServices().Get<engine::IRemoteConfig>() : nullptr;
    return service;
}

void RemoteConfigDataStore::_Delay() {
    engine::IRemoteConfig* service = Service();
    if (!service) {
        if (!_warnedNoService)
            engine::Log::Warning("RemoteConfigDataStore: no remote configuration service; the defaults stay");
        // The warning appears once per instance. No retry is scheduled on this path, unlike the
        // failed start below.
        _warnedNoService = true;
        return;
    }
    // The callback keeps a Ref instead of `this`, since the answer may arrive after the component
    // is gone; Get() then yields null and the answer is dropped.
    engine::Ref<RemoteConfigDataStore> self = this;
    std::string error;
    const bool started = service->CheckDependencies(
        [self](engine::DependencyStatus status) {
            if (RemoteConfigDataStore* store = self.Get()) store->OnDependencyStatus(status);
        },
        error);
    if (!started) {
        engine::Log::Error(
            "RemoteConfigDataStore: checking and fixing the remote configuration's dependencies "
            "failed: {}",
            error);
        // Only a check that could not be started is retried, and each further failure schedules
        // another attempt, with no limit on their number.
        Invoke(DELAY, CHECK_RETRY_DELAY, [this] { _Delay(); });
    }
}

void RemoteConfigDataStore::OnDependencyStatus(engine::DependencyStatus status) {
    if (status == engine::DependencyStatus::Available)
        engine::Log::Info("RemoteConfigDataStore: the dependency status is available");
    else
        engine::Log::Error(
            "RemoteConfigDataStore: could not resolve all remote configuration dependencies: {}",
            engine::DependencyStatusName(status));
    // These steps run for any status, so an unavailable dependency is logged but the fetch is
    // still tried. ApplyValues does not wait for the fetch to finish; fetched values are applied
    // by VersionFetchComplete.
    SetDefaults();
    FetchValues();
    ApplyValues();
}

void RemoteConfigDataStore::SetDefaults() {
    if (engine::IRemoteConfig* service = Service()) service->SetDefaults(DefaultValues());
}

void RemoteConfigDataStore::FetchValues() {
    engine::IRemoteConfig* service = Service();
    if (!service) return;
    engine::Ref<RemoteConfigDataStore> self = this;
    service->Fetch(0.0, [self](engine::FetchOutcome outcome) {
        if (RemoteConfigDataStore* store = self.Get()) store->VersionFetchComplete(outcome);
    });
}

void RemoteConfigDataStore::ApplyValues() {
    if (const engine::IRemoteConfig* service = Service()) ApplyValues(ServiceValues(*service));
}

void RemoteConfigDataStore::VersionFetchComplete(engine::FetchOutcome outcome) {
    // The outcome only selects a log line. What happens next depends on the status the service
    // reports below.
    switch (outcome) {
        case engine::FetchOutcome::Cancelled:
            engine::Log::Info("Fetch canceled.");
            break;
        case engine::FetchOutcome::Failed:
            engine::Log::Info("Fetch encountered an error.");
            break;
        case engine::FetchOutcome::Completed:
            engine::Log::Info("Fetch completed successfully!");
            break;
    }
    engine::IRemoteConfig* service = Service();
    if (!service) return;
    const engine::FetchInfo info = service->GetInfo();
    switch (info.Status) {
        case engine::LastFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            // Pending and failed fetches return without activating anything, so the values in
            // force stay and OnFetched is not raised.
            return;
        case engine::LastFetchStatus::Failure:
            if (info.Reason == engine::FetchFailureReason::Throttled) {
                const engine::IWallClock* clock = GetEngine().GetServices().Get<engine::IWallClock>();
                engine::Log::Info(
                    "Fetch throttled until " +
                    engine::FormatLocalDateTime(clock ? *clock : engine::SystemWallClock::Instance(),
                                                info.ThrottledEndTime));
            } else if (info.Reason == engine::FetchFailureReason::Error) {
                engine::Log::Info("Fetch failed for unknown reason");
            }
            return;
        case engine::LastFetchStatus::Success:
            engine::Log::Info("Remote data loaded and ready.");
            // Activation has to precede ApplyValues, which reads the service's active values; in
            // the other order the records would be refilled with the old ones.
            service->Activate();
            ApplyValues();
            // Set before the event is posted, so a handler of OnFetched runs after both the flag
            // and the new values are in place.
            _isAlreadyFetched = true;
            if (OnFetched && _mainContext) {
                engine::Ref<RemoteConfigDataStore> self = this;
                _mainContext->Post([self] {
                    // Checked again because the posted call runs later, when the component or its
                    // handler may no longer be there.
                    if (RemoteConfigDataStore* store = self.Get(); store && store->OnFetched)
                        store->OnFetched();
                });
            }
            return;
    }
}

void RemoteConfigDataStore::ApplyInt(RemoteConfigDataSet<int>& record, const RemoteConfigValues& values) {
    Result<double> number = values.GetDouble(record.PropertyName);
    if (!number) {
        engine::Log::Error("{}: no number from the remote configuration ({}); keeping {}",
                           record.PropertyName, number.Error(), record.Value());
        return;
    }
    // Integers arrive as doubles and are converted here; the early return above leaves the
    // previous number in force.
    record.SetValue(RemoteConfigText::ToInt(number.Value()));
}

void RemoteConfigDataStore::ApplyList(RemoteConfigDataSet<RemoteConfigIntList>& record,
                                      const RemoteConfigValues& values) {
    Result<std::string> text = values.GetString(record.PropertyName);
    if (!text) {
        engine::Log::Info("[ERROR] in ApplyValues()");
        engine::Log::Info("{}: {}", record.PropertyName, text.Error());
        return;
    }
    // A newly built list replaces the shared pointer, so a reader still holding the earlier list
    // is not disturbed.
    record.SetValue(MakeList(RemoteConfigText::ParseIntList(text.Value())));
}

}  // namespace zorvell
