/*
 * Turns the parsed options into checked inputs, stopping at the first problem with one line on the
 * error stream and an empty result. Settings are layered first, then the stage, the input script,
 * the stop condition and the output folders are checked, and the seed is settled. A demo's
 * temporary directory comes last, so a rejected run leaves none behind. The helpers only look at
 * the file system; they create nothing.
 */
#include "host/RunInputs.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/log/Log.h"
#include "game/core/StageManager.h"
#include "host/DataDirectory.h"

namespace host {

namespace {

// The folder an output file will be written to must exist already.
bool OutputFolderExists(const std::filesystem::path& file, const char* option, std::ostream& err) {
    // An empty path means the option was not given, so there is nothing to check.
    if (file.empty()) return true;
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "report.json" has an empty parent path, which stands for the current
    // folder.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    err << "zorvell: " << option << ": no folder '" << folder.string() << "' to write '" << file.string()
        << "' into\n";
    return false;
}

// The stage ids shipped under `assetsDir`, as "1 to 20" (or "none").
std::string ShippedStages(const std::filesystem::path& assetsDir) {
    // Stage 1's path serves as the sample from which both the folder and the name prefix are
    // taken, so the naming scheme stays in StageManager alone.
    const std::filesystem::path first =
        assetsDir / "templates" / (zorvell::StageManager::StagePath(1) + ".json");
    const std::string firstStem = first.stem().string();                   // "Stage_001"
    const std::string prefix = firstStem.substr(0, firstStem.size() - 3);  // "Stage_"
    int low = 0, high = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(first.parent_path(), ec)) {
        const std::string stem = entry.path().stem().string();
        // rfind from position 0 matches only at the start, so this keeps JSON files whose names
        // begin with the prefix.
        if (entry.path().extension() != ".json" || stem.rfind(prefix, 0) != 0) continue;
        const std::string digits = stem.substr(prefix.size());
        // At most five digits keeps the value within 99999, so stoi cannot overflow and throw.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int id = std::stoi(digits);
        if (id < 1) continue;
        // Zero marks "none found yet", which works because ids below 1 were skipped. Ids read as
        // 3, 1, 20 end with low 1 and high 20, giving "1 to 20"; gaps in between are not shown.
        low = low == 0 ? id : std::min(low, id);
        high = std::max(high, id);
    }
    if (low == 0) return "none";
    return low == high ? std::to_string(low) : std::to_string(low) + " to " + std::to_string(high);
}

// A debug stage must be a shipped one: the stage manager would quietly fall back to another.
bool StageExists(int id, const std::filesystem::path& assetsDir, std::ostream& err) {
    const std::filesystem::path file =
        assetsDir / "templates" / (zorvell::StageManager::StagePath(id) + ".json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return true;
    err << "zorvell: --stage: there is no stage " << id << " (no file '" << file.string()
        << "'; shipped stages: " << ShippedStages(assetsDir) << ")\n";
    return false;
}

}  // namespace

std::optional<RunInputs> PrepareRun(const RunOptions& options, const std::filesystem::path& assetsDir,
                                    std::ostream& err) {
    RunInputs inputs;
    inputs.DataDir = ResolveDataDirectory(options.DataDir);
    inputs.AssetsDir = assetsDir;

    std::string error;
    const std::filesystem::path shipped = assetsDir / "settings" / DEFAULT_SETTINGS_FILE;
    std::error_code ec;
    // A missing shipped file is no error; the settings then stay at their defaults.
    if (std::filesystem::exists(shipped, ec)) {
        // A broken shipped file is our fault, not the user's: log it and run on defaults.
        if (auto settings = engine::Settings::Load(shipped, error))
            inputs.Settings = std::move(*settings);
        else
            engine::Log::Error("{}; running on default settings", error);
    }
    // Unlike the shipped file, one the user named must load, or the run stops.
    if (!options.SettingsFile.empty()) {
        auto settings = engine::Settings::Load(options.SettingsFile, error);
        if (!settings) {
            err << "zorvell: --settings: " << error << "\n";
            return std::nullopt;
        }
        inputs.Settings.Overlay(*settings);
    }

    if (options.Stage && !StageExists(*options.Stage, assetsDir, err)) return std::nullopt;

    if (!options.InputFile.empty()) {
        std::error_code inputError;
        // Opening a directory for reading can succeed on Linux, so directories are ruled out
        // separately.
        if (!std::ifstream(options.InputFile) ||
            std::filesystem::is_directory(options.InputFile, inputError)) {
            err << "zorvell: --input: cannot read '" << options.InputFile.string() << "'\n";
            return std::nullopt;
        }
        engine::ScriptError scriptError;
        inputs.Script = engine::InputScript::Load(options.InputFile, scriptError);
        if (!inputs.Script) {
            err << "zorvell: input script '" << options.InputFile.string() << "': " << scriptError.ToString()
                << "\n";
            return std::nullopt;
        }
    }

    // Without a window to close, a headless run needs an end of its own: a demo, a script or a
    // time limit.
    if (options.Headless && !options.Demo && !inputs.Script && !options.Seconds) {
        err << "zorvell: --headless needs --input FILE or --seconds S (or --demo) to know when to stop\n";
        return std::nullopt;
    }
    if (!OutputFolderExists(options.ReportFile, "--report", err)) return std::nullopt;
    if (!OutputFolderExists(options.ScreenshotFile, "--screenshot", err)) return std::nullopt;
    if (!OutputFolderExists(options.TraceFile, "--trace", err)) return std::nullopt;

    // The option wins over the settings: --seed 7 with a settings seed of 5 gives 7, without the
    // option 5, and with neither 1. A given seed of 0 counts as given.
    inputs.Seed = options.Seed ? *options.Seed : inputs.Settings.Seed().value_or(1);
    // A demo with its own --data-dir keeps the directory resolved above.
    if (options.Demo && options.DataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvell-demo-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so afterwards the string holds the real
        // directory name.
        if (::mkdtemp(pattern.data()) == nullptr) {
            err << "zorvell: --demo: cannot make a temporary data directory in "
                << std::filesystem::temp_directory_path().string() << "\n";
            return std::nullopt;
        }
        inputs.DataDir = pattern;
        inputs.TemporaryDataDir = true;
    }
    return inputs;
}

}  // namespace host
