/*
 * Plays one stage run from set-up to report and reads the outcome back out of the posted events.
 * PlayStage prepares the data directory, host, consent, scene and skin in that order, then steps
 * the engine frame by frame until the script session finishes or an outcome stops it. A failure
 * during set-up returns early with Error filled and Started still false. The StageRunResult
 * methods work on the finished report alone, scanning its events from the front.
 */
#include "tools/stages/StageRun.h"

#include <stdlib.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/run/RunEvents.h"
#include "engine/run/RunSession.h"
#include "game/core/StageManager.h"
#include "game/cosmetics/SkinCollection.h"
#include "game/services/GDPRManager.h"
#include "host/GameHost.h"
#include "host/RunInputs.h"
#include "host/StageOverrides.h"

namespace tools {

namespace {

/// The game's reset button, tapped to restart a level.
constexpr const char* RESET_BUTTON = "ResetButton";

// A fresh directory under the system's temporary folder, removed with its contents on scope exit.
class TemporaryDataDir {
public:
    // mkdtemp writes the chosen name over the X's in the string itself, hence the mutable copy. On
    // failure the path stays empty, which PlayStage checks for.
    TemporaryDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvell-stage-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~TemporaryDataDir() {
        if (_path.empty()) return;
        // The overload with an error code reports a failed removal without throwing, as an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the directory while the other object still used it.
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Reference-screen pixels per world unit along x on the z = 0 plane, as the main camera sees it.
float ReferencePixelsPerWorldUnit() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return 0.0f;
    // The scale is the screen distance between the projections of the world points (0, 0, 0) and
    // (1, 0, 0), so it also holds when the camera is rolled.
    const glm::vec3 origin = camera->WorldToScreenPoint(glm::vec3(0.0f));
    const glm::vec3 unit = camera->WorldToScreenPoint(glm::vec3(1.0f, 0.0f, 0.0f));
    // Without a positive depth for both points their screen positions give no usable scale, so 0
    // stands for unknown.
    if (origin.z <= 0.0f || unit.z <= 0.0f) return 0.0f;
    const float pixels = glm::length(glm::vec2(unit) - glm::vec2(origin));
    // Converts from the actual screen width to the reference width: on a screen half as wide as
    // the reference, 50 px count as 100.
    return pixels * engine::InputScript::REFERENCE_WIDTH / static_cast<float>(engine::Screen::Width());
}

bool HasOutcome(const engine::RunEvents& events) {
    for (const char* outcome : {engine::RunEvents::GOAL, engine::RunEvents::DEAD, engine::RunEvents::FELL})
        if (events.Count(outcome) > 0) return true;
    return false;
}

// HasOutcome, End and RunEndName spell out the same three events; a new outcome has to be added to
// each of them.
bool IsOutcome(std::string_view name) {
    return name == engine::RunEvents::GOAL || name == engine::RunEvents::DEAD ||
           name == engine::RunEvents::FELL;
}

std::optional<zorvell::PlayArea> LiveStageArea() {
    // A missing manager, a missing stage and a stage without a play area all come out as an empty
    // result.
    zorvell::StageManager* manager = zorvell::StageManager::Singleton.Get();
    zorvell::Stage* stage = manager ? manager->CurrentStage() : nullptr;
    return stage ? zorvell::PlayAreaOf(*stage) : std::nullopt;
}

}  // namespace

// Two frames at 60 per second become 1.5 / 60 = 0.025 s, past the first frame's end at 0.0167 s
// but before the second's at 0.0333 s. Zero or fewer frames give a wait of 0 s.
std::vector<engine::InputStep> ResetSteps(int frames, int fps) {
    // Half a frame short, so float rounding of the clock never adds a frame.
    const float seconds = frames > 0 ? (static_cast<float>(frames) - 0.5f) / static_cast<float>(fps) : 0.0f;
    return {engine::InputStep::WaitFor(engine::RunEvents::LEVEL_LOADED, 10.0f),
            engine::InputStep::Wait(seconds), engine::InputStep::Tap(RESET_BUTTON)};
}

const char* RunEndName(RunEnd end) {
    switch (end) {
        case RunEnd::Goal:
            return engine::RunEvents::GOAL;
        case RunEnd::Dead:
            return engine::RunEvents::DEAD;
        case RunEnd::Fell:
            return engine::RunEvents::FELL;
        case RunEnd::Timeout:
            return engine::RunReport::OUTCOME_TIMEOUT;
        case RunEnd::ScriptError:
            return "script error";
    }
    return "";
}

// The first outcome in the list wins, so a death posted after the goal still ends as Goal. The
// report's error matters only when there was no outcome: without one the run simply ran out.
RunEnd StageRunResult::End() const {
    for (const engine::RunEvent& event : Report.Events) {
        if (event.Name == engine::RunEvents::GOAL) return RunEnd::Goal;
        if (event.Name == engine::RunEvents::DEAD) return RunEnd::Dead;
        if (event.Name == engine::RunEvents::FELL) return RunEnd::Fell;
    }
    return Report.Error.empty() ? RunEnd::Timeout : RunEnd::ScriptError;
}

std::string StageRunResult::DeathCause() const {
    // Stops at the first outcome of whatever kind, so a death that follows a goal yields no cause.
    for (const engine::RunEvent& event : Report.Events)
        if (IsOutcome(event.Name)) return event.Name == engine::RunEvents::DEAD ? event.Kind : std::string();
    return {};
}

float StageRunResult::OutcomeTime() const {
    for (const engine::RunEvent& event : Report.Events)
        if (IsOutcome(event.Name)) return event.Time;
    return -1.0f;
}

float StageRunResult::LevelStart() const {
    float start = -1.0f;
    // Each load overwrites the one before until an outcome is met. With a reset, loads at 0.1 s
    // and 0.5 s give 0.5, the level that the script really played.
    for (const engine::RunEvent& event : Report.Events) {
        if (IsOutcome(event.Name)) break;
        if (event.Name == engine::RunEvents::LEVEL_LOADED) start = event.Time;
    }
    return start;
}

bool StageRunResult::Reached(std::string_view name) const {
    // An event at time 0 counts, since only a negative time means that none was found.
    return TimeOf(name) >= 0.0f;
}

float StageRunResult::TimeOf(std::string_view name) const {
    for (const engine::RunEvent& event : Report.Events)
        if (event.Name == name) return event.Time;
    return -1.0f;
}

StageRunResult PlayStage(const StageRunDef& def) {
    using Clock = std::chrono::steady_clock;
    StageRunResult result;
    // Declared outside the block that holds the host, so the directory is removed only after the
    // host is gone and no longer uses files in it.
    std::optional<TemporaryDataDir> temporary;
    if (def.DataDir.empty()) {
        temporary.emplace();
        if (temporary->Path().empty()) {
            result.Error = "cannot make a temporary data directory in " +
                           std::filesystem::temp_directory_path().string();
            return result;
        }
    }

    host::RunOptions options;
    options.Headless = true;
    options.DataDir = temporary ? temporary->Path() : def.DataDir;
    options.Scene = STAGE_RUN_SCENE;
    options.Stage = def.StageId;
    options.Fps = def.Fps;
    options.Seed = def.Seed;
    options.Seconds = def.Seconds;
    options.SettingsFile = def.SettingsFile;
    // Overrides belong to the template of one stage, so without a stage id they are left out.
    if (def.StageId) options.Overrides = def.Overrides;
    std::ostringstream prepareErrors;
    std::optional<host::RunInputs> inputs = host::PrepareRun(options, def.AssetsDir, prepareErrors);
    if (!inputs) {
        result.Error = prepareErrors.str();
        return result;
    }

    {
        host::GameHost host(*inputs, options);
        engine::Engine& engine = host.GetEngine();
        // Set ahead of the scene load; the scale to reference pixels is later divided by this
        // screen's width.
        engine::Screen::SetSize(options.Size);
        // Consent is given in the run's save before the scene exists, so the screen never holds the stage.
        zorvell::GDPRManager::StoreAccepted();
        if (def.StageId && !def.Overrides.empty()) {
            if (const auto errors = host::StageOverrideErrors(*def.StageId); !errors.empty()) {
                result.Error = "--set: " + host::JoinErrors(errors);
                return result;
            }
        }
        if (!engine.HasScene(STAGE_RUN_SCENE) || !engine.LoadSceneNow(STAGE_RUN_SCENE)) {
            result.Error = std::string("the scene ") + STAGE_RUN_SCENE + " does not load";
            return result;
        }
        if (def.SkinId) {
            // Stored in the run's save like a choice on the collection screen, before any stage starts.
            zorvell::SkinCollection* skins = zorvell::SkinCollection::Singleton.Get();
            if (!skins || !skins->SkinSetDic().count(*def.SkinId)) {
                result.Error = "the scene has no skin " + std::to_string(*def.SkinId);
                return result;
            }
            skins->Select(*def.SkinId);
        }
        // From here on, trouble shows up in Report and no longer in Error.
        result.Started = true;
        host.Render().SetBuilding(def.BuildDrawList);
        // Measured before any frame has run because Rewrite needs a scale now. Rewrite therefore
        // gets the scene's starting camera, not the framing of the loaded level that replaces this
        // value later.
        result.ReferencePixelsPerWorldUnit = ReferencePixelsPerWorldUnit();

        engine::InputScript script =
            def.Rewrite ? def.Rewrite(def.Script, result.ReferencePixelsPerWorldUnit) : def.Script;
        // The reset steps go in front only after Rewrite, so Rewrite sees the caller's own steps
        // at their own indices.
        if (def.ResetAfterFrames) {
            std::vector<engine::InputStep> steps = ResetSteps(*def.ResetAfterFrames, def.Fps);
            steps.insert(steps.end(), script.Steps.begin(), script.Steps.end());
            script.Steps = std::move(steps);
        }
        engine::RunSession run(engine, {std::move(script), def.Seconds}, host.ScriptHooks());
        // The game clock advances by this fixed amount however long a frame really takes, so
        // machine speed does not change the steps played.
        const float delta = 1.0f / static_cast<float>(def.Fps);
        const Clock::time_point start = Clock::now();
        while (!run.Finished()) {
            const Clock::time_point frameStart = Clock::now();
            // The session looks at the frame after the engine has played it. Both calls fall
            // within the time added to the stats, while the area lookup below does not.
            engine.Frame(delta);
            run.AfterFrame();
            result.Stats.Add(std::chrono::duration<double>(Clock::now() - frameStart).count());
            // Taken from the first level and then kept, so a reset does not measure again. While a
            // stage yields no area, the lookup and the scale are repeated every frame.
            if (!result.Area && run.Events().Count(engine::RunEvents::LEVEL_LOADED) > 0) {
                result.Area = LiveStageArea();
                // The stage camera has framed the level by the end of its first frame.
                result.ReferencePixelsPerWorldUnit = ReferencePixelsPerWorldUnit();
            }
            // Checked after the area is stored, so a run that ends in the very frame of its first
            // load still has its area and scale.
            if (def.StopAtOutcome && HasOutcome(run.Events())) break;
        }
        // Covers the frame loop with its bookkeeping, but not the set-up before it.
        result.Stats.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        host.FinishServices({});
        // Copied out here because the session and the host both end with this block.
        result.Report = run.Report();
    }
    return result;
}

}  // namespace tools
