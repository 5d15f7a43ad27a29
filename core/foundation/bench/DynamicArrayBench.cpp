// DynamicArray appends against std::vector::push_back.
#include "core/foundation/DynamicArray.h"

#include <benchmark/benchmark.h>

#include "testing/host/BestTimeReporter.h"

#include <vector>

namespace {

// Appends with the step the caller names (1 is the common single append, 1024 a long list).
void BM_DynamicArrayAppend(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int step = static_cast<int>(state.range(1));
    for (auto _ : state) {
        // Built and destroyed inside the timed loop, so each iteration starts from an empty array
        // and the cost of obtaining and releasing memory is included.
        DynamicArray<int> a;
        // The returned pointer must be stored back each time, because an append may move the
        // elements to a new block.
        for (int i = 0; i < n; ++i) a.m_array = AddItemRefToArray(a.m_array, a.m_count, a.m_capacity, i, step);
        benchmark::DoNotOptimize(a.m_array);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Sized once, then filled in place.
void BM_DynamicArrayReAllocFill(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DynamicArray<int> a;
        // One sizing call comes before the loop, so the loop itself is plain stores with no
        // capacity test per element.
        int* p = a.ReAlloc(n);
        for (int i = 0; i < n; ++i) p[i] = i;
        benchmark::DoNotOptimize(a.m_array);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_VectorPushBack(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // No reserve call, so the vector's own regrowth is timed as well.
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The first argument is the element count and the second the step, read as range(0) and range(1).
BENCHMARK(BM_DynamicArrayAppend)
    ->Args({1000, 1})
    ->Args({1000, 1024})
    ->Args({1000000, 1})
    ->Args({1000000, 1024})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DynamicArrayReAllocFill)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorPushBack)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

KALDO_BENCHMARK_MAIN();
