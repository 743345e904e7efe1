#include "tools/stages/VerifyStagesCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "host/AssetsDirectory.h"
#include "host/ParseCommand.h"
#include "host/StageOverrides.h"
#include "host/Subcommands.h"
#include "tools/stages/StageCsv.h"
#include "tools/stages/StageVerifier.h"
#include "tools/stages/StageWorkers.h"

namespace tools {

namespace {

constexpr int EXIT_PASSED = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

int DefaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace

void AddStageCommands(host::Subcommands& commands) {
    [[maybe_unused]] const bool added =
        commands.Add({VERIFY_STAGES_COMMAND, "Replay every shipped stage's solution headless and judge it",
                      VerifyStagesMain});
    assert(added);
}

int VerifyStagesMain(int argc, const char* const* argv, const std::filesystem::path& fallbackAssets,
                     std::ostream& out, std::ostream& err) {
    CLI::App cli{
        "Judges every stage headless at the scale of a finger: its solution clears, it needs input, it "
        "gives time to read it, it survives finger jitter, its swipes have timing and position margins, "
        "and random swipes rarely clear it.",
        std::string("zorvell ") + VERIFY_STAGES_COMMAND};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    std::vector<int> only;
    VerifyDef def;
    bool verbose = false;
    bool noMargins = false;
    bool swipeSpans = false;
    int jobs = DefaultJobs();
    std::filesystem::path csv;
    // Ids are written as in the file names (056 is stage 56): read them in decimal, not as octal.
    const auto decimal = [](std::string text) {
        const std::size_t digits = text.find_first_not_of('0');
        if (digits != std::string::npos && digits > 0 &&
            text.find_first_not_of("0123456789") == std::string::npos)
            text.erase(0, digits);
        return text;
    };
    cli.add_option("--stage", only, "Judge only stage ID (repeatable)")
        ->type_name("ID")
        ->transform(decimal)
        ->check(CLI::PositiveNumber);
    cli.add_flag("--baseline", def.Baseline,
                 "Only check that each solution clears and that no stage clears without input");
    cli.add_option("--replays", def.Replays,
                   "Jittered and random-play replays per stage (default 20; 0: none)")
        ->type_name("N")
        ->check(CLI::Range(0, 1000));
    cli.add_flag("--no-margins", noMargins, "Leave out the bisection of timing and position margins");
    cli.add_flag("--swipes", swipeSpans,
                 "After each stage, a line per swipe: how much earlier, later and across it still clears");
    cli.add_option("--csv", csv, "Write the figures to FILE, one row per stage")->type_name("FILE");
    cli.add_option("--jobs", jobs, "Stages judged at once, each in its own process (default: the cores)")
        ->type_name("N")
        ->check(CLI::Range(1, 1024));
    cli.add_option("--seed", def.Seed, "Seed of the jitter and the random play (default 1)")->type_name("N");
    cli.add_flag("--draw-list", def.BuildDrawList, "Build the draw list every frame, as a window does");
    cli.add_option("--skin", def.SkinId, "Play every stage in skin ID (default the first)")
        ->type_name("ID")
        ->transform(decimal);
    cli.add_option("--settings", def.SettingsFile, "JSON settings laid over the shipped ones in every run")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    std::vector<std::string> sets;
    cli.add_option("--set", sets,
                   "Lay a value over each judged stage's template in every run, such as "
                   "'Boar.Animal.speed=0.5' (repeatable; the files are not changed)")
        ->type_name("PATH.Component.field=JSON")
        ->allow_extra_args(false);
    cli.add_flag("--verbose", verbose, "Show the game's whole log on the console");
    if (auto exit =
            host::ParseCommand(cli, argc, argv, out, err, std::string("zorvell ") + VERIFY_STAGES_COMMAND))
        return *exit;
    for (const std::string& text : sets) {
        std::string error;
        auto change = engine::FieldOverride::Parse(text, error);
        if (!change) {
            err << "zorvell " << VERIFY_STAGES_COMMAND << ": --set: " << error << "\n";
            return EXIT_USAGE;
        }
        def.Overrides.push_back(std::move(*change));
    }
    def.Margins = !noMargins;
    def.AssetsDir = host::AssetsDirectory(fallbackAssets);
    if (!csv.empty()) {
        std::ofstream probe(csv, std::ios::app);
        if (!probe) {
            err << "zorvell " << VERIFY_STAGES_COMMAND << ": cannot write the CSV file " << csv.string()
                << "\n";
            return EXIT_USAGE;
        }
    }

    std::vector<ShippedStage> stages = FindShippedStages(def.AssetsDir);
    if (!only.empty()) {
        const std::set<int> wanted(only.begin(), only.end());
        for (int id : wanted)
            if (std::none_of(stages.begin(), stages.end(),
                             [id](const ShippedStage& s) { return s.Id == id; }))
                stages.push_back(ShippedStage{id, {}, {}});
        std::erase_if(stages, [&](const ShippedStage& s) { return !wanted.contains(s.Id); });
    }
    // The default order first (the order a player meets them), then ids outside it.
    auto rank = [](const ShippedStage& s) {
        const int position = DefaultOrderPosition(s.Id);
        return std::pair{position == 0 ? 1 : 0, position == 0 ? s.Id : position};
    };
    std::sort(stages.begin(), stages.end(),
              [&](const ShippedStage& a, const ShippedStage& b) { return rank(a) < rank(b); });
    if (stages.empty()) {
        err << "zorvell " << VERIFY_STAGES_COMMAND << ": no stages under "
            << (def.AssetsDir / "templates" / "Stages").string() << "\n";
        out << "0 passed, 0 failed\n";
        return EXIT_FAILED;
    }

    if (!verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    if (!def.Overrides.empty()) {
        // Every judged stage must have what --set names before any run starts.
        bool bad = false;
        for (const ShippedStage& stage : stages)
            for (const std::string& line :
                 host::CheckStageOverrides(def.AssetsDir, stage.Id, def.Overrides)) {
                err << "zorvell " << VERIFY_STAGES_COMMAND << ": --set: " << line << "\n";
                bad = true;
            }
        if (bad) return EXIT_USAGE;
    }
    // Cores left over when there are fewer stages than jobs share each stage's replays.
    const int stageJobs = std::min<int>(jobs, static_cast<int>(stages.size()));
    def.Jobs = std::max(1, jobs / stageJobs);
    int passed = 0, failed = 0;
    const std::vector<StageVerdict> verdicts =
        JudgeInWorkers(stages, def, stageJobs, [&](const StageVerdict& v) {
            (v.Passed ? passed : failed) += 1;
            out << v.Line(swipeSpans) << std::endl;
        });
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    if (!csv.empty()) {
        std::ofstream file(csv, std::ios::trunc);
        WriteStageCsv(file, verdicts);
        if (!file) {
            err << "zorvell " << VERIFY_STAGES_COMMAND << ": writing the CSV file " << csv.string()
                << " failed\n";
            failed += passed == 0 && failed == 0 ? 1 : 0;
        }
    }
    out << passed << " passed, " << failed << " failed" << std::endl;
    return failed == 0 ? EXIT_PASSED : EXIT_FAILED;
}

}  // namespace tools
