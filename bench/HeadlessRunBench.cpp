// Cost of one frame of the headless loop on the engine showcase: the engine
// frame alone (physics, updates, the render pass building the draw list and
// the UI), and the same frame drawn into a software surface, which is what a
// screenshot frame (and, roughly, a window frame before vsync) costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameHost.h"
#include "engine/render/Screen.h"
#include "platform/render/SdlDrawer.h"

namespace {

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("ZORVELL_ASSETS"); env && *env) return env;
    return ZORVELL_SOURCE_DIR "/assets";
}

// The app's host on the showcase, in a fresh data directory.
struct Showcase {
    Showcase() {
        std::string pattern = "/tmp/zorvell-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        app::RunInputs inputs;
        inputs.DataDir = dir;
        inputs.AssetsDir = AssetsDir();
        app::AppOptions options;
        options.Headless = true;
        engine::Screen::SetSize(options.Size);
        host = std::make_unique<app::GameHost>(inputs, options);
        if (!host->GetEngine().LoadSceneNow("Showcase")) std::abort();
    }
    ~Showcase() {
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    std::unique_ptr<app::GameHost> host;
};

void BM_ShowcaseFrame(benchmark::State& state) {
    Showcase showcase;
    engine::Engine& engine = showcase.host->GetEngine();
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["triangles"] = static_cast<double>(showcase.host->Render().WorldTriangleCount());
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMicrosecond);

void BM_ShowcaseFrameDrawnInSoftware(benchmark::State& state) {
    Showcase showcase;
    engine::Engine& engine = showcase.host->GetEngine();
    auto drawer = platform::SdlDrawer::CreateSoftware(engine::Screen::Size());
    if (!drawer) {
        state.SkipWithError("no software renderer");
        return;
    }
    showcase.host->SetTextMeasurer(&drawer->Measurer());
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        drawer->Draw(showcase.host->Render().GetDrawList());
    }
    showcase.host->SetTextMeasurer(nullptr);
}
BENCHMARK(BM_ShowcaseFrameDrawnInSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
