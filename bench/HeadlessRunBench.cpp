// Cost of one frame of the headless loop on the engine showcase: the engine
// frame alone (physics, updates, the render pass building the draw list and
// the UI), and the same frame drawn into a software surface, which is what a
// screenshot frame (and, roughly, a window frame before vsync) costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "common/AssetRoot.h"
#include "engine/render/Screen.h"
#include "host/GameHost.h"
#include "platform/render/SdlDrawer.h"

namespace {

using engine::test::AssetsDir;

// The game's host on the showcase, in a fresh data directory.
struct Showcase {
    Showcase() {
        std::string pattern = "/tmp/zorvell-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        host::RunInputs inputs;
        inputs.DataDir = dir;
        inputs.AssetsDir = AssetsDir();
        host::RunOptions options;
        options.Headless = true;
        engine::Screen::SetSize(options.Size);
        game = std::make_unique<host::GameHost>(inputs, options);
        if (!game->GetEngine().LoadSceneNow("Showcase")) std::abort();
    }
    ~Showcase() {
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    std::unique_ptr<host::GameHost> game;
};

void BM_ShowcaseFrame(benchmark::State& state) {
    Showcase showcase;
    engine::Engine& engine = showcase.game->GetEngine();
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["triangles"] = static_cast<double>(showcase.game->Render().WorldTriangleCount());
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMicrosecond);

void BM_ShowcaseFrameDrawnInSoftware(benchmark::State& state) {
    Showcase showcase;
    engine::Engine& engine = showcase.game->GetEngine();
    auto drawer = platform::SdlDrawer::CreateSoftware(engine::Screen::Size());
    if (!drawer) {
        state.SkipWithError("no software renderer");
        return;
    }
    showcase.game->SetTextMeasurer(&drawer->Measurer());
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        drawer->Draw(showcase.game->Render().GetDrawList());
    }
    showcase.game->SetTextMeasurer(nullptr);
}
BENCHMARK(BM_ShowcaseFrameDrawnInSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
