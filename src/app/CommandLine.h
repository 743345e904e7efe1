#pragma once
// The command line of `zorvell`, parsed with CLI11.
//
//   host::RunOptions options;
//   if (auto exit = app::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *exit;
//
// `--help` prints the usage and asks for exit code 0; an unknown option, a
// missing or malformed value or a positional argument prints one clear line
// (and a pointer to --help) and asks for exit code 2.

#include <optional>
#include <ostream>
#include <string>

#include "host/RunOptions.h"

namespace app {

/// Exit code of a usage error (bad option, unreadable file, malformed script).
constexpr int EXIT_USAGE = 2;

/// Fills `options`; returns an exit code when the program should stop now.
/// `subcommandsHelp` ends the text of --help.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, host::RunOptions& options,
                                    std::ostream& out, std::ostream& err,
                                    const std::string& subcommandsHelp = {});

}  // namespace app
