#pragma once
// A shipped stage's solution, ready for the tools that replay it changed
// (the sweep, the replay of one jitter run): the script, its timeline, and
// the camera's scale on the stage, which turns reference pixels across a
// swipe into world units just as the judge does.
//
//   std::string error;
//   std::optional<tools::StageSolution> solution = tools::LoadStageSolution(stage, def, error);
//   if (!solution) std::cerr << error << "\n";   // "Stage_007: no solution script
//   (solutions/Stage_007.json)"

#include <optional>
#include <string>

#include "engine/run/InputScript.h"
#include "tools/stages/StageVerifier.h"
#include "tools/stages/SwipePlan.h"

namespace tools {

struct StageSolution {
    ShippedStage Stage;
    engine::InputScript Script;
    SwipePlan Plan;
    /// Reference-screen pixels per world unit on the z = 0 plane as the stage's camera frames it.
    float ReferencePixelsPerWorldUnit = 0.0f;
};

/// Reads and times `stage`'s solution and plays the stage's first frames for
/// the camera's scale (with `def`'s skin and settings); nothing when a file is
/// missing or broken, the script cannot be timed or the game does not start,
/// and `error` says which and where.
std::optional<StageSolution> LoadStageSolution(const ShippedStage& stage, const VerifyDef& def,
                                               std::string& error);

}  // namespace tools
