// The legacy element arrays read with the point-to-polygon topology over grids of 10^4 and 10^5
// quads against the same scans without topology (the reference: points and polygons only), in an
// edit of the headless Modeler. Every reading is checked first (the counts, each quad in the
// lists of its four points, the validator); the summary gives the topology's cost over the plain
// scans (at most 3 times) and its growth from 10^4 to 10^5 quads (at most 13 times: the id sort's
// 10 log(10^5) / log(10^4) = 12.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
constexpr int kColumns = 100;
bool g_checkFailed = false;

bool Valid(int quads, bool topology)
{
    const int rows = quads / kColumns, points = (kColumns + 1) * (rows + 1);
    const char* why = "";
    if (!elements.allocated || elements.pntCount != points || elements.polCount != quads) return false;
    if (!ValidateElements(elements, &why)) return false;
    if (!topology) return elements.pntPols == nullptr;
    long uses = 0;
    for (int i = 0; i < elements.pntCount; ++i) uses += elements.pntPolCount[i];
    // An inner point of the grid is used by four quads.
    return uses == 4L * quads && elements.pntPolCount[kColumns + 2] == 4;
}

// The free pages of the heap given back between two readings, untimed: each reading then
// touches its blocks afresh, as the first reading of a command does, whatever the cases before it
// left.
void ReleaseFreePages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// One reading of the largest grid with topology before the first case: the allocator sizes its
// trim and mapping thresholds from the largest block freed so far, so that without it the case
// run first pays page faults on every reading that the later ones do not.
void WarmHeap()
{
    static bool warm = false;
    if (warm) return;
    warm = true;
    LwHost host;
    LwMeshBuilder(host.polygons).Grid(kColumns, 100000 / kColumns);
    editm = host.BeginEdit();
    freeElements();
    allocElements(0, 0, 0, 1, 0);
    freeElements();
    host.AbortEdit();
    editm = nullptr;
}

void LegacyElements(benchmark::State& state, bool topology)
{
    WarmHeap();
    const int quads = int(state.range(0));
    LwHost host;
    LwMeshBuilder(host.polygons).Grid(kColumns, quads / kColumns);
    editm = host.BeginEdit();
    freeElements();
    if (allocElements(0, 0, 0, topology, 0) != 1 || !Valid(quads, topology)) {
        g_checkFailed = true;
        state.SkipWithError("the reading is not the grid");
    } else {
        freeElements();
        const int points = (kColumns + 1) * (quads / kColumns + 1);
        bool counted = true;
        for (auto _ : state) {
            allocElements(0, 0, 0, topology, 0);
            counted = counted && elements.pntCount == points && elements.polCount == quads;
            freeElements();
            state.PauseTiming();
            ReleaseFreePages();
            state.ResumeTiming();
        }
        allocElements(0, 0, 0, topology, 0);
        if (!counted || !Valid(quads, topology)) {
            g_checkFailed = true;
            state.SkipWithError("a timed reading is not the grid");
        }
        state.SetItemsProcessed(state.iterations() * quads);
    }
    freeElements();
    host.AbortEdit();
    editm = nullptr;
}

BENCHMARK_CAPTURE(LegacyElements, topology, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LegacyElements, no_topology, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintLegacyElementsSummary(const BestTimeReporter& reporter)
{
    PrintPairSummary(reporter, "The legacy element arrays with topology against the plain scans (reference)",
                     "LegacyElements", "topology", "no_topology");
    const double t4 = BestTime(reporter, "LegacyElements/topology/10000");
    const double t5 = BestTime(reporter, "LegacyElements/topology/100000");
    const double p4 = BestTime(reporter, "LegacyElements/no_topology/10000");
    const double p5 = BestTime(reporter, "LegacyElements/no_topology/100000");
    if (t4 > 0 && t5 > 0 && p4 > 0 && p5 > 0)
        std::printf("topology over the plain scans: %.2f and %.2f (bound 3), 10^4 -> 10^5: %.2f (bound 13): %s\n",
                    t4 / p4, t5 / p5, t5 / t4, t4 / p4 <= 3 && t5 / p5 <= 3 && t5 / t4 <= 13 ? "within" : "OVER");
    return !g_checkFailed;
}
