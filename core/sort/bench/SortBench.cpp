// SortArray against std::sort and std::stable_sort on int and double arrays.
// Each iteration copies an input into a work buffer and sorts it; the copy costs the same
// for every contender. Short arrays take their input in turn from a pool of different ones,
// so that the branch predictor cannot learn one fixed input. Every input is sorted once and checked
// (ascending, the same values) before the timing.

#include "core/sort/Sort.h"

#include <benchmark/benchmark.h>

#include "testing/host/BestTimeReporter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

enum Pattern { kRandom, kSorted, kReversed, kFewDistinct };
const char* const kPatternName[] = {"random", "sorted", "reversed", "few-distinct"};

template <class T>
std::vector<T> MakeInput(int n, int pattern, unsigned seed)
{
    std::mt19937_64 rng(0x5EEDu + unsigned(n) * 7919u + seed);
    std::vector<T> v(n);
    for (int i = 0; i < n; ++i) {
        if (pattern == kFewDistinct) v[i] = T(rng() % 8);
        else if constexpr (std::is_same_v<T, int>) v[i] = int(std::uint32_t(rng()));
        else v[i] = double(rng() >> 11) * 0x1p-53 * 2000.0 - 1000.0;
    }
    if (pattern == kSorted) std::sort(v.begin(), v.end());
    if (pattern == kReversed) std::sort(v.begin(), v.end(), [](T a, T b) { return b < a; });
    return v;
}

struct WithSortArray {
    template <class T>
    static void Run(std::vector<T>& v)
    {
        SortArray(v.data(), 0, int(v.size()) - 1);
    }
};
struct WithStdSort {
    template <class T>
    static void Run(std::vector<T>& v)
    {
        std::sort(v.begin(), v.end());
    }
};
struct WithStdStableSort {
    template <class T>
    static void Run(std::vector<T>& v)
    {
        std::stable_sort(v.begin(), v.end());
    }
};

// An order-free sum of the values' bits: a sort keeps it.
template <class T>
std::uint64_t BitSum(const std::vector<T>& v)
{
    std::uint64_t s = 0;
    for (const T& x : v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &x, sizeof x);
        s += b * 0x9E3779B97F4A7C15ull + (b >> 29);
    }
    return s;
}

// Every input sorted once: the result ascending and its values the input's.
template <class T, class Algo>
bool SortsAll(const std::vector<std::vector<T>>& inputs)
{
    for (const std::vector<T>& input : inputs) {
        std::vector<T> v(input);
        Algo::Run(v);
        if (!std::is_sorted(v.begin(), v.end()) || BitSum(v) != BitSum(input)) return false;
    }
    return true;
}

template <class T, class Algo>
void BM_Sort(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int pattern = int(state.range(1));
    const int pool = std::max(1, std::min(256, (1 << 18) / n));
    std::vector<std::vector<T>> inputs;
    for (int i = 0; i < pool; ++i) inputs.push_back(MakeInput<T>(n, pattern, unsigned(i)));
    if (!SortsAll<T, Algo>(inputs)) {
        state.SkipWithError("a sorted input is out of order or lost values");
        return;
    }
    std::vector<T> work(n);
    int next = 0;
    for (auto _ : state) {
        const std::vector<T>& input = inputs[next];
        next = next + 1 == pool ? 0 : next + 1;
        std::copy(input.begin(), input.end(), work.begin());
        Algo::Run(work);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel(kPatternName[pattern]);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{8, 15, 16, 1000, 1000000}, {kRandom, kSorted, kReversed, kFewDistinct}});
    b->ArgNames({"n", "pattern"});
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Sort, int, WithSortArray)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Sort, int, WithStdSort)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Sort, int, WithStdStableSort)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Sort, double, WithSortArray)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Sort, double, WithStdSort)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Sort, double, WithStdStableSort)->Apply(Sizes);

KALDO_BENCHMARK_MAIN();
