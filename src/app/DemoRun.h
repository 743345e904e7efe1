#pragma once
// The built-in demo (`--demo`, what ./run plays without a display): a short
// scripted run that shows the game loop works end to end and prints its
// report. With the game scene it starts in the loading scene, waits for the
// first level, and swipes across the middle of the screen; until the game
// scene exists it plays the engine showcase (a swipe across it).

#include <string>

#include "engine/run/InputScript.h"

namespace engine {
class Engine;
}

namespace app {

struct DemoRun {
    /// Game seconds after which the demo ends at the latest.
    static constexpr float SECONDS = 12.0f;
    /// The engine showcase, played until the game scene exists.
    static constexpr const char* SHOWCASE_SCENE = "Showcase";

    std::string Scene;
    engine::InputScript Script;

    /// The demo for the scenes registered in `engine`.
    static DemoRun For(const engine::Engine& engine);
};

}  // namespace app
