#pragma once
// The stage check behind `zorvell verify-stages`: every shipped stage
// (assets/templates/Stages/Stage_NNN.json) must come with its solution
// (assets/solutions/Stage_NNN.json), an input script that starts by waiting
// for "level-loaded", and is judged at the default 540×960 window:
//
//   baseline (always)
//     the solution, played from a fresh start, reaches "goal";
//     the stage without input does not reach "goal" within 20 game seconds,
//     and the game time from its "level-loaded" to the first death or fall
//     is its reading time;
//   full judgement (unless `Baseline`)
//     reading time          ≥ 3.0 s in the first 30 positions of the default order, ≥ 2.0 s after;
//     finger jitter         of 20 replays with every swipe moved across its direction by up to
//                           ±40 reference px and started up to ±0.1 s off, at least 16 clear;
//     timing margin         per swipe, the others unchanged: the span of start frames around the
//                           solution's that still clear, by bisection to one frame, ended
//                           before any hole that one of a few evenly spaced probes inside
//                           finds; the smaller side ≥ 0.5 s in the first 10 positions,
//                           ≥ 0.15 s for any;
//     position margin       the same across the swipe, to 2 reference px: ≥ 60 px / ≥ 40 px;
//     window while reading  the latest start of the first swipe that still clears is no
//                           earlier than the reading-time bar;
//     random play           of 20 replays of three straight swipes between random points of the
//                           play area's edges at random times in the first 6 s, at most 5 clear
//                           (not judged in the first 3 positions).
//   Every replay of the full judgement (jitter, random play, each bisection
//   probe) first plays the level it loads into and taps reset a varying
//   number of frames after its load, as a player arrives through Next or a
//   replay. Searches stop at ±3 s and ±300 px: a window reported at the cap
//   is at least that wide. Seeds are fixed: the same build gives the same figures.
//
//   for (const tools::ShippedStage& stage : tools::FindShippedStages(assets)) {
//       tools::StageVerdict verdict = tools::VerifyStage(stage, def);
//       std::cout << verdict.Line() << "\n";
//   }

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldOverride.h"
#include "host/FrameStats.h"
#include "tools/stages/StageRun.h"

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

/// Position of `id` in the default stage order, from 1; 0 when it is not in it.
int DefaultOrderPosition(int id);

/// The bars a stage meets at a position of the default order (0: not in the order, judged as "any").
struct StageBars {
    /// Least reading time, and least latest start of the first swipe, seconds.
    float ReadingTime = 2.0f;
    /// Least timing margin of every swipe, seconds.
    float TimingMargin = 0.15f;
    /// Least position margin of every swipe, reference px.
    float PositionMargin = 40.0f;
    /// Whether random play is judged.
    bool JudgeRandomPlay = true;
    /// Jittered and random replays that must clear (at least) and may clear (at most), of 20.
    int JitterClearsNeeded = 16;
    int RandomClearsAllowed = 5;

    static StageBars AtPosition(int position);
};

struct VerifyDef {
    std::filesystem::path AssetsDir;
    /// Only the baseline: the solution clears, no goal without input.
    bool Baseline = false;
    /// Settings laid over the shipped ones in every run (--settings); empty: the shipped ones.
    std::filesystem::path SettingsFile;
    /// Changes laid over each judged stage's template in every run (--set).
    std::vector<engine::FieldOverride> Overrides;
    /// Game seconds the stage is watched without input.
    float IdleSeconds = 20.0f;
    /// Game seconds after which a solution run is given up.
    float SolutionSeconds = 60.0f;
    /// Jittered replays and random-play replays (0: none of either).
    int Replays = 20;
    /// Bisect the timing and position margins of every swipe.
    bool Margins = true;
    /// Seed of every random draw (jitter, random play).
    std::uint64_t Seed = 1;
    /// Skin every run plays in; empty: the first skin, as a fresh save has it.
    std::optional<int> SkinId;
    /// Build the draw list every frame, as a window would (verdicts must not change).
    bool BuildDrawList = false;
    /// Processes that share one stage's replays (1: all in this process); the figures are the same either
    /// way.
    int Jobs = 1;
};

struct StageVerdict {
    int Id = 0;
    std::string Name;
    /// Position in the default order (0: not in it).
    int Position = 0;
    bool Passed = false;
    /// Every check that failed, in words; empty when passed.
    std::vector<std::string> Problems;
    /// Only the baseline was judged.
    bool Baseline = false;

    /// The solution run: game time of the goal after its level load (negative: none), cuts made.
    float GoalTime = -1.0f;
    int Cuts = 0;
    /// The run without input reached the goal.
    bool ClearsWithoutInput = false;
    /// Game seconds from the load to the first death or fall without input; negative: none within
    /// IdleSeconds.
    float ReadingTime = -1.0f;
    /// Swipes of the solution.
    int Swipes = 0;
    /// Jittered and random-play replays run and cleared.
    int JitterRuns = 0;
    int JitterClears = 0;
    /// Numbers (from 1) of the jittered replays that did not clear, ascending (`--jitter-run N` replays one).
    std::vector<int> JitterFailures;
    int RandomRuns = 0;
    int RandomClears = 0;
    /// Smallest margin and narrowest window over the swipes: seconds, and reference px (negative: not
    /// measured).
    float TimingMargin = -1.0f;
    float TimingWindow = -1.0f;
    float PositionMargin = -1.0f;
    float PositionWindow = -1.0f;
    /// Latest start of the first swipe that still clears, seconds after the load (negative: not measured).
    float FirstCutUntil = -1.0f;
    /// Per swipe, in words: its start, and how far it may start earlier and later and move either
    /// way across and still clear (empty: margins not measured).
    std::vector<std::string> SwipeSpans;
    /// Runs played, engine frames, and the CPU and wall seconds the judgement took.
    int Runs = 0;
    host::FrameStats Stats;
    double CpuSeconds = 0.0;
    double WallSeconds = 0.0;

    /// One line: name, verdict, figures and what failed; with `swipeSpans`, a line per swipe after it.
    std::string Line(bool swipeSpans = false) const;
    /// The first problem, or empty.
    std::string Problem() const { return Problems.empty() ? std::string() : Problems.front(); }

    nlohmann::json ToJson() const;
    static StageVerdict FromJson(const nlohmann::json& json);
};

/// Judges one stage as the header comment says; `position` 0 looks it up in the default order.
/// A run of stage `stageId` as the judge plays every run: `def`'s assets, settings, overrides, skin and
/// draw list, `script`, given up after `def.SolutionSeconds` and ended in the frame of the first outcome.
StageRunDef JudgedRun(const VerifyDef& def, int stageId, engine::InputScript script);

StageVerdict VerifyStage(const ShippedStage& stage, const VerifyDef& def, int position = 0);

}  // namespace tools
