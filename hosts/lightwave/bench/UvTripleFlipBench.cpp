// The make triple command in an lwhost run over 10^4 and 10^5 selected quads with a UV map, against
// a loop of TriplePolygonUV on the same faces read. Each result is checked first: two triangles a
// quad from both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

int Activate_q_MakeTriple(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
bool g_checkFailed = false;
constexpr int kColumns = 100;

// quads / kColumns rows of kColumns unit quads, all selected, with a per-point "Texture" map.
void BuildGrid(LwHost& host, int quads)
{
    LwMeshBuilder b(host.polygons);
    LwVertexMap* uv = b.Map(kLwMapTXUV, "Texture", 2);
    const int rows = quads / kColumns;
    for (LwPolygonHandle h : b.Grid(kColumns, rows)) b.SelectPolygon(h);
    for (int k = 0; k < host.polygons.PointCount(); ++k) {
        const LwCorePoint* p = host.polygons.Point(k);
        b.Value(uv, k, {float(p->xyz[0] / kColumns), float(p->xyz[1] / rows)});
    }
}

struct Session {
    // The host first, then the module started with it current (as the tool tests do).
    Session()
    {
        NewHost();
        SetGlobalFunc(nullptr);
        value = Startup();
        host->MakeCurrent();
    }
    void NewHost()
    {
        host.reset();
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

bool RunTriple(Session& s, int quads)
{
    {
        LwToolRun run(*s.host);
        if (run.Command(&Activate_q_MakeTriple) != 0) return false;
    }
    return int(s.host->polygons.Polygons(kLwTypeFACE).size()) == 2 * quads;
}

void MakeTripleCommand(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s;
    BuildGrid(*s.host, quads);
    if (!RunTriple(s, quads)) {
        g_checkFailed = true;
        state.SkipWithError("the command does not leave two triangles a quad");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.NewHost();
        BuildGrid(*s.host, quads);
        state.ResumeTiming();
        if (!RunTriple(s, quads)) {
            g_checkFailed = true;
            state.SkipWithError("a timed run does not leave two triangles a quad");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

// TriplePolygonUV over every face read as the command reads them, copied afresh for each run.
void MakeTripleLoop(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s;
    BuildGrid(*s.host, quads);
    LwElements elements;
    LwMeshEditOp* op = s.host->BeginEdit();
    elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    GObj gobj(elements);
    gobj.m_polys.AddFromElem(true, true, true, false);
    const Polys& read = gobj.m_polys;
    // The command's room for the triangles made first here too: both split in linear time.
    const auto loop = [quads](Polys& work) {
        work.pols.ReAllocMem(work.pols.Count() + 2 * quads);
        for (int j = 0; j < work.uvMaps.Count(); ++j)
            if (PolysUVMap* map = work.uvMaps.MapAt(j))
                map->polUV.Reserve(map->polUV.Count() + 2 * quads,
                                   map->polUV.RoomEntries() + map->polUV.DeadEntries() + 6 * quads);
        for (int k = 0, n = work.pols.Count(); k < n; ++k) work.TriplePolygonUV(k, 1.5873015873015873e-6);
    };
    {
        Polys work(read);
        loop(work);
        int triangles = 0;
        for (int k = 0; k < work.pols.Count(); ++k) triangles += work.pols[k] && work.pols[k]->chain.m_count == 3;
        if (read.pols.Count() != quads || triangles != 2 * quads) {
            g_checkFailed = true;
            state.SkipWithError("the loop does not make two triangles a quad");
            s.host->AbortEdit();
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<Polys>(read);
        state.ResumeTiming();
        loop(*work);
        state.PauseTiming();
        work.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * quads);
    elements.Bind(nullptr);
    s.host->AbortEdit();
}

BENCHMARK(MakeTripleCommand)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeTripleLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PrintPair(const BestTimeReporter& reporter, const char* ours, const char* plain, int small, int large)
{
    std::printf("%-8s %14s %14s %8s\n", "quads", ours, plain, "ratio");
    for (int n : {small, large}) {
        const double a = BestTime(reporter, std::string(ours) + "/" + std::to_string(n));
        const double b = BestTime(reporter, std::string(plain) + "/" + std::to_string(n));
        if (a > 0 && b > 0) std::printf("%-8d %14.3f %14.3f %8.3f\n", n, a * 1e-6, b * 1e-6, a / b);
    }
    for (const char* kind : {ours, plain}) {
        const double a = BestTime(reporter, std::string(kind) + "/" + std::to_string(small));
        const double b = BestTime(reporter, std::string(kind) + "/" + std::to_string(large));
        if (a > 0 && b > 0) std::printf("%s: 10x the quads takes %.2f times the time\n", kind, b / a);
    }
}
}  // namespace

bool PrintUvTripleFlipSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nMake triple: the command in lwhost against a loop of TriplePolygonUV (goal: at most 2; 10x the "
        "quads at most 11x the time)\n");
    PrintPair(reporter, "MakeTripleCommand", "MakeTripleLoop", 10000, 100000);
    return !g_checkFailed;
}
