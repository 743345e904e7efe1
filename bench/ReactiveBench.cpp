// Cost of reactive delivery: one event through a subject to N subscribers, a
// reactive value change, an operator chain, and subscribe + dispose.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/reactive/Operators.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subject.h"

namespace {

using namespace engine;

// Measures how long an event takes to travel from a source through its operators to the
// subscribers. The subscribers add what they receive to a local sum, which is handed to
// DoNotOptimize after the loop so that the work counts as used. Subscriptions are held in locals
// that outlast the timed loop, except in the last benchmark, where creating and dropping one is
// the thing measured.
void SubjectOnNext(benchmark::State& state) {
    Subject<int> subject;
    std::vector<Subscription> subs;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) subs.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) subject.OnNext(++value);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SubjectOnNext)->Arg(1)->Arg(8)->Arg(64);

void ReactiveValueChange(benchmark::State& state) {
    ReactiveValue<int> value(0);
    long long sum = 0;
    Subscription s = value.Subscribe([&sum](int v) { sum += v; });
    int next = 0;
    // The value grows by one each time, so every call is a real change and none repeats the
    // current value.
    for (auto _ : state) value.SetValue(++next);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(ReactiveValueChange);

void WhereSelectChain(benchmark::State& state) {
    Subject<int> subject;
    long long sum = 0;
    // Of the inputs 1, 2, 3, 4 the odd ones stop at Where, and 2 and 4 arrive as 6 and 12. Results
    // keep growing, so DistinctUntilChanged compares each one but drops none.
    Subscription s = subject.Where([](int v) { return v % 2 == 0; })
                         .Select([](int v) { return v * 3; })
                         .DistinctUntilChanged()
                         .Subscribe([&sum](int v) { sum += v; });
    int value = 0;
    for (auto _ : state) subject.OnNext(++value);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(WhereSelectChain);

void SubscribeFirstUntilDispose(benchmark::State& state) {
    Subject<Unit> goal;
    Subject<Unit> dead;
    int hits = 0;
    for (auto _ : state) {
        // Neither subject ever emits, so hits stays 0; s ends with each iteration, which puts its
        // disposal in the timing.
        Subscription s = goal.TakeUntil(dead).First().Subscribe([&hits] { ++hits; });
        benchmark::DoNotOptimize(s);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(SubscribeFirstUntilDispose);

}  // namespace

BENCHMARK_MAIN();
