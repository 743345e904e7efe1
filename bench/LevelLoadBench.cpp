// Cost of loading a level on the real game scene: StageManager::Init()
// destroys the live stage and copies the stage template (player, door,
// floor, walls) into the scene with all its creation calls; the following
// frame runs the new stage's first frame (connecting player and door) and a
// physics step. This is what every reset, replay and next button costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "game/core/StageManager.h"
#include "game/services/GDPRManager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class GameSceneRun {
public:
    GameSceneRun() : _prefs(engine::Prefs::InMemory()) {
        engine::Prefs::SetCurrent(_prefs.get());
        // A player who has accepted the consent screen: the level loop runs from the first frame.
        _prefs->SetInt(zorvell::GDPRManager::GDPR_OK_KEY, 0);
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        zorvell::RegisterGameComponents(registry);
        engine::Assets::SetRoot(std::filesystem::path(ZORVELL_SOURCE_DIR) / "assets");
        _physics = std::make_unique<engine::PhysicsSystem>(
            _engine,
            engine::PhysicsSettings::LoadFile(engine::Assets::Root() / engine::PhysicsSettings::FILE_PATH));
        if (!engine::Assets::RegisterSceneFile(_engine, "GameScene") || !_engine.LoadSceneNow("GameScene"))
            std::abort();
        _engine.Frame(FRAME);
        if (!Manager().CurrentStage()) std::abort();
    }
    ~GameSceneRun() {
        _physics.reset();
        engine::Prefs::SetCurrent(nullptr);
    }

    zorvell::StageManager& Manager() { return *zorvell::StageManager::Singleton.Get(); }
    void Frame() { _engine.Frame(FRAME); }

private:
    std::unique_ptr<engine::Prefs> _prefs;
    engine::Engine _engine;
    std::unique_ptr<engine::PhysicsSystem> _physics;
};

void BM_LoadLevelAndItsFirstFrame(benchmark::State& state) {
    GameSceneRun run;
    for (auto _ : state) {
        run.Manager().Init();
        run.Frame();
    }
}
BENCHMARK(BM_LoadLevelAndItsFirstFrame)->Unit(benchmark::kMicrosecond);

// One opening of the skin award panel and its frame: the previous preview
// model destroyed, the next skin's player copied under the anchor and
// stripped of its body, colliders and Player, the grow sequence started.
void BM_OpenAwardPanelAndItsFrame(benchmark::State& state) {
    GameSceneRun run;
    zorvell::SkinGetPanel* panel = run.Manager().SkinGetPanelInUse();
    if (!panel) std::abort();
    for (auto _ : state) {
        panel->GetGameObject().SetActive(true);
        run.Frame();
        panel->GetGameObject().SetActive(false);
    }
}
BENCHMARK(BM_OpenAwardPanelAndItsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
