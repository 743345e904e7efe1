#pragma once
// The subcommands of `zorvell` (`zorvell verify-stages …`, `zorvell
// render-icons …`, `zorvell serve-config …`): a table that each tool fills
// with its own entry and the program's main() dispatches through, so the
// program knows the tools and no tool knows the program.
//
//   host::Subcommands commands;
//   tools::AddStageCommands(commands);        // each tool adds what it offers
//   if (const host::Subcommand* command = commands.Find(argc, argv))
//       return commands.Run(*command, argc, argv, assets, std::cout, std::cerr);

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace host {

struct Subcommand {
    /// The program's first argument that selects it ("verify-stages").
    std::string Name;
    /// One line for the program's help.
    std::string Summary;
    /// Runs it; `argv[0]` is `Name`. `fallbackAssets` is the asset folder to
    /// use when $ZORVELL_ASSETS is not set. Returns the process's exit code.
    int (*Main)(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets,
                std::ostream& out, std::ostream& err) = nullptr;
};

class Subcommands {
public:
    /// Adds `command`; false (and nothing added) when its name is empty,
    /// starts with '-' (it would hide an option), has no Main or is taken.
    bool Add(Subcommand command);
    /// The subcommand named by `argv[1]`, or null when there is none (the
    /// program then runs the game with its options).
    const Subcommand* Find(int argc, const char* const* argv) const;
    /// Runs `command` on the arguments after the program's name.
    static int Run(const Subcommand& command, int argc, const char* const* argv,
                   const std::filesystem::path& fallbackAssets, std::ostream& out, std::ostream& err);
    /// Every subcommand, in the order added.
    const std::vector<Subcommand>& All() const { return _commands; }
    /// "Subcommands:" and one line per subcommand, for the program's help; empty without any.
    std::string Help() const;

private:
    std::vector<Subcommand> _commands;
};

}  // namespace host
