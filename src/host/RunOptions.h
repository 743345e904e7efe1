#pragma once
// What a run of the game is asked to do, before any file is read: the
// program's command line fills it (app/CommandLine.h), the stage tools set
// it in code; PrepareRun (RunInputs.h) and GameHost act on it.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldOverride.h"

namespace host {

struct RunOptions {
    /// No window: a fixed frame rate, nothing drawn unless a screenshot is due.
    bool Headless = false;
    /// Plays the built-in demo script and prints the report.
    bool Demo = false;
    /// Where the save and the log live; empty: $XDG_DATA_HOME/zorvell or ~/.local/share/zorvell.
    std::filesystem::path DataDir;
    /// JSON settings of the service stand-ins (and the seed); empty: the shipped defaults, if any.
    std::filesystem::path SettingsFile;
    /// First scene; empty: the loading scene.
    std::string Scene;
    /// Stage id to play on every level.
    std::optional<int> Stage;
    /// Input script to play.
    std::filesystem::path InputFile;
    /// Ends the run after this many game seconds (more than 0, at most a day).
    std::optional<float> Seconds;
    /// Frames per second of a headless run.
    int Fps = 60;
    /// Seed of the random generator; empty: the settings' "seed", else 1.
    std::optional<std::uint64_t> Seed;
    /// PNG written at each game time of `ScreenshotTimes`, seconds (none: at the end of the run);
    /// with several times, one numbered file per time (see ScreenshotPlan.h).
    std::filesystem::path ScreenshotFile;
    std::vector<float> ScreenshotTimes;
    /// JSON run report written at the end.
    std::filesystem::path ReportFile;
    /// CSV trace of the characters (CharacterTrace.h), one row every `TraceEvery` frames; headless only.
    std::filesystem::path TraceFile;
    int TraceEvery = 1;
    /// Changes laid over the template of `Stage` as it loads (`--set`; needs a stage).
    std::vector<engine::FieldOverride> Overrides;
    /// Window (or headless frame) size, pixels.
    glm::ivec2 Size{540, 960};
};

}  // namespace host
