// Each shipped stage played headless by its solution, as `zorvell
// verify-stages` plays it: the real time of the whole run (game host, scene
// load and every frame), the simulation speed in frames per second of real
// time, and the worst single frame.
//
//   build/release/bench/bench_StageSolutionBench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/AssetRoot.h"
#include "engine/log/Log.h"
#include "tools/stages/StageRun.h"
#include "tools/stages/StageVerifier.h"

namespace {

using engine::test::AssetsDir;

void BM_StageSolution(benchmark::State& state, tools::ShippedStage stage) {
    engine::ScriptError error;
    auto script = engine::InputScript::Load(stage.Solution, error);
    if (!script) {
        state.SkipWithError(error.ToString().c_str());
        return;
    }
    tools::StageRunDef def;
    def.AssetsDir = AssetsDir();
    def.StageId = stage.Id;
    def.Script = *script;
    def.StopAtOutcome = true;
    std::uint64_t frames = 0;
    double frameSeconds = 0.0, worst = 0.0;
    bool cleared = true;
    for (auto _ : state) {
        const tools::StageRunResult run = tools::PlayStage(def);
        frames += run.Stats.Frames;
        frameSeconds += run.Stats.WallSeconds;
        worst = std::max(worst, run.Stats.MaxWorkSeconds);
        cleared = cleared && run.Reached("goal");
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["sim_fps"] = frameSeconds > 0.0 ? static_cast<double>(frames) / frameSeconds : 0.0;
    state.counters["worst_frame_ms"] = 1000.0 * worst;
    if (!cleared) state.SkipWithError("the solution did not reach the goal");
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (const tools::ShippedStage& stage : tools::FindShippedStages(AssetsDir()))
        if (!stage.Template.empty() && !stage.Solution.empty())
            benchmark::RegisterBenchmark(stage.Name().c_str(), BM_StageSolution, stage)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
