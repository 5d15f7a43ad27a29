// The cap-hole tool's click in an lwhost run over wavy grids of 10^3 and 10^4 quads with one
// 16-corner hole (the grid's rim closed by one back polygon), against the reading it starts from:
// allocElements with topology and AllocEdges alone over the same mesh. The cap (14 triangles on
// the hole's points) is checked first.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/legacy/edges.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/q_CapHoleTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
bool g_checkFailed = false;

struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
    }
    ~Session()
    {
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
};

// nx × ny quads over a wavy surface without the 4 × 4 quads in the middle, the rim closed by one
// polygon; the hole's 16 points.
std::set<int> BuildGrid(LwHost& host, int nx, int ny)
{
    LwMeshBuilder b(host.polygons);
    const auto at = [&](int i, int j) { return j * (nx + 1) + i; };
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) b.Point({double(i), double(j), 0.3 * std::sin(0.7 * i) * std::cos(0.9 * j)});
    const int i0 = nx / 2 - 2, j0 = ny / 2 - 2;
    std::set<int> hole;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            if (i >= i0 && i < i0 + 4 && j >= j0 && j < j0 + 4) continue;
            b.SelectPolygon(b.Polygon(kLwTypeFACE, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}));
        }
    for (int k = 0; k <= 4; ++k) hole.insert({at(i0 + k, j0), at(i0 + k, j0 + 4), at(i0, j0 + k), at(i0 + 4, j0 + k)});
    // The rim, the other way round.
    std::vector<int> rim;
    for (int i = nx; i >= 0; --i) rim.push_back(at(i, 0));
    for (int j = 1; j <= ny; ++j) rim.push_back(at(0, j));
    for (int i = 1; i <= nx; ++i) rim.push_back(at(i, ny));
    for (int j = ny - 1; j >= 1; --j) rim.push_back(at(nx, j));
    b.Polygon(kLwTypeFACE, rim);
    return hole;
}

// One click: the triangles written on the hole's points (0 when anything else was written); the
// build rolled back so the next click caps again.
int Click(LwHost& host, std::size_t before, const std::set<const void*>& holeIds)
{
    LwToolRun run(host);
    if (run.Activate(&Activate_q_CapHoleTool) != 0) return 0;
    options->capPolygonsType = 0;
    run.Down("Top", {0.5, 0.5, 0});
    const auto faces = host.polygons.Polygons(kLwTypeFACE);
    int caps = 0;
    bool other = false;
    for (std::size_t k = 0; k < faces.size(); ++k) {
        bool onHole = faces[k]->ids.size() == 3;
        for (LwPntID id : faces[k]->ids) onHole = onHole && holeIds.count(id);
        caps += onHole;
    }
    other = faces.size() < before;
    run.End(false);
    run.Done();
    return other ? 0 : caps;
}

std::set<const void*> HoleIds(LwHost& host, const std::set<int>& hole)
{
    std::set<const void*> ids;
    LwMeshEditOp* op = host.BeginEdit();
    editm = op;
    if (allocElements(0, 0, 0, 1, 0) == 1)
        for (int p : hole)
            if (p < elements.pntCount) ids.insert(elements.pntIDs[p]);
    freeElements();
    editm = nullptr;
    host.AbortEdit();
    return ids;
}

// The reading alone: the element arrays with topology and the border edges; the edge count.
int Reading(LwHost& host)
{
    LwMeshEditOp* op = host.BeginEdit();
    editm = op;
    int count = -1;
    if (allocElements(0, 0, 0, 1, 0) == 1 && AllocEdges() == 1) count = edges.edgeCount;
    freeEdges();
    freeElements();
    editm = nullptr;
    host.AbortEdit();
    return count;
}

void Grid(int quads, int& nx, int& ny)
{
    nx = quads == 1000 ? 40 : 100;
    ny = quads / nx;
}

void CapHoleClick(benchmark::State& state)
{
    int nx = 0, ny = 0;
    Grid(int(state.range(0)), nx, ny);
    Session s;
    const std::set<const void*> ids = HoleIds(*s.host, BuildGrid(*s.host, nx, ny));
    const std::size_t before = s.host->polygons.Polygons(kLwTypeFACE).size();
    if (ids.size() != 16 || Click(*s.host, before, ids) != 14) {
        g_checkFailed = true;
        state.SkipWithError("the 16-corner hole is not capped with 14 triangles");
        return;
    }
    for (auto _ : state)
        if (Click(*s.host, before, ids) != 14) {
            g_checkFailed = true;
            state.SkipWithError("a timed click's cap differs");
            return;
        }
    state.SetItemsProcessed(state.iterations() * nx * ny);
}

void CapHoleReading(benchmark::State& state)
{
    int nx = 0, ny = 0;
    Grid(int(state.range(0)), nx, ny);
    Session s;
    BuildGrid(*s.host, nx, ny);
    // The 16 open edges of the hole.
    if (Reading(*s.host) != 16) {
        g_checkFailed = true;
        state.SkipWithError("the reading's open edges are not the hole's 16");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Reading(*s.host));
    state.SetItemsProcessed(state.iterations() * nx * ny);
}
}  // namespace

BENCHMARK(CapHoleClick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(CapHoleReading)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

bool PrintCapHoleSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nCap-hole tool: one click's build in lwhost against allocElements with topology and AllocEdges "
        "(goal: at most 3; 10x at most 13x)\n%-9s %12s %12s %8s\n",
        "quads", "click", "reading", "ratio");
    PrintRatioRows(reporter, "CapHoleClick", "CapHoleReading", 1000, 10000);
    for (const char* kind : {"CapHoleClick", "CapHoleReading"}) {
        const double s = BestTime(reporter, std::string(kind) + "/1000");
        const double l = BestTime(reporter, std::string(kind) + "/10000");
        if (s > 0 && l > 0) std::printf("%s: 10x the quads takes %.2f times the time\n", kind, l / s);
    }
    return !g_checkFailed;
}
