#include "tools/stages/StageVerifier.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <map>
#include <system_error>

#include "engine/run/RunEvents.h"
#include "tools/stages/StageRun.h"

namespace tools {

namespace {

constexpr const char* STAGE_PREFIX = "Stage_";
constexpr const char* SCRIPT_FIRST_EVENT = engine::RunEvents::LEVEL_LOADED;
/// Game seconds the no-input run waits for the level to load.
constexpr float LOAD_TIMEOUT = 10.0f;

// The id of "Stage_NNN.json" (three digits or more), or 0 when the name is not one.
int IdOfFileName(const std::filesystem::path& file) {
    if (file.extension() != ".json") return 0;
    const std::string stem = file.stem().string();
    if (stem.rfind(STAGE_PREFIX, 0) != 0) return 0;
    const std::string digits = stem.substr(std::char_traits<char>::length(STAGE_PREFIX));
    if (digits.size() < 3 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    int id = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return id;
}

template <typename Each>
void ForEachStageFile(const std::filesystem::path& folder, Each each) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (const int id = IdOfFileName(entry.path()); id > 0 && entry.is_regular_file(ec))
            each(id, entry.path());
}

engine::InputStep WaitForStep(const char* event, float timeout) {
    engine::InputStep step;
    step.Kind = engine::StepKind::WaitFor;
    step.Event = event;
    step.Timeout = timeout;
    return step;
}

// "dead at 6.30 s", "fell at 4.10 s", "a waitFor gave up at 30.00 s", "no goal by 120.00 s".
std::string WhatHappened(const StageRunResult& run) {
    const engine::RunReport& report = run.Report;
    if (!report.Error.empty()) return "the script stopped: " + report.Error;
    for (const char* end : {engine::RunEvents::DEAD, engine::RunEvents::FELL})
        if (const float time = run.TimeOf(end); time >= 0.0f) return fmt::format("{} at {:.2f} s", end, time);
    if (report.Outcome == engine::RunReport::OUTCOME_TIMEOUT)
        return fmt::format("a waitFor gave up at {:.2f} s (step {})", report.Time, report.Step);
    return fmt::format("no goal by {:.2f} s", report.Time);
}

// The stage that the run's first "level-loaded" names, or empty.
std::string LoadedStage(const StageRunResult& run) {
    for (const engine::RunEvent& event : run.Report.Events)
        if (event.Name == engine::RunEvents::LEVEL_LOADED) return event.Stage;
    return {};
}

}  // namespace

std::string ShippedStage::Name() const {
    return fmt::format("{}{:03d}", STAGE_PREFIX, Id);
}

std::vector<ShippedStage> FindShippedStages(const std::filesystem::path& assetsDir) {
    std::map<int, ShippedStage> stages;
    ForEachStageFile(assetsDir / "templates" / "Stages", [&](int id, const std::filesystem::path& file) {
        stages[id].Id = id;
        stages[id].Template = file;
    });
    ForEachStageFile(assetsDir / "solutions", [&](int id, const std::filesystem::path& file) {
        stages[id].Id = id;
        stages[id].Solution = file;
    });
    std::vector<ShippedStage> list;
    for (auto& [id, stage] : stages) list.push_back(std::move(stage));
    return list;
}

std::string StageVerdict::Line() const {
    if (!Passed) return fmt::format("{}  FAIL  {}", Name, Problem);
    std::string line = fmt::format("{}  ok    goal at {:.2f} s after {} cut{}; no goal without input", Name,
                                   GoalTime, Cuts, Cuts == 1 ? "" : "s");
    if (JitterRuns > 0) line += fmt::format("; {}/{} jittered replays clear", JitterClears, JitterRuns);
    return line + fmt::format("  ({:.1f} s)", WallSeconds);
}

StageVerdict VerifyStage(const ShippedStage& stage, const VerifyDef& def) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    StageVerdict verdict;
    verdict.Id = stage.Id;
    verdict.Name = stage.Name();
    auto finish = [&](std::string problem) {
        verdict.Problem = std::move(problem);
        verdict.Passed = verdict.Problem.empty();
        verdict.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        return verdict;
    };

