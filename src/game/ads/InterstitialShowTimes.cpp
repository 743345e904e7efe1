/*
 * Both functions look up the current preferences store on each call, so no store reference is held
 * between calls.
 */
#include "game/ads/InterstitialShowTimes.h"

#include "engine/store/Prefs.h"

namespace zorvell {

int InterstitialShowTimes::Value() {
    return engine::Prefs::Current().GetInt(KEY, defaultValue);
}

void InterstitialShowTimes::SetValue(int value) {
    engine::Prefs::Current().SetInt(KEY, value);
}

}  // namespace zorvell
