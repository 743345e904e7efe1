// The program's subcommand table: what may be added, what argv[1] selects,
// what a subcommand receives, and the help lines.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/Subcommands.h"

namespace host {
namespace {

// Records what it was called with; exit code 7.
std::vector<std::string> g_seen;
// The exit code and the text on out are distinctive, so a test can tell that both came through
// from here and not from a default.
int Record(int argc, const char* const* argv, const std::filesystem::path& assets, std::ostream& out,
           std::ostream&) {
    // assign discards what an earlier call left behind. The assets path goes last, after the
    // arguments.
    g_seen.assign(argv, argv + argc);
    g_seen.push_back(assets.string());
    out << "ran";
    return 7;
}
// Leaves g_seen alone. Its address differs from Record's, which lets a test tell which of two
// entries with one name was kept.
int Other(int, const char* const*, const std::filesystem::path&, std::ostream&, std::ostream&) {
    return 0;
}

TEST(Subcommands, AddRefusesNamesThatCannotBeSelectedOrAreTaken) {
    Subcommands commands;
    // Must succeed first, because the "name taken" case below relies on this entry.
    ASSERT_TRUE(commands.Add({"verify-stages", "Judge every stage", Record}));
    const struct {
        Subcommand command;
        const char* why;
    } refused[] = {
        {{"", "no name", Other}, "empty name"},
        {{"--headless", "an option", Other}, "looks like an option"},
        {{"render-icons", "no body", nullptr}, "nothing to run"},
        {{"verify-stages", "again", Other}, "name taken"},
    };
    // Each entry breaks just one rule and is otherwise acceptable, so a failure points at the rule
    // named in its message.
    for (const auto& [command, why] : refused) EXPECT_FALSE(commands.Add(command)) << why;
    ASSERT_EQ(commands.All().size(), 1u);
    EXPECT_EQ(commands.All()[0].Main, &Record) << "the first entry of a name stays";
}

TEST(Subcommands, TheFirstArgumentSelectsAndTheSubcommandSeesItsOwnArguments) {
    Subcommands commands;
    commands.Add({"verify-stages", "Judge every stage", Record});
    commands.Add({"serve-config", "Serve a configuration", Other});

    const char* game[] = {"zorvell", "--headless", "verify-stages"};
    EXPECT_EQ(commands.Find(3, game), nullptr) << "only the first argument names a subcommand";
    const char* bare[] = {"zorvell"};
    EXPECT_EQ(commands.Find(1, bare), nullptr);
    // One letter short of a registered name: a prefix is not enough to select it.
    const char* unknown[] = {"zorvell", "verify-stage"};
    EXPECT_EQ(commands.Find(2, unknown), nullptr);

    const char* verify[] = {"zorvell", "verify-stages", "--stage", "7"};
    const Subcommand* command = commands.Find(4, verify);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Name, "verify-stages");
    std::ostringstream out, err;
    // Run is given the whole command line but passes it on without the program name. Record sees
    // three arguments, with the subcommand's own name in argv[0], and adds the assets path as the
    // fourth entry.
    EXPECT_EQ(Subcommands::Run(*command, 4, verify, "/assets", out, err), 7);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"verify-stages", "--stage", "7", "/assets"}));
    EXPECT_EQ(out.str(), "ran");
}

// Summaries line up two spaces after the longest name: "verify-stages" has 13 letters and
// "serve-config" 12, so the latter gets three spaces.
TEST(Subcommands, HelpListsEachInTheOrderAddedWithAlignedSummaries) {
    Subcommands commands;
    EXPECT_EQ(commands.Help(), "") << "no subcommands, no section";
    commands.Add({"verify-stages", "Judge every stage", Other});
    commands.Add({"serve-config", "Serve a configuration", Other});
    EXPECT_EQ(commands.Help(),
              "Subcommands (each with --help for its own options):\n"
              "  zorvell verify-stages  Judge every stage\n"
              "  zorvell serve-config   Serve a configuration\n");
}

}  // namespace
}  // namespace host
