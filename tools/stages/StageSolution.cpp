/*
 * Builds a solution in two stages: the script is loaded and timed, then a short run without swipes
 * yields the camera's scale. The run definition made for the timing is reused for that second
 * stage with its script swapped, so both share the judge's frame rate and settings. Each failure
 * fills the error text and returns nothing, so a returned solution has its script, plan and scale
 * together.
 */
#include "tools/stages/StageSolution.h"

#include "engine/run/RunEvents.h"
#include "tools/stages/StageRun.h"

namespace tools {

namespace {

/// Game seconds the scale run waits for the level, and plays after it.
constexpr float LOAD_TIMEOUT = 10.0f;
constexpr float AFTER_LOAD_SECONDS = 0.1f;

}  // namespace

std::optional<StageSolution> LoadStageSolution(const ShippedStage& stage, const VerifyDef& def,
                                               std::string& error) {
    const std::string name = stage.Name();
    if (stage.Template.empty()) {
        error = name + ": no stage template (templates/Stages/" + name + ".json)";
        return std::nullopt;
    }
    if (stage.Solution.empty()) {
        error = name + ": no solution script (solutions/" + name + ".json)";
        return std::nullopt;
    }
    StageSolution solution;
    solution.Stage = stage;
    engine::ScriptError scriptError;
    std::optional<engine::InputScript> script = engine::InputScript::Load(stage.Solution, scriptError);
    if (!script) {
        error = stage.Solution.string() + ": " + scriptError.ToString();
        return std::nullopt;
    }
    solution.Script = std::move(*script);
    // The script is left empty because the plan needs just the frame rate; the steps are filled in
    // below.
    StageRunDef run = JudgedRun(def, stage.Id, {});
    std::string planError;
    std::optional<SwipePlan> plan = SwipePlan::From(solution.Script, run.Fps, planError);
    if (!plan) {
        error = stage.Solution.string() + ": the solution cannot be timed: " + planError;
        return std::nullopt;
    }
    solution.Plan = std::move(*plan);

    // The camera frames the level by the end of its first frame; nothing in it depends on input.
    run.Script.Steps = {engine::InputStep::WaitFor(engine::RunEvents::LEVEL_LOADED, LOAD_TIMEOUT),
                        engine::InputStep::Wait(AFTER_LOAD_SECONDS)};
    // Replaces the longer solution limit. The total of 11 s leaves room for a load at the very end
    // of the 10 s wait plus the 0.1 s after it.
    run.Seconds = LOAD_TIMEOUT + 1.0f;
    const StageRunResult scale = PlayStage(run);
    if (!scale.Started) {
        error = name + ": the game did not start: " + scale.Error;
        return std::nullopt;
    }
    if (!scale.Reached(engine::RunEvents::LEVEL_LOADED)) {
        error = name + ": the stage never loaded";
        return std::nullopt;
    }
    solution.ReferencePixelsPerWorldUnit = scale.ReferencePixelsPerWorldUnit;
    return solution;
}

}  // namespace tools
