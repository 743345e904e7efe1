#pragma once
// `zorvell verify-stages`: judges every shipped stage headless as
// StageVerifier.h says; one line per stage as each finishes (with its
// figures and what failed), then "N passed, N failed". Exit code 0 when every
// stage passed, 1 when any failed (or none was found), 2 for a usage error.
//
//   zorvell verify-stages                     every stage, every rule, on all cores
//   zorvell verify-stages --stage 7           only Stage_007 (repeatable)
//   zorvell verify-stages --baseline          only: the solution clears, no goal without input
//   zorvell verify-stages --csv figures.csv   also writes the figures, one row per stage
//   zorvell verify-stages --jobs 1            one stage at a time, in this process
//
// The game's own log lines go to each run's data directory only; the console
// shows errors and the verdicts (`--verbose` shows the whole log).

#include <filesystem>
#include <ostream>

namespace host {
class Subcommands;
}

namespace tools {

/// Name of the subcommand, the first argument of `zorvell`.
inline constexpr const char* VERIFY_STAGES_COMMAND = "verify-stages";

/// `argv[0]` is the subcommand's name; `fallbackAssets` is used when $ZORVELL_ASSETS is not set.
int VerifyStagesMain(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets,
                     std::ostream& out, std::ostream& err);

/// Adds `verify-stages` to the program's subcommands.
void AddStageCommands(host::Subcommands& commands);

}  // namespace tools
