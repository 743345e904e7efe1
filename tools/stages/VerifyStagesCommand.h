#pragma once
// `zorvell verify-stages`: replays every shipped stage's solution headless and
// checks it as StageVerifier.h says; one line per stage, then
// "N passed, N failed". Exit code 0 when every stage passed, 1 when any
// failed (or none was found), 2 for a usage error.
//
//   zorvell verify-stages                 every stage, ten jittered replays each
//   zorvell verify-stages --stage 7       only Stage_007 (repeatable)
//   zorvell verify-stages --replays 0     no jittered replays (a quick check)
//
// The game's own log lines go to each run's data directory only; the console
// shows errors and the verdicts (`--verbose` shows the whole log).

#include <filesystem>
#include <ostream>

namespace tools {

/// Name of the subcommand, the first argument of `zorvell`.
inline constexpr const char* VERIFY_STAGES_COMMAND = "verify-stages";

/// `argv[0]` is the subcommand's name; `fallbackAssets` is used when $ZORVELL_ASSETS is not set.
int VerifyStagesMain(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets,
                     std::ostream& out, std::ostream& err);

}  // namespace tools
