#pragma once
// What the app was started with, as far as the game needs to know: the
// first scene, a debug stage to play on every level, whether the run is
// headless. The app registers one record in the engine's Services at start;
// game code reads it through `LaunchOptions::Current()`.
//
//   const auto& launch = engine::LaunchOptions::Current();
//   if (launch.Stage) { _isDebug = true; _debugStageNumber = *launch.Stage; }

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct LaunchOptions {
    /// Name of the loading scene, where every run starts unless told otherwise.
    static constexpr const char* LOADING_SCENE = "LoadingScene";
    /// Name of the game scene.
    static constexpr const char* GAME_SCENE = "GameScene";

    /// Scene the run starts in.
    std::string Scene = LOADING_SCENE;
    /// Stage id to play on every level (`--stage`); empty: the stage order decides.
    std::optional<int> Stage;
    /// True for a windowless run at a fixed frame rate.
    bool Headless = false;
    /// Frames per second of a headless run.
    int Fps = 60;
    /// Seed of the engine's random generator.
    std::uint64_t Seed = 1;

    /// The record of the running engine, or a default one when none is registered.
    static const LaunchOptions& Current();
};

}  // namespace engine
