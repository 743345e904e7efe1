/*
 * Brings up the log, save, engine, systems, services, components and scenes in dependency order,
 * and takes them down so that nothing outlives what it points to. The constructor does all the
 * wiring, with later steps reading what earlier ones set, such as the asset root and the
 * registered settings. Several pieces are process-wide rather than owned here: the log, the
 * current save pointer, the component registry, the asset root and the stage overrides. The
 * destructor must therefore undo its share by hand before another host is made.
 */
#include "host/GameHost.h"

#include <algorithm>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/run/RunEvents.h"
#include "engine/run/Settings.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "host/BuiltinLoadingScene.h"
#include "host/StageOverrides.h"
#include "platform/services/StandIns.h"

namespace host {

GameHost::GameHost(const RunInputs& inputs, const RunOptions& options) {
    // The log opens before anything else because later steps, down to the scene count in
    // RegisterScenes, write to it.
    engine::Log::Open(inputs.DataDir);
    engine::Log::Info("data directory: {}", inputs.DataDir.string());
    _prefs = engine::Prefs::Open(inputs.DataDir);
    // Only a raw pointer is published; _prefs keeps ownership, so the destructor clears this
    // before it frees the save.
    engine::Prefs::SetCurrent(_prefs.get());

    _workers = std::make_unique<engine::Workers>();
    engine::EngineDef def;
    def.seed = inputs.Seed;
    _engine = std::make_unique<engine::Engine>(def);
    engine::Assets::SetRoot(inputs.AssetsDir);
    _physics = std::make_unique<engine::PhysicsSystem>(
        *_engine, engine::PhysicsSettings::LoadFile(inputs.AssetsDir / engine::PhysicsSettings::FILE_PATH));
    _render = std::make_unique<engine::RenderSystem>(*_engine);
    _ui = std::make_unique<engine::UiSystem>(*_engine);
    // The overlays hold the raw UI pointer, so no frame may be drawn once _ui has been reset.
    _render->AddOverlay(
        [ui = _ui.get()](engine::DrawList& list) { ui->DrawTier(list, engine::UiTier::Normal); });
    _render->AddOverlay(
        [ui = _ui.get()](engine::DrawList& list) { ui->DrawTier(list, engine::UiTier::System); },
        engine::RenderSystem::SYSTEM_OVERLAY_ORDER);

    engine::Services& services = _engine->GetServices();
    services.Register<engine::Settings>(std::make_shared<engine::Settings>(inputs.Settings));
    services.Register<engine::RunEvents>(std::make_shared<engine::RunEvents>());
    _launch = std::make_shared<engine::LaunchOptions>();
    _launch->Scene = options.Scene.empty() ? engine::LaunchOptions::LOADING_SCENE : options.Scene;
    _launch->Stage = options.Stage;
    _launch->Headless = options.Headless;
    _launch->Fps = options.Fps;
    _launch->Seed = inputs.Seed;
    services.Register<engine::LaunchOptions>(_launch);
    // Reads the settings back from the services, so they must be registered above first.
    platform::StandInContext standIns{inputs.DataDir, services.Get<engine::Settings>(), options.Headless};
    standIns.Engine = _engine.get();
    standIns.Workers = _workers.get();
    platform::RegisterStandIns(services, standIns);

    RegisterComponents();
    // Overrides without a stage are ignored. The flag makes the destructor clear them, since they
    // are held by the assets and not by this object.
    if (options.Stage && !options.Overrides.empty()) {
        SetStageOverrides(*options.Stage, options.Overrides);
        _overridden = true;
    }
    RegisterScenes();
}

GameHost::~GameHost() {
    // Stand-ins drop their completions and their workers stop before anything
    // they could reach goes; a worker stuck past the bounded wait owns only its own result.
    platform::ShutdownStandIns(_engine->GetServices());
    _workers->CancelAndJoin(engine::Workers::DEFAULT_JOIN_SECONDS);
    // Systems leave the engine's frame loop before it goes.
    _ui.reset();
    _render.reset();
    _physics.reset();
    _engine.reset();
    if (_overridden) ClearStageOverrides();
    engine::Prefs::SetCurrent(nullptr);
    _prefs.reset();
    engine::Log::Close();
}

void GameHost::FinishServices(const std::function<bool()>& stop) {
    platform::FinishStandIns(_engine->GetServices(), stop);
}

void GameHost::RegisterComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    zorvell::RegisterGameComponents(registry);
}

void GameHost::RegisterScenes() {
    const int count = engine::Assets::RegisterAllScenes(*_engine);
    std::error_code ec;
    // With the error code, a scenes folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::Root() / "scenes", ec))
        if (entry.path().extension() == ".json") _sceneNames.push_back(entry.path().stem().string());
    // The built-in scene is only a fallback: a JSON scene already registered under that name wins.
    // It is not part of the count logged below.
    if (!_engine->HasScene(engine::LaunchOptions::LOADING_SCENE)) {
        _engine->RegisterScene(engine::LaunchOptions::LOADING_SCENE, BuildBuiltinLoadingScene);
        _sceneNames.push_back(engine::LaunchOptions::LOADING_SCENE);
    }
    std::sort(_sceneNames.begin(), _sceneNames.end());
    engine::Log::Info("scenes: {} from {}", count, (engine::Assets::Root() / "scenes").string());
}

}  // namespace host
