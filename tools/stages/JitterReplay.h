#pragma once
// One of the judge's jittered replays played again on its own: replay
// `number` (from 1) of the jitter check gets the same seed, the same swipes
// and the same reset frame as when the check counted it, so it ends the
// same way. Behind `zorvell verify-stages --stage ID --jitter-run N`.
//
//   std::optional<tools::JitterReplay> replay = tools::ReplayJitterRun(solution, def, 7, error);
//   std::cout << replay->Text();
//   std::string json = tools::ScriptJson(replay->Script(), "...");   // plays the same headless

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/run/InputScript.h"
#include "tools/stages/StageRun.h"
#include "tools/stages/StageSolution.h"
#include "tools/stages/SwipeJitter.h"
#include "tools/stages/SwipePlan.h"

namespace tools {

struct JitterReplay {
    std::string StageName;
    /// The replay's number (from 1) and the number of replays the check plays.
    int Number = 0;
    int Replays = 0;
    /// Seed of its draws.
    std::uint64_t Seed = 0;
    /// Frames after the first load at which it taps reset.
    int ResetFrame = 0;
    /// The solution's plan and the jittered one.
    SwipePlan Solution;
    SwipePlan Jittered;
    /// What the jitter drew, one per swipe.
    std::vector<SwipeShake> Shakes;
    StageRunResult Result;

    /// Start shift of swipe `index` as played (the drawn one, never before the level load), frames.
    int AppliedFrames(std::size_t index) const;
    /// The run as one input script: the optional consent tap, the reset, then the jittered solution.
    engine::InputScript Script() const;
    /// A line naming the run, a line per swipe with its shift and offset, and a line with the outcome.
    std::string Text() const;
};

/// Plays jittered replay `number` of `solution` under `def`'s seed, skin and
/// settings; nothing when `number` is not in 1 … def.Replays or the run does
/// not start (`error` says why).
std::optional<JitterReplay> ReplayJitterRun(const StageSolution& solution, const VerifyDef& def, int number,
                                            std::string& error);

}  // namespace tools
