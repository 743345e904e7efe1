#include "tools/stages/VerifyStagesCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/log/Log.h"
#include "tools/stages/StageVerifier.h"

namespace tools {

namespace {

constexpr int EXIT_PASSED = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
/// Share of the jittered replays that must clear (8 of 10).
constexpr int CLEAR_SHARE_PERCENT = 80;

std::filesystem::path AssetsDirectory(const std::filesystem::path& fallback) {
    if (const char* env = std::getenv("ZORVELL_ASSETS"); env && *env) return env;
    return fallback;
}

}  // namespace

int VerifyStagesMain(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets,
                     std::ostream& out, std::ostream& err) {
    CLI::App cli{
        "Replays every stage's solution headless: it must clear, the stage must not clear without "
        "input, and jittered swipes must still clear.",
        std::string("zorvell ") + VERIFY_STAGES_COMMAND};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    std::vector<int> only;
    VerifyDef def;
    bool verbose = false;
    cli.add_option("--stage", only, "Check only stage ID (repeatable)")
        ->type_name("ID")
        ->check(CLI::PositiveNumber);
    cli.add_option("--replays", def.JitterReplays, "Jittered replays per stage (default 10; 0: none)")
        ->type_name("N")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--seed", def.Seed, "Seed of the jitter (default 1)")->type_name("N");
    cli.add_option("--settings", def.SettingsFile, "JSON settings laid over the shipped ones in every run")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    cli.add_flag("--verbose", verbose, "Show the game's whole log on the console");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return EXIT_PASSED;
    } catch (const CLI::ParseError& e) {
        err << "zorvell " << VERIFY_STAGES_COMMAND << ": " << e.what()
            << "\nRun with --help for the options.\n";
        return EXIT_USAGE;
    }
    def.AssetsDir = AssetsDirectory(fallbackAssets);
    def.JitterClearsNeeded = (def.JitterReplays * CLEAR_SHARE_PERCENT + 99) / 100;

    std::vector<ShippedStage> stages = FindShippedStages(def.AssetsDir);
    if (!only.empty()) {
        const std::set<int> wanted(only.begin(), only.end());
        for (int id : wanted)
            if (std::none_of(stages.begin(), stages.end(),
                             [id](const ShippedStage& s) { return s.Id == id; }))
                stages.push_back(ShippedStage{id, {}, {}});
        std::erase_if(stages, [&](const ShippedStage& s) { return !wanted.contains(s.Id); });
        std::sort(stages.begin(), stages.end(),
                  [](const ShippedStage& a, const ShippedStage& b) { return a.Id < b.Id; });
    }
    if (stages.empty()) {
        err << "zorvell " << VERIFY_STAGES_COMMAND << ": no stages under "
            << (def.AssetsDir / "templates" / "Stages").string() << "\n";
        out << "0 passed, 0 failed\n";
        return EXIT_FAILED;
    }

    if (!verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    int passed = 0, failed = 0;
    for (const ShippedStage& stage : stages) {
        const StageVerdict verdict = VerifyStage(stage, def);
        (verdict.Passed ? passed : failed) += 1;
        out << verdict.Line() << std::endl;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    out << passed << " passed, " << failed << " failed" << std::endl;
    return failed == 0 ? EXIT_PASSED : EXIT_FAILED;
}

}  // namespace tools
