#include "app/DemoRun.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/run/LaunchOptions.h"

namespace app {

namespace {

// Screen points are pixels of the 1080×1920 reference screen.
constexpr const char* GAME_SCRIPT = R"({"steps": [
    {"waitFor": "level-loaded", "timeout": 10},
    {"wait": 1.0},
    {"swipe": {"from": [80, 1100], "to": [1000, 1000], "space": "screen", "duration": 0.3}},
    {"wait": 1.0},
    {"swipe": {"from": [80, 800], "to": [1000, 700], "space": "screen", "duration": 0.3}},
    {"wait": 4.0}]})";

// The showcase has no UI of its own: a swipe across it, and time to watch.
constexpr const char* SHOWCASE_SCRIPT = R"({"steps": [
    {"wait": 1.0},
    {"swipe": {"from": [-2.0, 1.0], "to": [2.0, 1.5], "space": "world", "duration": 0.3}},
    {"wait": 2.0}]})";

engine::InputScript Parse(const char* text) {
    engine::ScriptError error;
    auto script = engine::InputScript::Parse(text, error);
    assert(script && "the built-in demo scripts are valid");
    return script ? std::move(*script) : engine::InputScript{};
}

}  // namespace

DemoRun DemoRun::For(const engine::Engine& engine) {
    if (engine.HasScene(engine::LaunchOptions::GAME_SCENE))
        return {engine::LaunchOptions::LOADING_SCENE, Parse(GAME_SCRIPT)};
    return {SHOWCASE_SCENE, Parse(SHOWCASE_SCRIPT)};
}

}  // namespace app
