#pragma once
// The stage check behind `zorvell verify-stages`: every shipped stage
// (assets/templates/Stages/Stage_NNN.json) must come with its solution
// (assets/solutions/Stage_NNN.json), an input script that starts by waiting
// for "level-loaded", and
//   1. the solution, played headless with the stage forced, reaches "goal";
//   2. the stage without input does not reach "goal" within 20 game seconds
//      of being loaded (it needs the player);
//   3. of ten replays of the solution with jittered swipes (SwipeJitter,
//      fixed seeds), at least eight reach "goal" (it needs no pixel-perfect swipe).
// Every run is in-process, in a fresh temporary data directory.
//
//   for (const tools::ShippedStage& stage : tools::FindShippedStages(assets)) {
//       tools::StageVerdict verdict = tools::VerifyStage(stage, def);
//       std::cout << verdict.Line() << "\n";
//   }

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameStats.h"
#include "tools/stages/SwipeJitter.h"

namespace tools {

/// A stage id with its template and solution files (either may be missing).
struct ShippedStage {
    int Id = 0;
    /// assets/templates/Stages/Stage_NNN.json; empty when there is none.
    std::filesystem::path Template;
    /// assets/solutions/Stage_NNN.json; empty when there is none.
    std::filesystem::path Solution;

    /// "Stage_" + the id with at least three digits.
    std::string Name() const;
};

/// Every id that has a stage template or a solution, ascending.
std::vector<ShippedStage> FindShippedStages(const std::filesystem::path& assetsDir);

struct VerifyDef {
    std::filesystem::path AssetsDir;
    /// Settings laid over the shipped ones in every run (--settings); empty: the shipped ones.
    std::filesystem::path SettingsFile;
    /// Game seconds the stage is watched without input.
    float IdleSeconds = 20.0f;
    /// Game seconds after which a solution run is given up.
    float SolutionSeconds = 120.0f;
    /// Jittered replays of the solution (0: none), and how many must clear.
    int JitterReplays = 10;
    int JitterClearsNeeded = 8;
    SwipeJitter Jitter;
    /// Seed of the first replay of every stage; replay r of stage id s uses Seed + 1000·s + r.
    std::uint64_t Seed = 1;
};

struct StageVerdict {
    int Id = 0;
    std::string Name;
    bool Passed = false;
    /// The first check that failed, in words; empty when passed.
    std::string Problem;
    /// The solution run: game time of the goal (negative: none), cuts made, engine frame costs.
    float GoalTime = -1.0f;
    int Cuts = 0;
    app::FrameStats Stats;
    /// The run without input reached the goal.
    bool ClearsWithoutInput = false;
    /// Jittered replays run and cleared.
    int JitterRuns = 0;
    int JitterClears = 0;
    /// Real seconds the check took.
    double WallSeconds = 0.0;

    /// One line: name, verdict, and what was seen or what failed.
    std::string Line() const;
};

/// Runs the checks of the header comment for one stage.
StageVerdict VerifyStage(const ShippedStage& stage, const VerifyDef& def);

}  // namespace tools
