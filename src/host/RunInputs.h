#pragma once
// What a run reads before the engine starts: the data directory, the
// settings, the input script, and checks of the output paths. Every problem
// with a file the user named is found here, before the first frame, and
// reported as one line with exit code 2.
//
//   auto inputs = host::PrepareRun(options, assetsDir, std::cerr);
//   if (!inputs) return host::EXIT_USAGE;

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/run/InputScript.h"
#include "engine/run/Settings.h"
#include "host/RunOptions.h"

namespace host {

struct RunInputs {
    std::filesystem::path DataDir;
    /// The data directory is a fresh one made for this run (a demo without
    /// --data-dir, which must not touch the player's save); removed afterwards.
    bool TemporaryDataDir = false;
    std::filesystem::path AssetsDir;
    engine::Settings Settings;
    /// The `--input` script, if any (the demo's is chosen once the scenes are known).
    std::optional<engine::InputScript> Script;
    /// Seed of the random generator: --seed, else the settings' "seed", else 1.
    std::uint64_t Seed = 1;
};

/// Name of the shipped settings file under the assets' settings/ folder;
/// a --settings file is laid over it key by key.
constexpr const char* DEFAULT_SETTINGS_FILE = "services.json";

/// Reads and checks what `options` names; on a problem prints one line to `err` and returns nothing.
std::optional<RunInputs> PrepareRun(const RunOptions& options, const std::filesystem::path& assetsDir,
                                    std::ostream& err);

}  // namespace host
