#pragma once
// The built-in demo (`--demo`, what ./run plays without a display): a short
// run that shows the game loop works end to end and prints its report. With
// the game scene it starts in the loading scene and plays the first stage
// with that stage's shipped solution script, read from the assets when the
// run starts (so the demo stays true when the stage is retuned). With an
// asset folder that has no game scene it plays the engine showcase (a swipe
// across it).

#include <filesystem>
#include <optional>
#include <string>

#include "engine/run/InputScript.h"

namespace engine {
class Engine;
}

namespace host {

struct DemoRun {
    /// Game seconds after which the demo ends at the latest (the solution
    /// ends it sooner, once the goal is reached).
    static constexpr float SECONDS = 40.0f;
    /// The stage the demo plays, and its solution under the assets folder.
    static constexpr int STAGE = 1;
    static constexpr const char* SOLUTION = "solutions/Stage_001.json";
    /// The engine showcase, played when there is no game scene.
    static constexpr const char* SHOWCASE_SCENE = "Showcase";

    std::string Scene;
    engine::InputScript Script;
    /// The stage to play on every level; empty for the showcase.
    std::optional<int> Stage;

    /// The demo for the scenes registered in `engine`; nothing, with `error`
    /// naming the file and the fault, when the solution cannot be read.
    static std::optional<DemoRun> For(const engine::Engine& engine, const std::filesystem::path& assetsDir,
                                      std::string& error);
};

}  // namespace host
