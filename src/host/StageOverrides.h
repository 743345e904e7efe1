#pragma once
// `--set` for a stage: field overrides (engine/assets/FieldOverride.h) laid
// over one stage's template while it is loaded in a run, checked before the
// run's first frame so that a path, component or field that does not exist
// stops the run with the template's own error lines instead of a level that
// quietly falls back to another stage.
//
//   host::SetStageOverrides(stageId, options.Overrides);   // GameHost does this
//   if (auto errors = host::StageOverrideErrors(stageId); !errors.empty()) ...

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/FieldOverride.h"

namespace host {

/// Lays `overrides` over stage `stageId`'s template from its next read on (none when empty).
void SetStageOverrides(int stageId, std::vector<engine::FieldOverride> overrides);
/// Removes every override.
void ClearStageOverrides();
/// Reads stage `stageId`'s template as it is now set up (assets root,
/// components, overrides); its error lines, one per problem, or none when it loads.
std::vector<std::string> StageOverrideErrors(int stageId);
/// The same check outside a run (the stage judge, before it starts its
/// runs): registers every component, reads the stage from `assetsDir` with
/// `overrides` and removes them again.
std::vector<std::string> CheckStageOverrides(const std::filesystem::path& assetsDir, int stageId,
                                             const std::vector<engine::FieldOverride>& overrides);
/// The lines joined for a one-line message ("; " between them).
std::string JoinErrors(const std::vector<std::string>& errors);

}  // namespace host
