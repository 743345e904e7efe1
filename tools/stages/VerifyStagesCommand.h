#pragma once
// `zorvell verify-stages`: judges every shipped stage headless as
// StageVerifier.h says; one line per stage as each finishes (with its
// figures and what failed), then "N passed, N failed". Exit code 0 when every
// stage passed, 1 when any failed (or none was found), 2 for a usage error.
// A sweep exits 0 once its grid is printed; a jitter run 0 when it clears,
// 1 when not; either 1 when the stage cannot be played, 2 for a usage error.
//
//   zorvell verify-stages                     every stage, every rule, on all cores
//   zorvell verify-stages --stage 7           only Stage_007 (repeatable)
//   zorvell verify-stages --baseline          only: the solution clears, no goal without input
//   zorvell verify-stages --csv figures.csv   also writes the figures, one row per stage
//   zorvell verify-stages --jobs 1            one stage at a time, in this process
//   zorvell verify-stages --stage 22 --sweep 1
//                                             swipe 1 over start times × offsets: a grid of outcomes
//   zorvell verify-stages --stage 36 --jitter-run 4 --write-script run4.json
//                                             only jitter run 4, and that run as an input script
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
