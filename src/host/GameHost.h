#pragma once
// The game with everything wired in: the data directory's log and save, the
// engine seeded for the run, every module's components and frame-loop
// systems, the scenes (JSON ones and the built-in loading scene), the run's
// settings, launch options and run-event sink, and the service stand-ins.
// One per process at a time (one engine at a time).
//
//   host::GameHost host(inputs, options);
//   host.GetEngine().LoadSceneNow(scene);
//   engine::RunSession run(host.GetEngine(), def, host.ScriptHooks());

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Workers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/run/InputScriptPlayer.h"
#include "engine/run/LaunchOptions.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "host/RunInputs.h"
#include "host/RunOptions.h"

namespace engine {
class TextMeasurer;
}

namespace host {

class GameHost {
public:
    GameHost(const RunInputs& inputs, const RunOptions& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::Engine& GetEngine() { return *_engine; }
    engine::PhysicsSystem& Physics() { return *_physics; }
    engine::RenderSystem& Render() { return *_render; }
    engine::UiSystem& Ui() { return *_ui; }
    /// The launch options the game reads (the app settles the first scene before it loads).
    engine::LaunchOptions& Launch() { return *_launch; }

    /// Every scene that can be loaded, sorted.
    const std::vector<std::string>& SceneNames() const { return _sceneNames; }
    /// Measures text for the UI (the drawer's, so layout matches what is drawn).
    void SetTextMeasurer(engine::TextMeasurer* measurer) { _ui->SetTextMeasurer(measurer); }
    /// At a normal end of the run: lets a fetch in flight finish (bounded by
    /// its timeout; `stop` cuts the wait short) and delivers its result, so
    /// what it brought is kept for the next run.
    void FinishServices(const std::function<bool()>& stop);
    /// Worker threads of the service stand-ins.
    engine::Workers& Workers() { return *_workers; }

    /// Hooks of an input script into this game.
    engine::InputScriptPlayer::Hooks ScriptHooks() {
        return engine::InputScriptPlayer::EngineHooks(*_engine, *_ui);
    }

    /// Registers every module's components in the global registry (again is harmless).
    static void RegisterComponents();

private:
    void RegisterScenes();

    // Declared in the order of construction; destroyed in reverse, so the
    // engine's objects go before the save they may write to.
    std::unique_ptr<engine::Prefs> _prefs;
    /// Cancelled and joined (bounded) before the engine, the save and the log close.
    std::unique_ptr<engine::Workers> _workers;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::PhysicsSystem> _physics;
    std::unique_ptr<engine::RenderSystem> _render;
    std::unique_ptr<engine::UiSystem> _ui;
    std::shared_ptr<engine::LaunchOptions> _launch;
    std::vector<std::string> _sceneNames;
    /// The run's stage template has overrides laid over it (removed with the host).
    bool _overridden = false;
};

}  // namespace host
