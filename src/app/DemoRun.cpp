/*
 * Picks the demo from the scenes the engine knows. Without the game scene it returns the showcase
 * with the built-in script and no stage; with it, the loading scene, the script read from the
 * assets directory and a stage. A script file that does not load gives nullopt, with the file and
 * the reason in `error`.
 */
#include "app/DemoRun.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/run/LaunchOptions.h"

namespace app {

namespace {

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
        // The assert is gone when NDEBUG is defined; the next line then falls back to an empty
        // script.
        assert(script && "the built-in showcase script is valid");
        return DemoRun{SHOWCASE_SCENE, script ? std::move(*script) : engine::InputScript{}, std::nullopt};
    }
    const std::filesystem::path file = assetsDir / SOLUTION;
    auto script = engine::InputScript::Load(file, scriptError);
    if (!script) {
        error = file.string() + ": " + scriptError.ToString();
        return std::nullopt;
    }
    return DemoRun{engine::LaunchOptions::LOADING_SCENE, std::move(*script), STAGE};
}

}  // namespace app
