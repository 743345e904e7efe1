#pragma once
// InterstitialTimer: the clock of interstitial pacing. It remembers the game
// time at which it was last started and tells whether more than the tuned
// interval (RemoteConfigDataStore::InterstitialInterval, 30 s by default) has
// passed since.
//
//   if (auto* timer = InterstitialTimer::Instance(); timer && timer->CanShow()) ShowAd();
//   timer->StartTimer();   // at the stage manager's start and after every closed interstitial
//
// Game time is the engine's scaled time as read at the start of the current
// frame. The start time is not persisted: a new launch counts from the stage
// manager's start.

#include "game/core/SingletonComponent.h"

namespace zorvell {

class InterstitialTimer final : public SingletonComponent<InterstitialTimer> {
    ENGINE_COMPONENT(InterstitialTimer)
public:
    InterstitialTimer() = default;

    /// True when (game time − start time) > the interstitial interval, strictly.
    /// Without a tuning-value store the built-in interval (30 s) applies.
    bool CanShow() const;
    /// Starts the clock: the start time becomes the current game time.
    void StartTimer();

    /// Game time of the last start, seconds (0 until started).
    float StartedTime() const { return startedTime; }

private:
    float startedTime = 0.0f;
};

}  // namespace zorvell
