#pragma once
// What a run did, as the JSON report `--report` writes (and `--demo` prints):
//
//   {"outcome": "goal", "level": 3, "stage": "Stage_003", "frames": 412,
//    "time": 6.866667, "cuts": 2, "step": 5,
//    "events": [{"name": "level-loaded", "time": 0.016667, "level": 3, "stage": "Stage_003"}, ...]}
//
// `outcome` is "timeout" when a waitFor step gave up, else the last of
// "goal", "dead" and "fell" among the events, else "none". `level` and
// `stage` are those of the latest event (the level in play at the end).
// `step` is the last script step reached, from 1 (0: no script or no step).
// `error` appears only when a step could not be played (a tap on a missing
// element); the run ended there. Every value is game time or a count, so two
// headless runs of the same script write identical reports.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/run/RunEvents.h"

namespace engine {

struct RunReport {
    static constexpr const char* OUTCOME_TIMEOUT = "timeout";
    static constexpr const char* OUTCOME_NONE = "none";

    std::string Outcome = OUTCOME_NONE;
    int Level = 0;
    std::string Stage;
    /// Frames run.
    std::uint64_t Frames = 0;
    /// Game time at the end, seconds.
    float Time = 0.0f;
    /// Number of "cut" events.
    int Cuts = 0;
    std::vector<RunEvent> Events;
    /// Last step reached, from 1.
    int Step = 0;
    /// Why the script stopped early; empty when it did not.
    std::string Error;

    /// The report of a run that posted `events` and ended after `frames`
    /// frames at game time `time`, at script step `step`.
    static RunReport Make(const RunEvents& events, std::uint64_t frames, float time, int step, bool timedOut,
                          std::string error = {});
    /// The outcome of a run with these events ("goal", "dead", "fell", "timeout" or "none").
    static std::string OutcomeOf(const std::vector<RunEvent>& events, bool timedOut);

    /// The JSON text, keys in the order above, indented by two spaces.
    std::string ToJsonText() const;
    /// Writes the JSON text to `file` (replacing it); on failure returns false and fills `error`.
    bool Write(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace engine
