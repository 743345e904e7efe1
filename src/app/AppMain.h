#pragma once
// The whole `zorvell` program behind main(): command line, checks of the
// files it names, the game host, the window or headless loop, the report.
// Tests call it in-process with their own arguments.
//
//   int code = app::AppMain(argc, argv, ZORVELL_SOURCE_DIR "/assets", std::cout, std::cerr);
//
// `--demo` without `--data-dir` plays in a fresh temporary data directory,
// removed afterwards, so the demo never touches the player's save.
//
// Exit codes: 0 a run that played to its end (whatever its outcome), 1 a
// failure while running (no display, a scene that does not load, an output
// file that cannot be written), 2 a usage error (unknown option, unreadable
// file, malformed script, unknown scene).

#include <filesystem>
#include <ostream>
#include <string>

namespace app {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILURE_RUN = 1;

/// `fallbackAssets` is used when $ZORVELL_ASSETS is not set; `subcommandsHelp`
/// (host::Subcommands::Help) ends the text of --help.
int AppMain(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets, std::ostream& out,
            std::ostream& err, const std::string& subcommandsHelp = {});

}  // namespace app
