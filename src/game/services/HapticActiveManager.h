#pragma once
// HapticActiveManager: the light haptic tap of every cut, and the switch that
// turns it off. A scene singleton that survives scene loads.
//
//   if (HapticActiveManager* haptics = HapticActiveManager::Instance()) haptics->Impact();
//
// Impact() asks the engine's IHaptics service for one light impact while
// IsActivated; without a service it does nothing. IsActivated starts true in
// every run and is never stored.

#include "game/core/SingletonComponent.h"

namespace zorvell {

class HapticActiveManager final : public SingletonComponent<HapticActiveManager> {
    ENGINE_COMPONENT(HapticActiveManager)
public:
    HapticActiveManager();

    /// Haptics on (true, the value of every new run) or off.
    bool IsActivated;

    /// One light impact when IsActivated; nothing otherwise.
    void Impact();

protected:
    void Start() override;
};

}  // namespace zorvell
