#pragma once
// InterstitialShowTimes: the persisted number of interstitials that have been
// shown and closed, for the life of the install. Nothing resets it.
//
//   InterstitialShowTimes::SetValue(InterstitialShowTimes::Value() + 1);   // committed at once
//
// No cache: every read asks the persistent store (engine::Prefs::Current())
// for the integer under "InterstitialShowTimes", every write stores it there.

namespace zorvell {

class InterstitialShowTimes {
public:
    InterstitialShowTimes() = delete;

    /// Store key of the count.
    static constexpr const char* KEY = "InterstitialShowTimes";
    /// The count when the store has none.
    static constexpr int defaultValue = 0;

    /// The stored count, or `defaultValue` when there is none.
    static int Value();
    /// Stores `value` as the count (a failed write is logged by the store).
    static void SetValue(int value);
};

}  // namespace zorvell