    if (stage.Template.empty())
        return finish(stage.Solution.empty()
                          ? "no stage template (templates/Stages/" + verdict.Name + ".json)"
                          : std::string("a solution without a stage template"));
    if (stage.Solution.empty()) return finish("no solution script (solutions/" + verdict.Name + ".json)");
    engine::ScriptError scriptError;
    std::optional<engine::InputScript> script = engine::InputScript::Load(stage.Solution, scriptError);
    if (!script) return finish("solution script: " + scriptError.ToString());
    if (script->Steps.empty() || script->Steps.front().Kind != engine::StepKind::WaitFor ||
        script->Steps.front().Event != SCRIPT_FIRST_EVENT)
        return finish(std::string("the solution script must start by waiting for ") + SCRIPT_FIRST_EVENT);

    StageRunDef run;
    run.AssetsDir = def.AssetsDir;
    run.SettingsFile = def.SettingsFile;
    run.StageId = stage.Id;
    run.Script = *script;
    run.Seconds = def.SolutionSeconds;
    run.StopAtOutcome = true;
    const StageRunResult solved = PlayStage(run);
    if (!solved.Started) return finish("the game did not start: " + solved.Error);
    verdict.Stats = solved.Stats;
    verdict.Cuts = solved.Report.Cuts;
    verdict.GoalTime = solved.TimeOf(engine::RunEvents::GOAL);
    if (const std::string loaded = LoadedStage(solved); loaded != verdict.Name)
        return finish(loaded.empty() ? std::string("the stage never loaded")
                                     : "the stage did not load (" + loaded + " was played instead)");
    if (verdict.GoalTime < 0.0f)
        return finish("the solution does not reach the goal: " + WhatHappened(solved));

    StageRunDef idle = run;
    idle.Script.Steps = {WaitForStep(SCRIPT_FIRST_EVENT, LOAD_TIMEOUT),
                         WaitForStep(engine::RunEvents::GOAL, def.IdleSeconds)};
    idle.Seconds = LOAD_TIMEOUT + def.IdleSeconds + 1.0f;
    idle.StopAtOutcome = true;
    const StageRunResult untouched = PlayStage(idle);
    verdict.ClearsWithoutInput = untouched.Reached(engine::RunEvents::GOAL);
    if (verdict.ClearsWithoutInput)
        return finish(fmt::format("clears without input (goal at {:.2f} s)",
                                  untouched.TimeOf(engine::RunEvents::GOAL)));

    std::string firstMiss;
    for (int replay = 0; replay < def.JitterReplays; ++replay) {
        const std::uint64_t seed =
            def.Seed + 1000u * static_cast<std::uint64_t>(stage.Id) + static_cast<std::uint64_t>(replay);
        StageRunDef shaken = run;
        shaken.Rewrite = [&def, seed](const engine::InputScript& original, float pixelsPerUnit) {
            return def.Jitter.Apply(original, pixelsPerUnit, seed);
        };
        const StageRunResult replayed = PlayStage(shaken);
        ++verdict.JitterRuns;
        if (replayed.Reached(engine::RunEvents::GOAL))
            ++verdict.JitterClears;
        else if (firstMiss.empty())
            firstMiss = fmt::format("replay {}: {}", replay + 1, WhatHappened(replayed));
    }
    if (def.JitterReplays > 0 && verdict.JitterClears < def.JitterClearsNeeded)
        return finish(fmt::format("fragile: {} of {} jittered replays clear, {} needed ({})",
                                  verdict.JitterClears, verdict.JitterRuns, def.JitterClearsNeeded,
                                  firstMiss));
    return finish({});
}

}  // namespace tools
