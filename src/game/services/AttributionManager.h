#pragma once
// AttributionManager: connects the attribution service at its first frame
// and again on every return to the foreground (pause ends); going to the
// background does nothing. A scene singleton that survives scene loads.
//
// API_KEY is the setting attribution.apiKey (32 upper-case letters and
// digits); it is handed to the service only, never logged.

#include <string>

#include "game/core/SingletonComponent.h"

namespace zorvell {

class AttributionManager final : public SingletonComponent<AttributionManager> {
    ENGINE_COMPONENT(AttributionManager)
public:
    AttributionManager() = default;

    /// The attribution service's API key from the settings (empty when none is set).
    static std::string API_KEY();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void Connect();
};

}  // namespace zorvell
