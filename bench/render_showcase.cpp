// Cost of one frame of the showcase scene scaled up to 300 drawn objects at
// 540×960 on SDL's software renderer: the render pass (projection, shading,
// sorting into the draw list) plus the drawing itself, and the two apart.
//
//   build/release/bench/bench_render_showcase [--benchmark_filter=...]
// With ZORVELL_BENCH_SCREENSHOT=path the last frame is also saved as a PNG.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "common/AssetRoot.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Render.h"
#include "platform/render/SdlDrawer.h"

namespace {

using namespace engine;

constexpr glm::ivec2 SIZE{540, 960};
constexpr int OBJECTS = 300;

// The showcase scene with copies of its crate, character, sparks and comet
// laid out in a grid until the scene holds OBJECTS drawn objects.
struct ScaledShowcase {
    ScaledShowcase() {
        Assets::SetRoot(engine::test::AssetsDir());
        Screen::SetSize(SIZE);
        RegisterRenderComponents(ComponentRegistry::Global());
        if (!Assets::RegisterSceneFile(engine, "Showcase") || !engine.LoadSceneNow("Showcase")) std::abort();
        const char* names[] = {"Crate", "Character", "Sparks", "Orbit"};
        int drawn = static_cast<int>(engine.FindObjectsOfType<MeshRenderer>().size() +
                                     engine.FindObjectsOfType<ParticleSystem>().size());
        for (int i = 0; drawn < OBJECTS; ++i) {
            const GameObject* original = engine.Find(names[i % 4]);
            const glm::vec3 at{-3.0f + static_cast<float>(i % 7),
                               -0.5f + 1.15f * static_cast<float>((i / 7) % 8),
                               0.5f + 0.6f * static_cast<float>(i / 56)};
            GameObject& copy = engine.Instantiate(*original, at, original->GetTransform().Rotation());
            copy.GetTransform().SetLocalScale(original->GetTransform().LocalScale() * 0.45f);
            drawn += static_cast<int>(copy.GetComponentsInChildren<MeshRenderer>().size() +
                                      copy.GetComponentsInChildren<ParticleSystem>().size());
        }
        drawer = platform::SdlDrawer::CreateSoftware(SIZE);
        for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);  // particles and trails under way
    }
    ~ScaledShowcase() {
        if (const char* path = std::getenv("ZORVELL_BENCH_SCREENSHOT")) {
            drawer->Draw(render.GetDrawList());
            drawer->SavePng(path);
        }
    }

    Engine engine;
    RenderSystem render{engine};
    std::unique_ptr<platform::SdlDrawer> drawer;
};

void BM_ShowcaseFrame(benchmark::State& state) {
    ScaledShowcase scene;
    for (auto _ : state) {
        scene.engine.Frame(1.0f / 60.0f);
        scene.drawer->Draw(scene.render.GetDrawList());
    }
    state.counters["triangles"] = static_cast<double>(scene.render.WorldTriangleCount());
    state.SetLabel("whole frame: simulation, render pass, software drawing");
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond);

void BM_RenderPassOnly(benchmark::State& state) {
    ScaledShowcase scene;
    for (auto _ : state) scene.render.BuildFrame();
    state.counters["triangles"] = static_cast<double>(scene.render.WorldTriangleCount());
}
BENCHMARK(BM_RenderPassOnly)->Unit(benchmark::kMillisecond);

void BM_SoftwareDrawOnly(benchmark::State& state) {
    ScaledShowcase scene;
    scene.render.BuildFrame();
    for (auto _ : state) scene.drawer->Draw(scene.render.GetDrawList());
}
BENCHMARK(BM_SoftwareDrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
