// The whole finger-scale judgement of each shipped stage (`zorvell
// verify-stages` for one stage, in this process): CPU seconds per stage
// (goal: at most 2), the runs it plays and the simulated frames per CPU
// second; and the same with the draw list built every frame, to show what
// skipping it saves.
//
//   build/release/bench/bench_StageJudgeBench --benchmark_counters_tabular=true
//   build/release/bench/bench_StageJudgeBench --benchmark_filter='Stage_007'
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/AssetRoot.h"
#include "engine/log/Log.h"
#include "tools/stages/StageVerifier.h"

namespace {

using engine::test::AssetsDir;

void BM_JudgeStage(benchmark::State& state, tools::ShippedStage stage, bool drawList) {
    tools::VerifyDef def;
    def.AssetsDir = AssetsDir();
    def.BuildDrawList = drawList;
    double cpu = 0.0;
    int runs = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const tools::StageVerdict verdict = tools::VerifyStage(stage, def);
        cpu += verdict.CpuSeconds;
        runs += verdict.Runs;
        frames += verdict.Stats.Frames;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / iterations;
    state.counters["runs"] = runs / iterations;
    state.counters["frames"] = static_cast<double>(frames) / iterations;
    state.counters["frames_per_cpu_s"] = cpu > 0.0 ? static_cast<double>(frames) / cpu : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (const tools::ShippedStage& stage : tools::FindShippedStages(AssetsDir())) {
        if (stage.Template.empty() || stage.Solution.empty()) continue;
        for (const bool drawList : {false, true})
            benchmark::RegisterBenchmark((stage.Name() + (drawList ? "/draw_list" : "")).c_str(),
                                         BM_JudgeStage, stage, drawList)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
