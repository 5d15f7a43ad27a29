// Class tests over the class table: one probe per level of the chain, nothing allocated.
#include "core/cell/model/Cell.h"

#include <benchmark/benchmark.h>

#include "testing/host/BestTimeReporter.h"

#include <string>

namespace {

Cell* MakeNothing() { return nullptr; }

// A table of 412 classes (the size of the largest deliverable), the first eight forming one
// chain of seven levels above Cell.
unsigned long long g_bases[412];
template <int I>
unsigned long long BaseOf()
{
    return g_bases[I];
}

unsigned long long KeyOf(int i) { return Crc64OfName(("BenchClass" + std::to_string(i)).c_str()); }

template <int... I>
void RegisterAll(std::integer_sequence<int, I...>)
{
    // A list rather than a fold: a fold of 412 calls nests deeper than clang allows.
    unsigned long long (*const bases[])() = {&BaseOf<I>...};
    for (int i = 0; i < int(sizeof...(I)); ++i)
        Cell::RegisterDescriptor(KeyOf(i), s_CellDescriptor{&MakeNothing, bases[i]});
}

void SetUpTable()
{
    static bool done = false;
    if (done) return;
    done = true;
    Cell::StartCellTable();
    Cell::Register<Cell>();
    for (int i = 0; i < 412; ++i) g_bases[i] = i > 0 && i < 8 ? KeyOf(i - 1) : Cell::kShortKey;
    RegisterAll(std::make_integer_sequence<int, 412>());
}

void BM_IsInheritedSevenLevels(benchmark::State& state)
{
    SetUpTable();
    const unsigned long long leaf = KeyOf(7);
    for (auto _ : state) benchmark::DoNotOptimize(Cell::IsInherited(leaf, Cell::kShortKey));
}
BENCHMARK(BM_IsInheritedSevenLevels);

void BM_IsInheritedMiss(benchmark::State& state)
{
    SetUpTable();
    const unsigned long long leaf = KeyOf(7);
    const unsigned long long other = KeyOf(100);
    for (auto _ : state) benchmark::DoNotOptimize(Cell::IsInherited(leaf, other));
}
BENCHMARK(BM_IsInheritedMiss);

void BM_IsInheritedDirect(benchmark::State& state)
{
    SetUpTable();
    const unsigned long long k = KeyOf(200);
    for (auto _ : state) benchmark::DoNotOptimize(Cell::IsInherited(k, Cell::kShortKey));
}
BENCHMARK(BM_IsInheritedDirect);

}  // namespace

KALDO_BENCHMARK_MAIN();
