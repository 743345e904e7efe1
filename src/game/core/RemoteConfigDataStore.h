#pragma once
// RemoteConfigDataStore: the six tuning values of the game, each with its
// built-in default and the key the remote-configuration service holds it under.
//
//   auto* store = RemoteConfigDataStore::Instance();
//   if (store && cleared >= store->InterstitialFirstShow.Value()) ...
//   RemoteConfigIntList order = store->StageIdList.Value();
//
// Every record holds its default from construction on, so readers never wait
// for a fetch. `DefaultValues()` is the map registered with the service;
// `ApplyValues(values)` copies the service's active values into the records
// (numbers for the scalars, texts for the lists, see RemoteConfigText.h).
// Each record is replaced in one guarded store, so a reader sees the old or
// the new value of a record.
//
// The fetch cycle, against the engine's IRemoteConfig service:
//   creation       defaults registered and the service's active values (the
//                  last run's activation) applied at once, so values fetched
//                  in one run are played from the next start on;
//   first frame    the object survives scene loads; 0.2 s later _Delay();
//   _Delay()       the service's dependency check; when it cannot start, an
//                  error line and _Delay() again 0.8 s later, without limit;
//   check done     status logged; SetDefaults(), FetchValues(), ApplyValues();
//   fetch done     VersionFetchComplete: outcome and status logged; on success
//                  the values are activated and applied, IsAlreadyFetched
//                  becomes true and OnFetched is posted to the main thread.
// The service delivers completions on the main thread; each holds a weak
// reference to the store and does nothing once the store is gone. Without a
// service nothing is fetched (one warning) and the defaults stay.

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/IRemoteConfig.h"
#include "game/core/RemoteConfigDataSet.h"
#include "game/core/RemoteConfigValues.h"
#include "game/core/SingletonComponent.h"

namespace zorvell {

/// A default as registered with the service: 32-bit int, float or text.
using RemoteConfigDefaultValue = engine::RemoteConfigDefault;
/// Key and default of every tuning value, in the store's field order.
using RemoteConfigDefaults = std::vector<std::pair<std::string, RemoteConfigDefaultValue>>;

class RemoteConfigDataStore final : public SingletonComponent<RemoteConfigDataStore> {
    ENGINE_COMPONENT(RemoteConfigDataStore)
public:
    static constexpr int DEFAULT_INTERSTITIAL_FIRST_SHOW = 4;
    /// Seconds.
    static constexpr float DEFAULT_INTERSTITIAL_INTERVAL = 30.0f;
    static constexpr int DEFAULT_SKIN_PROGRESS_AB_PATTERN = 1;
    /// Seconds from the first frame to the first dependency check, and between retries.
    static constexpr float FIRST_CHECK_DELAY = 0.2f;
    static constexpr float CHECK_RETRY_DELAY = 0.8f;
    /// Name of the delayed call of _Delay().
    static constexpr const char* DELAY = "_Delay";
    /// The built-in conversion milestones (both conversion lists start with these).
    static std::vector<int> DefaultConversionTimes();
    /// The built-in stage order: 1–115 with 7, 11 and 20 moved to the end.
    static std::vector<int> DefaultStageIdList();

    RemoteConfigDataStore();

    /// Cleared levels needed before the first interstitial.
    RemoteConfigDataSet<int> InterstitialFirstShow;
    /// Least time between two interstitials, seconds.
    RemoteConfigDataSet<float> InterstitialInterval;
    /// Counts of cleared levels that log a conversion event.
    RemoteConfigDataSet<RemoteConfigIntList> ConversionPlayTimes;
    /// Counts of shown interstitials that log a conversion event.
    RemoteConfigDataSet<RemoteConfigIntList> ConversionInstTimes;
    /// The order in which stage templates are played (stage ids).
    RemoteConfigDataSet<RemoteConfigIntList> StageIdList;
    /// Variant of the gift and skin flow: 1 default, 2 no gift progress, 3 the second award panel.
    RemoteConfigDataSet<int> SkinProgressABPattern;

    /// Called on the main thread after each successful fetch; empty by default.
    std::function<void()> OnFetched;

    /// True once a fetch has succeeded and been applied.
    bool IsAlreadyFetched() const { return _isAlreadyFetched.load(); }

    /// The built-in defaults in field order: the scalars as numbers, each list
    /// as its comma-joined text.
    static RemoteConfigDefaults DefaultValues();

    /// Registers DefaultValues() with the service (activated values stay in force).
    void SetDefaults();
    /// Starts a fetch with a cache expiry of 0; its end goes to VersionFetchComplete.
    void FetchValues();
    /// Copies the service's active values into the records (nothing without a service).
    void ApplyValues();

    /// Copies the service's active values into the records. Scalars: the
    /// number, converted by RemoteConfigText::ToInt / ToFloat; a scalar the
    /// service cannot give as a number keeps its value and logs an error
    /// naming the key. Lists: the text, parsed by RemoteConfigText::ParseIntList,
    /// each read on its own; a list the service cannot give as text keeps its
    /// value and logs "[ERROR] in ApplyValues()" and "<key>: <reason>". An
    /// InterstitialInterval that is not a finite number keeps the value in
    /// force (an error line). Ends with the line "----RC ApplyValue-----".
    void ApplyValues(const RemoteConfigValues& values);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::IRemoteConfig* Service() const;
    void _Delay();
    void OnDependencyStatus(engine::DependencyStatus status);
    void VersionFetchComplete(engine::FetchOutcome outcome);
    void ApplyInt(RemoteConfigDataSet<int>& record, const RemoteConfigValues& values);
    void ApplyList(RemoteConfigDataSet<RemoteConfigIntList>& record, const RemoteConfigValues& values);

    std::atomic<bool> _isAlreadyFetched{false};
    /// Posts work to the main thread; taken at the first frame.
    engine::MainThreadQueue* _mainContext = nullptr;
    bool _warnedNoService = false;
};

}  // namespace zorvell
