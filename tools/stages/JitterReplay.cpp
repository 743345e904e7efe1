/*
 * Rebuilds one numbered run of the jitter check from its seed, plays it and keeps the plan, the
 * draws and the result together. From that record come a readable report and an input script of
 * the same run. Everything that varies is derived from the run's number, the base seed and the
 * stage id, so the same arguments give the same swipes.
 */
#include "tools/stages/JitterReplay.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/run/RunEvents.h"
#include "tools/stages/StageMeasures.h"

namespace tools {

namespace {

constexpr const char* CONSENT_OK_BUTTON = "ConsentOkButton";

}  // namespace

// Taken from the two plans rather than from the draw, because a shift that would put the swipe
// before the load is cut short.
int JitterReplay::AppliedFrames(std::size_t index) const {
    return Jittered.Swipes[index].StartFrame - Solution.Swipes[index].StartFrame;
}

engine::InputScript JitterReplay::Script() const {
    // A run of the game itself opens on the consent screen in a fresh data
    // directory; the judge's runs have consent stored before they start.
    engine::InputScript script;
    // The tap is optional, so the script also goes on where consent is already stored and the
    // button does not appear.
    script.Steps.push_back(engine::InputStep::Tap(CONSENT_OK_BUTTON, true));
    // The reset comes before the swipes, as in the judged run; the plan's swipe times count from
    // the load that follows it.
    for (const engine::InputStep& step : ResetSteps(ResetFrame, Jittered.Fps)) script.Steps.push_back(step);
    const engine::InputScript played = Jittered.ToScript();
    script.Steps.insert(script.Steps.end(), played.Steps.begin(), played.Steps.end());
    return script;
}

std::string JitterReplay::Text() const {
    const float fps = static_cast<float>(Jittered.Fps);
    std::string text = fmt::format("{} jitter run {} of {} (seed {}): reset {} frames after the load\n",
                                   StageName, Number, Replays, Seed, ResetFrame);
    for (std::size_t i = 0; i < Jittered.Swipes.size(); ++i) {
        const int frames = AppliedFrames(i);
        text += fmt::format(
            "  swipe {}: starts {:+.2f} s ({:+d} frames{}) at {:.2f} s after the load, moved "
            "{:+.1f} px across\n",
            i + 1, static_cast<float>(frames) / fps, frames,
            frames != Shakes[i].Frames ? fmt::format(", {:+d} drawn", Shakes[i].Frames) : "",
            static_cast<float>(Jittered.Swipes[i].StartFrame) / fps, Shakes[i].AcrossPixels);
    }
    const RunEnd end = Result.End();
    // Event times run from the start of the run, so the level's start is subtracted to give times
    // after the load.
    const float start = Result.LevelStart();
    std::vector<std::string> cuts;
    for (const engine::RunEvent& event : Result.Report.Events)
        if (event.Name == engine::RunEvents::CUT) cuts.push_back(fmt::format("{:.2f}", event.Time - start));
    text += fmt::format("  {} cut{}{}\n", cuts.size(), cuts.size() == 1 ? "" : "s",
                        cuts.empty() ? "" : fmt::format(" at {} s after the load", fmt::join(cuts, ", ")));
    // Only these three ends have an outcome time. A script error prints its message instead, and
    // whatever is left is reported as a timeout at the time the run stopped.
    if (end == RunEnd::Goal || end == RunEnd::Dead || end == RunEnd::Fell) {
        const std::string cause = Result.DeathCause();
        text += fmt::format("  outcome: {}{} at {:.2f} s after the load\n", RunEndName(end),
                            cause.empty() ? "" : " (" + cause + ")", Result.OutcomeTime() - start);
    } else if (end == RunEnd::ScriptError)
        text += "  outcome: the script stopped: " + Result.Report.Error + "\n";
    else
        text += fmt::format("  outcome: timeout, no goal, death or fall by {:.2f} s after the load\n",
                            Result.Report.Time - start);
    return text;
}

std::optional<JitterReplay> ReplayJitterRun(const StageSolution& solution, const VerifyDef& def, int number,
                                            std::string& error) {
    // Runs are numbered from 1, and the upper limit follows the replay count in the settings, not
    // a fixed number.
    if (number < 1 || number > def.Replays) {
        error =
            fmt::format("jitter run {} does not exist: the check plays runs 1 to {}", number, def.Replays);
        return std::nullopt;
    }
    JitterReplay replay;
    replay.StageName = solution.Stage.Name();
    replay.Number = number;
    replay.Replays = def.Replays;
    replay.Seed = StageReplays::JitterSeed(def.Seed, solution.Stage.Id, number);
    // The jitter check is a part of its own, so replay `number` is the part's run number - 1.
    replay.ResetFrame = StageReplays::ResetFrameOfRun(number - 1);
    replay.Solution = solution.Plan;
    const SwipeJitter jitter;
    // Draw and Apply each work from the seed, so both must get the same one; otherwise the shakes
    // in the report would not be those in the played plan.
    replay.Shakes = jitter.Draw(solution.Plan, replay.Seed);
    replay.Jittered = jitter.Apply(solution.Plan, solution.ReferencePixelsPerWorldUnit, replay.Seed);
    const StageReplays replays(def, solution.Stage.Id, solution.Plan, solution.ReferencePixelsPerWorldUnit);
    // Uses the same zero-based run number as the reset frame above, so the frame reported is that
    // of the run played.
    replay.Result = replays.PlayAsRun(replay.Jittered, number - 1);
    // Only a run that never started is an error. One that ends in a death or a timeout is still a
    // valid replay, with that as its result.
    if (!replay.Result.Started) {
        error = replay.StageName + ": the game did not start: " + replay.Result.Error;
        return std::nullopt;
    }
    return replay;
}

}  // namespace tools
