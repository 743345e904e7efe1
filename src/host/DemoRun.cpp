#include "host/DemoRun.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/run/LaunchOptions.h"
#include "engine/run/RunEvents.h"
#include "game/services/GDPRManager.h"

namespace host {

namespace {

constexpr const char* CONSENT_OK_BUTTON = "ConsentOkButton";
// Game seconds the demo waits for the consent screen (the loading scene takes a little over 3).
constexpr float CONSENT_TIMEOUT = 10.0f;

// The showcase has no UI of its own: a swipe across it, and time to watch.
constexpr const char* SHOWCASE_SCRIPT = R"({"steps": [
    {"wait": 1.0},
    {"swipe": {"from": [-2.0, 1.0], "to": [2.0, 1.5], "space": "world", "duration": 0.3}},
    {"wait": 2.0}]})";

}  // namespace

std::optional<DemoRun> DemoRun::For(const engine::Engine& engine, const std::filesystem::path& assetsDir,
                                    std::string& error) {
    engine::ScriptError scriptError;
    if (!engine.HasScene(engine::LaunchOptions::GAME_SCENE)) {
        auto script = engine::InputScript::Parse(SHOWCASE_SCRIPT, scriptError);
        assert(script && "the built-in showcase script is valid");
        return DemoRun{SHOWCASE_SCENE, script ? std::move(*script) : engine::InputScript{}, std::nullopt};
    }
    const std::filesystem::path file = assetsDir / SOLUTION;
    auto script = engine::InputScript::Load(file, scriptError);
    if (!script) {
        error = file.string() + ": " + scriptError.ToString();
        return std::nullopt;
    }
    // A save without consent starts on the consent screen, which comes up only after the loading
    // scene: the demo waits for it, then accepts.
    if (!zorvell::GDPRManager::IsAccepted()) {
        std::erase_if(script->Steps, [](const engine::InputStep& step) {
            return step.Kind == engine::StepKind::Tap && step.IfShown && step.Target == CONSENT_OK_BUTTON;
        });
        script->Steps.insert(script->Steps.begin(),
                             {engine::InputStep::WaitFor(engine::RunEvents::CONSENT_SHOWN, CONSENT_TIMEOUT),
                              engine::InputStep::Tap(CONSENT_OK_BUTTON, true)});
    }
    return DemoRun{engine::LaunchOptions::LOADING_SCENE, std::move(*script), STAGE};
}

}  // namespace host
