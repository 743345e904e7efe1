/*
 * Puts one light haptic impact behind a public switch. The switch is read on each call, so a
 * change takes effect from the next Impact, and it outlasts scene loads together with the object.
 */
#include "game/services/HapticActiveManager.h"

#include "engine/core/Engine.h"
#include "engine/services/IHaptics.h"

namespace zorvell {

HapticActiveManager::HapticActiveManager() : IsActivated(true) {}

void HapticActiveManager::Start() {
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void HapticActiveManager::Impact() {
    if (!IsActivated) return;
    if (engine::IHaptics* haptics = GetEngine().GetServices().Get<engine::IHaptics>())
        haptics->Impact(engine::HapticStrength::Light);
}

}  // namespace zorvell
