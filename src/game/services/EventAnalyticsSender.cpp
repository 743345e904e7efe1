/*
 * Turns level ends and interstitial counts into analytics events. Each milestone method first
 * checks its number against a tuning list and only then looks up the service, so a number that is
 * not listed sends nothing. The lists are read at the time of the call, so a changed value counts
 * from the next event on.
 */
#include "game/services/EventAnalyticsSender.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/services/IAnalytics.h"
#include "game/core/RemoteConfigDataStore.h"

namespace zorvell {

namespace {

engine::IEventAnalytics* Service() {
    // TryCurrent may yield no engine; callers then get null, the same answer as for a missing
    // service.
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->GetServices().Get<engine::IEventAnalytics>() : nullptr;
}

bool Contains(const RemoteConfigIntList& list, int value) {
    // A null list counts as holding nothing.
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

// The list in force, or the built-in one without a store.
RemoteConfigIntList ListOf(RemoteConfigDataSet<RemoteConfigIntList> RemoteConfigDataStore::*record) {
    if (const RemoteConfigDataStore* store = RemoteConfigDataStore::Instance())
        return (store->*record).Value();
    // The fallback does not look at `record`: both milestone lists get these same default numbers
    // when there is no store.
    return std::make_shared<const std::vector<int>>(RemoteConfigDataStore::DefaultConversionTimes());
}

}  // namespace

void EventAnalyticsSender::Start() {
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void EventAnalyticsSender::PostLevelEnd(int level, const std::string& stageName) {
    if (engine::IEventAnalytics* service = Service())
        service->LogEvent(service->LevelEndEventName(),
                          {{"level", std::to_string(level)}, {"stage_name", stageName}});
    // Called outside the service check because it does its own lookup. For level 5 with 5 in the
    // list, the level-end event goes first and "level_5" second.
    PostConversionEventIfNeed(level);
}

void EventAnalyticsSender::PostConversionEventIfNeed(int level) {
    if (!Contains(ListOf(&RemoteConfigDataStore::ConversionPlayTimes), level)) return;
    if (engine::IEventAnalytics* service = Service()) service->LogEvent("level_" + std::to_string(level));
}

void EventAnalyticsSender::PostEventOnINSTShownIfNeed(int times) {
    if (!Contains(ListOf(&RemoteConfigDataStore::ConversionInstTimes), times)) return;
    if (engine::IEventAnalytics* service = Service())
        service->LogEvent("inst_times_" + std::to_string(times));
}

}  // namespace zorvell
