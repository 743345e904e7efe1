/*
 * Holds the named subcommands, picks one by the first argument and passes control to its entry
 * function.
 */
#include "host/Subcommands.h"

#include <algorithm>

namespace host {

bool Subcommands::Add(Subcommand command) {
    // A leading dash would make the name look like an option. Refused entries, duplicates
    // included, leave the table unchanged.
    if (command.Name.empty() || command.Name.front() == '-' || !command.Main) return false;
    const auto same = [&](const Subcommand& other) { return other.Name == command.Name; };
    if (std::any_of(_commands.begin(), _commands.end(), same)) return false;
    _commands.push_back(std::move(command));
    return true;
}

const Subcommand* Subcommands::Find(int argc, const char* const* argv) const {
    if (argc < 2 || !argv[1]) return nullptr;
    for (const Subcommand& command : _commands)
        if (command.Name == argv[1]) return &command;
    return nullptr;
}

int Subcommands::Run(const Subcommand& command, int argc, const char* const* argv,
                     const std::filesystem::path& fallbackAssets, std::ostream& out, std::ostream& err) {
    // Drops the program name, so the subcommand's own name becomes its argv[0] and its options
    // start at index 1.
    return command.Main(argc - 1, argv + 1, fallbackAssets, out, err);
}

std::string Subcommands::Help() const {
    if (_commands.empty()) return {};
    std::size_t width = 0;
    // The longest name sets the column: at width 13, a 5-letter name gets 10 spaces before its
    // summary.
    for (const Subcommand& command : _commands) width = std::max(width, command.Name.size());
    std::string text = "Subcommands (each with --help for its own options):\n";
    for (const Subcommand& command : _commands)
        text += "  zorvell " + command.Name + std::string(width - command.Name.size() + 2, ' ') +
                command.Summary + "\n";
    return text;
}

}  // namespace host
