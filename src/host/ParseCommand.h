#pragma once
// The one way the program and its subcommands read their command line: CLI11
// parses; --help prints the help and ends with 0; a bad option ends with 2
// after "<prefix>: <what>" and a hint on `err`.
//
//   if (auto exit = host::ParseCommand(cli, argc, argv, out, err, "zorvell verify-stages")) return *exit;

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string_view>

namespace host {

/// Exit code of a run stopped by a bad command line.
inline constexpr int EXIT_BAD_COMMAND_LINE = 2;

/// Parses `argv` into `cli`; the exit code when the program should stop now, else nothing.
inline std::optional<int> ParseCommand(CLI::App& cli, int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& err, std::string_view prefix) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << prefix << ": " << e.what() << "\nRun with --help for the options.\n";
        return EXIT_BAD_COMMAND_LINE;
    }
    return std::nullopt;
}

}  // namespace host
