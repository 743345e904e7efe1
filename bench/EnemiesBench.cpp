// Cost of one 60 fps frame of a level crowded with enemies made from the
// real templates: 10 gunmen, 10 cannons and 10 wolves on one floor, each
// casting its sight rays every frame, among 40 boards and walls. "Quiet": nobody in
// sight (the common case). "Firing": every cannon sees a stand-in
// character and fires once per cool time, so stopped bullets pile up in the
// scene as they do in a level; the counter reports how many there were.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "game/core/LayerNo.h"
#include "game/hazards/Bullet.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int PER_KIND = 10;

class EnemyField {
public:
    explicit EnemyField(bool withTargets) {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        zorvell::RegisterGameComponents(registry);
        engine::Assets::SetRoot(std::filesystem::path(ZORVELL_SOURCE_DIR) / "assets");
        _physics = std::make_unique<engine::PhysicsSystem>(
            _engine,
            engine::PhysicsSettings::LoadFile(engine::Assets::Root() / engine::PhysicsSettings::FILE_PATH));
        Box({0, -0.25f, 0}, {400, 0.5f, 1}, zorvell::LayerNo::DEFAULT);
        for (int i = 0; i < PER_KIND; ++i) {
            const float x = 30.0f * static_cast<float>(i);
            // A cannon facing +x, a stand-in character 6 units ahead (or not), a wall behind it.
            Place("Enemies/Cannon", {x, 0, 0}, 90.0f);
            if (withTargets) Box({x + 6.0f, 0.5f, 0}, {0.4f, 1, 1}, zorvell::LayerNo::PLAYER);
            Box({x + 8.0f, 1.0f, 0}, {0.2f, 2, 1}, zorvell::LayerNo::DEFAULT);
            // A gunman and a wolf further on, between walls: they watch and see nobody.
            Place("Enemies/Agent", {x + 12.0f, 0, 0}, 180.0f);
            Place("Enemies/Wolf", {x + 18.0f, 0, 0}, 90.0f);
            for (int b = 0; b < 4; ++b)
                Box({x + 20.0f + 2.0f * static_cast<float>(b), 3.0f, 0}, {1.5f, 0.2f, 1},
                    zorvell::LayerNo::BOARD);
            Box({x + 28.0f, 1.0f, 0}, {0.2f, 2, 1}, zorvell::LayerNo::DEFAULT);
        }
        _engine.Frame(FRAME);  // first frames: everything has started
    }
    ~EnemyField() { _physics.reset(); }

    void Frame() { _engine.Frame(FRAME); }
    std::size_t BulletCount() const { return _engine.FindObjectsOfType<zorvell::Bullet>().size(); }

private:
    void Place(const char* path, const glm::vec3& at, float yaw) {
        const engine::GameObject* original = engine::Assets::LoadTemplate(path);
        if (!original) std::abort();
        _engine.Instantiate(*original, at, engine::EulerToQuat({0, yaw, 0}));
    }
    void Box(const glm::vec3& at, const glm::vec3& size, int layer) {
        engine::GameObject& object = _engine.CreateGameObject("Box");
        object.SetLayer(layer);
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
    }

    engine::Engine _engine;
    std::unique_ptr<engine::PhysicsSystem> _physics;
};

void BM_EnemiesQuietFrame(benchmark::State& state) {
    EnemyField field(false);
    for (auto _ : state) field.Frame();
}
BENCHMARK(BM_EnemiesQuietFrame)->Unit(benchmark::kMicrosecond);

void BM_EnemiesFiringFrame(benchmark::State& state) {
    EnemyField field(true);
    for (auto _ : state) field.Frame();
    state.counters["bullets"] = static_cast<double>(field.BulletCount());
}
// The first 10 s of game time: about 16 shots per cannon.
BENCHMARK(BM_EnemiesFiringFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
