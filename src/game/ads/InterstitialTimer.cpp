/*
 * Checks elapsed game time against an interval looked up on every call, so a changed tuning value
 * applies to a wait already running.
 */
#include "game/ads/InterstitialTimer.h"

#include "engine/core/Engine.h"
#include "game/core/RemoteConfigDataStore.h"

namespace zorvell {

bool InterstitialTimer::CanShow() const {
    const RemoteConfigDataStore* store = RemoteConfigDataStore::Instance();
    const float interval =
        store ? store->InterstitialInterval.Value() : RemoteConfigDataStore::DEFAULT_INTERSTITIAL_INTERVAL;
    // Started at 10 with an interval of 30, time 40 still gives false.
    return GetEngine().Time().time - startedTime > interval;
}

void InterstitialTimer::StartTimer() {
    startedTime = GetEngine().Time().time;
}

}  // namespace zorvell
