// Reading the Modeler mesh into LwElements: 10^4 and 10^5 quads of a grid selected by polygons
// only (every vertex fetched through the host's point info) against the same quads with every
// point selected (the plain form: the scan delivers every vertex, none is fetched). Every read
// is checked by the validator and by its counts before it is timed; the summary gives the time
// per quad, the polygon-only read over the plain one and the growth from 10^4 to 10^5 quads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/foundation/Language.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "testing/host/BestTimeReporter.h"

namespace {
constexpr int kColumns = 100;

// What a selection-set read of the grid must give: every quad with its four points, every grid
// point once, each quad in the lists of its four points; the polygon-only read lists the points
// in the order the quads first use them.
bool Valid(const LwElements& e, const LwHost& host, int quads, bool polygonOnly, std::string& why)
{
    const char* fault = nullptr;
    const int rows = quads / kColumns, points = (kColumns + 1) * (rows + 1);
    if (!e.Check(&fault)) why = fault;
    else if (e.PolCount() != quads) why = "not every quad was read";
    else if (e.PntCount() != points) why = "not every grid point was read once";
    else if (e.pntElems.PoolCount() < 4 * quads) why = "a quad is missing from its points' lists";
    else if (e.InPntID(polygonOnly ? 1 : 2) != host.polygons.Point(polygonOnly ? 1 : 2))
        why = "the points are out of order";
    else if (polygonOnly && e.InPntID(2) != host.polygons.Point(kColumns + 2))
        why = "the fetched points are out of order";
    else return true;
    return false;
}

void Read(benchmark::State& state, bool polygonOnly)
{
    const int quads = int(state.range(0));
    LwHost host;
    const GlobalFunc previous = SetGlobalFunc(&LwHost::Global);
    LwMeshBuilder b(host.polygons);
    for (LwPolygonHandle q : b.Grid(kColumns, quads / kColumns)) b.SelectPolygon(q);
    if (!polygonOnly) b.SelectAllPoints();
    LwMeshEditOp* op = host.BeginEdit();
    LwElements e;
    e.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    std::string why;
    if (!Valid(e, host, quads, polygonOnly, why)) {
        state.SkipWithError(why.c_str());
        SetGlobalFunc(previous);
        return;
    }
    for (auto _ : state) {
        e.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        benchmark::DoNotOptimize(e.PntCount());
    }
    if (!Valid(e, host, quads, polygonOnly, why)) state.SkipWithError(why.c_str());
    state.SetItemsProcessed(state.iterations() * quads);
    SetGlobalFunc(previous);
}

BENCHMARK_CAPTURE(Read, polygon_only, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, all_points, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

double Best(const BestTimeReporter& r, const char* kind, int quads)
{
    auto it = r.best.find(std::string("Read/") + kind + "/" + std::to_string(quads));
    return it == r.best.end() ? -1.0 : it->second;
}
}  // namespace

void PrintPlatesSummary(const BestTimeReporter& reporter);  // PlatesBench.cpp

int main(int argc, char** argv)
{
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nThe polygon-only read against the plain all-points read (reference), best times\n");
    std::printf("%-8s %14s %14s %10s %12s\n", "quads", "polygons ms", "all points ms", "ratio", "ns per quad");
    for (int quads : {10000, 100000}) {
        const double ours = Best(reporter, "polygon_only", quads), ref = Best(reporter, "all_points", quads);
        if (ours < 0 || ref < 0) continue;
        std::printf("%-8d %14.3f %14.3f %10.3f %12.1f\n", quads, ours * 1e-6, ref * 1e-6, ours / ref, ours / quads);
    }
    for (const char* kind : {"polygon_only", "all_points"}) {
        const double small = Best(reporter, kind, 10000), large = Best(reporter, kind, 100000);
        if (small > 0 && large > 0)
            std::printf("%s: 10^4 -> 10^5 quads takes %.2f times the time\n", kind, large / small);
    }
    PrintPlatesSummary(reporter);
    return 0;
}
