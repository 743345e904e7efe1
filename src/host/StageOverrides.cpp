/*
 * Lays field overrides over one stage's template and reports why that template fails to load. The
 * overrides sit in the shared assets state, so setting, reading and clearing must follow in that
 * order.
 */
#include "host/StageOverrides.h"

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "game/core/StageManager.h"
#include "host/GameHost.h"

namespace host {

void SetStageOverrides(int stageId, std::vector<engine::FieldOverride> overrides) {
    engine::Assets::SetFieldOverrides(zorvell::StageManager::StagePath(stageId), std::move(overrides));
}

void ClearStageOverrides() {
    engine::Assets::SetFieldOverrides("", {});
}

std::vector<std::string> StageOverrideErrors(int stageId) {
    const std::string path = zorvell::StageManager::StagePath(stageId);
    std::string error;
    if (engine::Assets::TemplateAsset(path, error)) return {};
    std::vector<std::string> lines = engine::Assets::TemplateErrors(path);
    // A failed load always yields at least one line, since callers take an empty list as success.
    if (lines.empty()) lines.push_back("template '" + path + "': " + error);
    return lines;
}

std::vector<std::string> CheckStageOverrides(const std::filesystem::path& assetsDir, int stageId,
                                             const std::vector<engine::FieldOverride>& overrides) {
    // Components and the asset root must be in place before the template is read; both stay set
    // afterwards, and only the overrides are removed.
    GameHost::RegisterComponents();
    engine::Assets::SetRoot(assetsDir);
    SetStageOverrides(stageId, overrides);
    std::vector<std::string> errors = StageOverrideErrors(stageId);
    ClearStageOverrides();
    return errors;
}

std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& line : errors) text += (text.empty() ? "" : "; ") + line;
    return text;
}

}  // namespace host
