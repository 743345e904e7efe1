// Cost of the store's operations: every write is a committed, fsynced
// transaction, reads are single indexed look-ups.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/Prefs.h"

namespace {

// A store in a fresh directory under /tmp, removed afterwards.
struct TempStore {
    TempStore() {
        std::string pattern = "/tmp/zorvell-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Dir = pattern;
        Prefs = engine::Prefs::Open(Dir);
    }
    ~TempStore() {
        Prefs.reset();
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    std::filesystem::path Dir;
    std::unique_ptr<engine::Prefs> Prefs;
};

void BM_SetIntFile(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) store.Prefs->SetInt("ClearedLevel", ++i);
}
BENCHMARK(BM_SetIntFile);

void BM_SetStringFile(benchmark::State& state) {
    TempStore store;
    // Rewriting identical bytes changes no page and commits nothing, so the value alternates.
    std::string value(static_cast<std::size_t>(state.range(0)), 'A');
    for (auto _ : state) {
        value[0] = value[0] == 'A' ? 'B' : 'A';
        store.Prefs->SetString("SkinUnlocks", value);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetStringFile)->Arg(64)->Arg(4096);

void BM_GetIntFile(benchmark::State& state) {
    TempStore store;
    for (int k = 0; k < 100; ++k) store.Prefs->SetInt("key" + std::to_string(k), k);
    for (auto _ : state) benchmark::DoNotOptimize(store.Prefs->GetInt("key50"));
}
BENCHMARK(BM_GetIntFile);

void BM_SetIntInMemory(benchmark::State& state) {
    auto prefs = engine::Prefs::InMemory();
    int i = 0;
    for (auto _ : state) prefs->SetInt("ClearedLevel", ++i);
}
BENCHMARK(BM_SetIntInMemory);

void BM_OpenExisting(benchmark::State& state) {
    TempStore store;
    for (int k = 0; k < 100; ++k) store.Prefs->SetInt("key" + std::to_string(k), k);
    store.Prefs.reset();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::Open(store.Dir));
}
BENCHMARK(BM_OpenExisting);

}  // namespace

BENCHMARK_MAIN();
