/*
 * Runs the stage judging command and its two single-stage modes. Options are parsed into a
 * VerifyDef, then checked for combinations that do not fit. From there control goes to a sweep of
 * one swipe, to one jittered replay, or to the judging of the selected stages. All three paths
 * share that VerifyDef, write results to `out` and complaints to `err`, and lower the console log
 * level before replays unless --verbose is given. Output files are opened once before the replays,
 * so a bad path ends the run early.
 */
#include "tools/stages/VerifyStagesCommand.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/log/Log.h"
#include "host/AssetsDirectory.h"
#include "host/ParseCommand.h"
#include "host/StageOverrides.h"
#include "host/Subcommands.h"
#include "tools/stages/JitterReplay.h"
#include "tools/stages/ScriptJson.h"
#include "tools/stages/StageCsv.h"
#include "tools/stages/StageSolution.h"
#include "tools/stages/StageVerifier.h"
#include "tools/stages/StageWorkers.h"
#include "tools/stages/SwipeSweep.h"

namespace tools {

namespace {

// These values are the command's contract with scripts that call it: 1 means a stage or replay did
// not succeed, 2 means the request itself could not be carried out. Keep them distinct when adding
// a new return.
constexpr int EXIT_PASSED = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// hardware_concurrency() may return 0 when the count is unknown. Falling back to 1 matters because
// the job count is later used as a divisor.
int DefaultJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// Writes the message prefix and hands the stream back, so a caller can go on with << and end the
// line itself.
std::ostream& Complain(std::ostream& err) {
    return err << "zorvell " << VERIFY_STAGES_COMMAND << ": ";
}

// The shipped stage `id` (its files may be missing).
ShippedStage FindStage(const std::filesystem::path& assetsDir, int id) {
    // Looks the id up by a linear scan over the stages found under `assetsDir`.
    for (const ShippedStage& stage : FindShippedStages(assetsDir))
        if (stage.Id == id) return stage;
    // An unknown id still yields a stage, with only its id filled in. The callers do not test for
    // this; they pass it on to LoadStageSolution, whose error text they print.
    return ShippedStage{id, {}, {}};
}

// --sweep: the grid of one swipe; 2 for a swipe the solution does not have.
int SweepMain(const ShippedStage& stage, const VerifyDef& def, const SweepDef& sweep, std::ostream& out,
              std::ostream& err) {
    std::string error;
    const std::optional<StageSolution> solution = LoadStageSolution(stage, def, error);
    if (!solution) {
        Complain(err) << error << "\n";
        return EXIT_FAILED;
    }
    // Only the upper bound is checked here, because it depends on the loaded solution; the
    // option's PositiveNumber check has already refused 0 and below. Swipes count from 1, so with
    // 3 swipes 3 is accepted and 4 is a usage error.
    if (sweep.Swipe > static_cast<int>(solution->Plan.Swipes.size())) {
        Complain(err) << "--sweep " << sweep.Swipe << ": " << stage.Name() << "'s solution has "
                      << solution->Plan.Swipes.size() << " swipe"
                      << (solution->Plan.Swipes.size() == 1 ? "" : "s") << "\n";
        return EXIT_USAGE;
    }
    const std::optional<SweepGrid> grid = SweepSwipe(*solution, def, sweep, error);
    if (!grid) {
        Complain(err) << error << "\n";
        return EXIT_FAILED;
    }
    // Reaching this point is success whatever outcomes the grid shows: a grid in which no cell
    // clears still exits 0.
    out << grid->Text() << std::flush;
    return EXIT_PASSED;
}

// --jitter-run: one jittered replay, and with `script` its input script; 0 when it clears, 1 when not.
int JitterRunMain(const ShippedStage& stage, const VerifyDef& def, int number,
                  const std::filesystem::path& script, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<StageSolution> solution = LoadStageSolution(stage, def, error);
    if (!solution) {
        Complain(err) << error << "\n";
        return EXIT_FAILED;
    }
    const std::optional<JitterReplay> replay = ReplayJitterRun(*solution, def, number, error);
    if (!replay) {
        Complain(err) << error << "\n";
        return EXIT_FAILED;
    }
    // The report goes out before the script is written, so it is not lost when the file cannot be
    // written.
    out << replay->Text();
    if (!script.empty()) {
        const std::string comment = fmt::format(
            "Jitter run {} of {} of {} (seed {}), as zorvell verify-stages --stage {} --jitter-run {} "
            "plays it: reset {} frames after the load, then the jittered solution.",
            number, def.Replays, stage.Name(), replay->Seed, stage.Id, number, replay->ResetFrame);
        ScriptComments comments;
        const engine::InputScript played = replay->Script();
        // Pairs the nth swipe step of the script with the nth entry of Shakes. The comments are
        // keyed by step index, not by swipe number: if steps 0 and 2 are swipes and step 1 is not,
        // comments[0] describes swipe 1 and comments[2] swipe 2. `swipe` therefore advances only
        // on a swipe step, and the bound keeps Shakes from being read past its end.
        std::size_t swipe = 0;
        for (std::size_t i = 0; i < played.Steps.size(); ++i) {
            if (played.Steps[i].Kind != engine::StepKind::Swipe || swipe >= replay->Shakes.size()) continue;
            // The + in the format prints the sign for positive values too, as in "swipe 1: +3
            // frames, -4.5 px across".
            comments[i] = fmt::format("swipe {}: {:+d} frames, {:+.1f} px across", swipe + 1,
                                      replay->AppliedFrames(swipe), replay->Shakes[swipe].AcrossPixels);
            ++swipe;
        }
        // Truncation replaces whatever an earlier run left in the file.
        std::ofstream file(script, std::ios::trunc);
        file << ScriptJson(played, comment, comments);
        // Closing before the test flushes the buffer, so a write that fails only at that point,
        // such as on a full disk, is still caught below.
        file.close();
        if (!file) {
            Complain(err) << "cannot write the script " << script.string() << "\n";
            return EXIT_USAGE;
        }
        out << "  script: " << script.string() << "\n";
    }
    out << std::flush;
    // The outcome is judged last, so a run that misses the goal also gets its script before the
    // command exits 1.
    return replay->Result.End() == RunEnd::Goal ? EXIT_PASSED : EXIT_FAILED;
}

}  // namespace

void AddStageCommands(host::Subcommands& commands) {
    // Add is called outside the assert because assert and its argument vanish when NDEBUG is
    // defined; inside it, the command would not be registered in such builds. The attribute
    // silences the unused-variable warning there.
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
        // Strips leading zeros only from text made wholly of digits: "056" becomes "56". "0" and
        // "000" have no other digit, so find_first_not_of gives npos and they stay as they are, as
        // does "0x1F", which has a letter.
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
    // The lower limit of 1 keeps the later split of jobs between stages from dividing by zero.
    cli.add_option("--jobs", jobs,
                   "Stages (or sweep rows) judged at once, each in its own process (default: the cores)")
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
    // 0 stands for "not given" here and for jitterRun below. PositiveNumber refuses a typed 0, so
    // the two cases cannot be confused.
    int sweepSwipe = 0;
    std::string sweepTimes;
    std::string sweepOffsets;
    int jitterRun = 0;
    std::filesystem::path writeScript;
    cli.add_option("--sweep", sweepSwipe,
                   "With one --stage: replay the solution with swipe K (from 1) moved over a grid of start "
                   "times and offsets across it, and print the outcome of each")
        ->type_name("K")
        ->check(CLI::PositiveNumber);
    cli.add_option("--sweep-times", sweepTimes,
                   "Start times of the swept swipe relative to its own, seconds (default -3:3:0.1)")
        ->type_name("FROM:TO:STEP");
    cli.add_option("--sweep-offsets", sweepOffsets,
                   "Offsets across the swept swipe, reference px, + to the left of its travel (default "
                   "-200:200:40)")
        ->type_name("FROM:TO:STEP");
    cli.add_option(
           "--jitter-run", jitterRun,
           "With one --stage: replay only jittered run N (from 1) of the jitter check, with each swipe's "
           "shift and offset and the outcome")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    cli.add_option(
           "--write-script", writeScript,
           "With --jitter-run: write that run as an input script to FILE (plays with zorvell --headless "
           "--stage ID --input FILE)")
        ->type_name("FILE");
    std::vector<std::string> sets;
    // allow_extra_args(false) makes each --set take exactly one value. Without it, an option bound
    // to a vector would go on to take the words after it as further values.
    cli.add_option("--set", sets,
                   "Lay a value over each judged stage's template in every run, such as "
                   "'Boar.Animal.speed=0.5' (repeatable; the files are not changed)")
        ->type_name("PATH.Component.field=JSON")
        ->allow_extra_args(false);
    cli.add_flag("--verbose", verbose, "Show the game's whole log on the console");
    // A returned value means the command ends here with that exit code; an empty one means the
    // options are filled in and work can begin.
    if (auto exit =
            host::ParseCommand(cli, argc, argv, out, err, std::string("zorvell ") + VERIFY_STAGES_COMMAND))
        return *exit;
    // Parses each --set before anything is replayed and stops at the first malformed one. Whether
    // a stage has the named field is checked later, once the stages are known.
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

    const bool sweeping = sweepSwipe > 0;
    const bool jittering = jitterRun > 0;
    // Prints the message and returns the usage code, so each check below can report and leave in
    // one statement.
    auto usage = [&](const std::string& message) {
        Complain(err) << message << "\n";
        return EXIT_USAGE;
    };
    if (sweeping && jittering) return usage("--sweep and --jitter-run do not go together");
    if ((sweeping || jittering) && only.size() != 1)
        return usage(std::string(sweeping ? "--sweep" : "--jitter-run") + " needs exactly one --stage ID");
    if (!sweeping && (!sweepTimes.empty() || !sweepOffsets.empty()))
        return usage("--sweep-times and --sweep-offsets need --sweep K");
    if (!jittering && !writeScript.empty()) return usage("--write-script needs --jitter-run N");
    if (sweeping) {
        SweepDef sweep;
        sweep.Swipe = sweepSwipe;
        sweep.Jobs = jobs;
        std::string error;
        // The tuples hold pointers, so writing through `range` changes `sweep` itself although the
        // loop variables are copies. A range that was not given is skipped and keeps the value
        // SweepDef starts with.
        for (auto [text, range, option] : {std::tuple{&sweepTimes, &sweep.Times, "--sweep-times"},
                                           std::tuple{&sweepOffsets, &sweep.Offsets, "--sweep-offsets"}}) {
            if (text->empty()) continue;
            const std::optional<SweepRange> parsed = SweepRange::Parse(*text, error);
            if (!parsed) return usage(std::string(option) + ": " + error);
            *range = *parsed;
        }
        // The console level belongs to the whole process, so it is set back to Info after the
        // sweep for whatever runs next.
        if (!verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        const int code = SweepMain(FindStage(def.AssetsDir, only.front()), def, sweep, out, err);
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        return code;
    }
    if (jittering) {
        // A run number is valid only within the jitter check's own count, which --replays sets:
        // with --replays 5, run 5 is played and run 6 is refused.
        if (jitterRun > def.Replays)
            return usage(
                fmt::format("--jitter-run {}: the jitter check plays runs 1 to {}", jitterRun, def.Replays));
        if (!writeScript.empty()) {
            // Opening in append mode tests that the path is writable without wiping an existing
            // file; one that does not exist is created empty. The content is replaced only after
            // the replay has finished.
            std::ofstream probe(writeScript, std::ios::app);
            if (!probe) return usage("cannot write the script " + writeScript.string());
        }
        if (!verbose) engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        const int code =
            JitterRunMain(FindStage(def.AssetsDir, only.front()), def, jitterRun, writeScript, out, err);
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        return code;
    }
    if (!csv.empty()) {
        // Same test as for the script: append mode keeps earlier figures intact until the new ones
        // are ready.
        std::ofstream probe(csv, std::ios::app);
        if (!probe) {
            err << "zorvell " << VERIFY_STAGES_COMMAND << ": cannot write the CSV file " << csv.string()
                << "\n";
            return EXIT_USAGE;
        }
    }

    std::vector<ShippedStage> stages = FindShippedStages(def.AssetsDir);
    if (!only.empty()) {
        // The set drops repeated ids, so --stage 7 --stage 7 judges stage 7 once.
        const std::set<int> wanted(only.begin(), only.end());
        // A requested id with no shipped stage is added as an entry holding only its id. It then
        // goes to the judging with the others instead of dropping silently out of the tally.
        for (int id : wanted)
            if (std::none_of(stages.begin(), stages.end(),
                             [id](const ShippedStage& s) { return s.Id == id; }))
                stages.push_back(ShippedStage{id, {}, {}});
        std::erase_if(stages, [&](const ShippedStage& s) { return !wanted.contains(s.Id); });
    }
    // The default order first (the order a player meets them), then ids outside it.
    auto rank = [](const ShippedStage& s) {
        // Position 0 marks an id outside the default order. Pairs compare by their first part, so
        // a stage at position 12 gives (0, 12) and sorts before an outside stage 3, which gives
        // (1, 3); outside stages sort among themselves by id.
        const int position = DefaultOrderPosition(s.Id);
        return std::pair{position == 0 ? 1 : 0, position == 0 ? s.Id : position};
    };
    std::sort(stages.begin(), stages.end(),
              [&](const ShippedStage& a, const ShippedStage& b) { return rank(a) < rank(b); });
    // Returning here also guarantees at least one stage for the division below.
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
    // Integer division, so leftovers stay unused: 8 jobs and 3 stages give 3 stages at once with 2
    // jobs each, while 8 jobs and 20 stages give 8 at once with 1 each.
    def.Jobs = std::max(1, jobs / stageJobs);
    int passed = 0, failed = 0;
    // The callback counts each verdict and prints its line; std::endl flushes, so progress shows
    // even when the output is a pipe. The verdicts are also kept for the CSV file.
    const std::vector<StageVerdict> verdicts =
        JudgeInWorkers(stages, def, stageJobs, [&](const StageVerdict& v) {
            (v.Passed ? passed : failed) += 1;
            out << v.Line(swipeSpans) << std::endl;
        });
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    if (!csv.empty()) {
        // Truncating here discards the old content that the earlier writability test left in
        // place.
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
