// The surface-to-edges command in an lwhost run over grids of 10^3 and 10^4 selected quads against
// the direct calls on the same elements: the selection read, GObj::CONVERT_Polys_Curs and
// LwElements::WriteCurs in one edit. Before the timing both write the same curves (count and
// vertex count of the 'CUR2' polygons) and the command leaves no face; each timed run's grid is
// built again (the command) or its edit rolled back (the direct calls) outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/curves/Curs.h"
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

int Activate_q_SurfaceToEdges(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
bool g_checkFailed = false;
constexpr int kColumns = 100;

// The module started in a temporary HOME over a host of one foreground layer holding the grid.
struct Session {
    explicit Session(int quads) : quads(quads)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        NewHost();
    }
    // A host of its own for each grid (the stand-in's mesh clears in quadratic time).
    void NewHost()
    {
        host.reset();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        host->layerListScripted = true;
        host->layerListText = "1";
        LwMeshBuilder b(host->polygons);
        for (LwPolygonHandle h : b.Grid(kColumns, quads / kColumns)) b.SelectPolygon(h);
    }
    ~Session()
    {
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    bool Command()
    {
        LwToolRun run(*host);
        return run.Command(&Activate_q_SurfaceToEdges) == 0;
    }
    // The curves written: their count and their vertices.
    std::pair<std::size_t, std::size_t> Curves() const
    {
        std::size_t n = 0, v = 0;
        for (LwPolygonHandle h : host->polygons.Polygons(kLwTypeCUR2)) {
            ++n;
            v += static_cast<const LwCorePolygon*>(h)->ids.size();
        }
        return {n, v};
    }
    TempHome home;
    int quads;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
};

// The direct calls in an edit of their own, left open for the caller to roll back.
void Direct(LwHost& host)
{
    LwElements elements;
    LwMeshEditOp* op = host.BeginEdit();
    elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
    GObj gobj(elements);
    gobj.m_polys.AddFromElem(true, true, true, false);
    Curs curves(&elements);
    GObj::CONVERT_Polys_Curs(curves, gobj.m_polys);
    elements.WriteCurs(curves.curs, curves.pnts, "Nurbs Curve", nullptr);
    elements.Bind(nullptr);
}

// The command's curves equal the direct calls' and no face is left.
bool SameCurves(int quads)
{
    Session s(quads);
    Direct(*s.host);
    const auto direct = s.Curves();
    s.host->AbortEdit();
    if (!s.Command()) return false;
    return direct.first > 0 && s.Curves() == direct && s.host->polygons.Polygons(kLwTypeFACE).empty();
}

void SurfToCurvsCommand(benchmark::State& state)
{
    const int quads = int(state.range(0));
    if (!SameCurves(quads)) {
        g_checkFailed = true;
        state.SkipWithError("the command's curves are not the direct calls'");
        return;
    }
    Session s(quads);
    for (auto _ : state) {
        state.PauseTiming();
        s.NewHost();
        state.ResumeTiming();
        if (!s.Command()) {
            g_checkFailed = true;
            state.SkipWithError("the command refused");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

void SurfToCurvsDirect(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s(quads);
    for (auto _ : state) {
        Direct(*s.host);
        state.PauseTiming();
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

BENCHMARK(SurfToCurvsCommand)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfToCurvsDirect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintCurveEditSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nSurf To Curvs: the command in lwhost against CONVERT_Polys_Curs and WriteCurs called directly (goal: at "
        "most 1.5; 10x the quads at most 11x the time)\n");
    std::printf("%-8s %12s %12s %8s\n", "quads", "command ms", "direct ms", "ratio");
    for (int quads : {1000, 10000}) {
        const double a = BestTime(reporter, "SurfToCurvsCommand/" + std::to_string(quads));
        const double b = BestTime(reporter, "SurfToCurvsDirect/" + std::to_string(quads));
        if (a > 0 && b > 0) std::printf("%-8d %12.3f %12.3f %8.3f\n", quads, a * 1e-6, b * 1e-6, a / b);
    }
    for (const char* kind : {"SurfToCurvsCommand", "SurfToCurvsDirect"}) {
        const double small = BestTime(reporter, std::string(kind) + "/1000");
        const double large = BestTime(reporter, std::string(kind) + "/10000");
        if (small > 0 && large > 0)
            std::printf("%s: 10^3 -> 10^4 quads takes %.2f times the time\n", kind, large / small);
    }
    return !g_checkFailed;
}
