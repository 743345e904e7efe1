/*
 * Reports progress and interstitials to the analytics service, which each method looks up for
 * itself and skips when it is absent. Start initializes that service, and PostLevelEnd builds its
 * event names with Format000.
 */
#include "game/services/ProgressionAnalyticsSender.h"

#include <fmt/format.h>

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/run/Settings.h"
#include "engine/services/IAnalytics.h"

namespace zorvell {

namespace {

engine::IProgressionAnalytics* Service() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->GetServices().Get<engine::IProgressionAnalytics>() : nullptr;
}

// A missing key and a value that is not a string both fall back to the default.
std::string AdNetworkName() {
    const nlohmann::json& section = engine::Settings::Current().Section("analytics");
    const auto it = section.find("adNetworkName");
    if (it != section.end() && it->is_string()) return it->get<std::string>();
    return ProgressionAnalyticsSender::DEFAULT_AD_NETWORK;
}

}  // namespace

// Widened to 64 bits before the sign is flipped, because negating the smallest int would overflow.
// The minus is written apart from the padding, since the width of 3 would otherwise count it and
// turn -7 into "-07".
std::string ProgressionAnalyticsSender::Format000(int number) {
    const std::int64_t wide = number;
    return wide < 0 ? fmt::format("-{:03d}", -wide) : fmt::format("{:03d}", wide);
}

void ProgressionAnalyticsSender::Start() {
    if (engine::IProgressionAnalytics* service = Service()) service->Initialize();
}

void ProgressionAnalyticsSender::PostLevelEnd(int level, const std::string& stageName, int stageId) {
    // Logged before the service check, so the line appears even without analytics. The doubled
    // brace is fmt's escape for a single one.
    engine::Log::Info("level_end: {{level: {}, stage_id: {}, stage_name: {}", level, stageId, stageName);
    engine::IProgressionAnalytics* service = Service();
    if (!service) return;
    service->ProgressionEvent(engine::ProgressionStatus::Complete, "Level_" + Format000(level),
                              "Level_Progress");
    service->ProgressionEvent(engine::ProgressionStatus::Complete, "Id_" + Format000(stageId),
                              "Stage_Id_Progress");
}

void ProgressionAnalyticsSender::PostEventOnINSTShownIfNeed(int /*times*/) {
    if (engine::IProgressionAnalytics* service = Service())
        service->AdEvent(engine::AdAction::Show, engine::AdType::Interstitial, AdNetworkName(), "",
                         INTERSTITIAL_DURATION);
}

}  // namespace zorvell
