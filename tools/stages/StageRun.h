#pragma once
// One headless run of the game scene with a stage forced on every level
// (what `zorvell --headless --scene GameScene --stage ID --input …` does),
// in-process and in a fresh temporary data directory that is removed
// afterwards, so no run sees another's save. Without a stage the stage order
// decides, and a given data directory is used and kept (a save that carries
// over to the next run).
//
//   tools::StageRunDef def{assetsDir, 7, script};
//   def.Seconds = 60.0f;
//   tools::StageRunResult result = tools::PlayStage(def);
//   if (result.Reached(engine::RunEvents::GOAL)) { ... }
//
// The run ends at the end of its script, when a waitFor gives up, after
// `Seconds` game seconds, or (with `StopAtOutcome`) in the frame in which
// the level's outcome is posted: "goal", "dead" or "fell" (the stage manager
// takes only the first, so nothing can change after it). Frames are fixed
// at 1/Fps seconds and run as fast as the machine goes; the stats time the
// engine's frames only. Nothing is drawn, and the draw list is not even built
// unless `BuildDrawList` asks for it (a run plays the same either way).
//
// With `ResetAfterFrames` the run first plays the level that the stage loads
// into, taps the reset button that many frames after its "level-loaded", and
// only then plays `Script`: the level then starts at another frame, as when
// a player arrives through Next or a replay. `Script`'s own waitFor
// "level-loaded" sees the reloaded level.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldOverride.h"
#include "engine/run/InputScript.h"
#include "engine/run/RunReport.h"
#include "game/core/PlayArea.h"
#include "host/FrameStats.h"

namespace tools {

/// Name of the scene every stage run plays.
inline constexpr const char* STAGE_RUN_SCENE = "GameScene";

struct StageRunDef {
    /// The assets folder (scenes, templates, settings).
    std::filesystem::path AssetsDir;
    /// Stage id played on every level; empty: the stage order decides.
    std::optional<int> StageId = 1;
    /// Skin the player plays in (an id of the scene's skin collection), selected
    /// in the run's save before the first frame; empty: the save's own selection.
    std::optional<int> SkinId;
    /// Settings laid over the shipped ones (--settings); empty: the shipped ones.
    std::filesystem::path SettingsFile;
    /// Changes laid over the template of `StageId` as it loads (FieldOverride.h); a run that names
    /// nothing with them does not start.
    std::vector<engine::FieldOverride> Overrides;
    /// Data directory to play in and keep; empty: a fresh temporary one, removed afterwards.
    std::filesystem::path DataDir;
    engine::InputScript Script;
    /// Game seconds after which the run ends at the latest.
    float Seconds = 120.0f;
    /// Frames per second (fixed frame length 1/Fps).
    int Fps = 60;
    /// Seed of the engine's random generator.
    std::uint64_t Seed = 1;
    /// End the run in the frame in which "goal", "dead" or "fell" is posted.
    bool StopAtOutcome = false;
    /// Applied to the script once the scene is loaded, with the number of
    /// reference-screen pixels per world unit on the z = 0 plane (0 when no
    /// main camera sees it); used to jitter swipes. Empty: the script as given.
    std::function<engine::InputScript(const engine::InputScript&, float referencePixelsPerWorldUnit)> Rewrite;
    /// Frames between the first "level-loaded" and the tap on the reset button; empty: no reset.
    std::optional<int> ResetAfterFrames;
    /// Build the draw list every frame, as a window would (only to compare runs with it).
    bool BuildDrawList = false;
};

/// How a run ended: the first of "goal", "dead" and "fell" it posted, else a
/// waitFor that gave up or the run's time running out, else a script step
/// that could not be played.
enum class RunEnd { Goal, Dead, Fell, Timeout, ScriptError };

/// "goal", "dead", "fell", "timeout" or "script error".
const char* RunEndName(RunEnd end);

struct StageRunResult {
    /// False when the run could not start (no temporary directory, the scene did not load, no such skin).
    bool Started = false;
    /// Why the run did not start.
    std::string Error;
    engine::RunReport Report;
    host::FrameStats Stats;

    /// True when an event named `name` was posted during the run.
    bool Reached(std::string_view name) const;
    /// Game time of the first event named `name`, seconds; negative when none.
    float TimeOf(std::string_view name) const;
    /// Game time of the first "goal", "dead" or "fell", seconds; negative when none.
    float OutcomeTime() const;
    /// Game time of the last "level-loaded" before the outcome (or the run's end); negative when none.
    float LevelStart() const;
    /// How the run ended.
    RunEnd End() const;
    /// What killed him when the run ended in death: the "dead" event's kind ("Saw", "Needle", "Fire",
    /// "Bomb", "Bullet", "Animal"); empty otherwise.
    std::string DeathCause() const;

    /// The play area of the first stage loaded (empty when none loaded or it has no colliders).
    std::optional<zorvell::PlayArea> Area;
    /// Reference-screen pixels per world unit on the z = 0 plane (0 when no camera sees it), as the
    /// camera frames the first level loaded (before that level: as the scene's camera starts).
    float ReferencePixelsPerWorldUnit = 0.0f;
};

/// The steps a run with `ResetAfterFrames` plays before its script: waitFor
/// "level-loaded", a wait of `frames` frames at `fps`, a tap on the reset button.
std::vector<engine::InputStep> ResetSteps(int frames, int fps);

/// Plays one run; see the header comment.
StageRunResult PlayStage(const StageRunDef& def);

}  // namespace tools
