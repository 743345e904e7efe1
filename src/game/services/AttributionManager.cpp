/*
 * Gets an attribution instance for the configured key and connects it, through the same Connect
 * call at start and on resume. Service, key and instance are looked up afresh each time, so no
 * state is kept between calls.
 */
#include "game/services/AttributionManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/run/Settings.h"
#include "engine/services/IAttribution.h"

namespace zorvell {

std::string AttributionManager::API_KEY() {
    const nlohmann::json& section = engine::Settings::Current().Section("attribution");
    const auto it = section.find("apiKey");
    // A value that is not text, such as a bare number, is treated like a missing one.
    return it != section.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void AttributionManager::Start() {
    Connect();
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void AttributionManager::OnApplicationPause(bool paused) {
    if (!paused) Connect();
}

void AttributionManager::Connect() {
    engine::IAttribution* service = GetEngine().GetServices().Get<engine::IAttribution>();
    if (!service) return;
    if (auto instance = service->GetInstance(API_KEY())) instance->Connect();
}

}  // namespace zorvell
