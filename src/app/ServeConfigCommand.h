#pragma once
// `zorvell serve-config FILE [--port N]`: serves a JSON file as the remote
// configuration on 127.0.0.1 until Ctrl+C or SIGTERM.
//
//   zorvell serve-config config.json --port 8080
//   # settings: {"remoteConfig": {"url": "http://127.0.0.1:8080/"}}

#include <ostream>

namespace host {
class Subcommands;
}

namespace app {

/// Name of the subcommand (argv[1]).
inline constexpr const char* SERVE_CONFIG_COMMAND = "serve-config";

/// Runs the subcommand; argv[0] is "serve-config". Returns the exit code
/// (0 after a stop signal, 2 for a usage error, 1 when it cannot serve).
int ServeConfigMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

/// Adds `serve-config` to the program's subcommands.
void AddServeConfigCommand(host::Subcommands& commands);

}  // namespace app
