// The Quad To Nurbs tool's build over a selected grid of 100 x 100 and 300 x 300 quads in an lwhost
// tool run (read, grids, one surface of control points, write, faces removed) against the
// reference, CalculateQuadGrids and AddCP called directly on the same mesh read once. Both nets
// are checked point for point before the timing; each timed edit is rolled back outside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/curves/NurbsSurface.h"
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/QuadNurbsTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
// The module started in a temporary HOME, a host with the n x n grid selected, the tool active.
struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        LwMeshBuilder b(host->polygons);
        for (LwPolygonHandle p : b.Grid(n, n)) b.SelectPolygon(p);
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_QuadNurbsTool) == 0 && options.Obj();
        if (ok) options.Obj()->quadNurbsConversionMode = 0;
    }
    ~Session()
    {
        if (run) {
            run->End(false);
            run->Done();
        }
        run.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The reference's mesh: the selected faces read once as the tool reads them.
struct Direct {
    explicit Direct(LwHost& host)
    {
        elements.AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, host.BeginEdit());
        polys = std::make_unique<Polys>(elements);
        polys->AddFromElem(true, true, false, false);
        polys->polTopo.AllocPntPolI();
    }
    ~Direct() { elements.Bind(nullptr); }
    // The grids and one surface of control points each; the surfaces made.
    int Once(Container<Surf>& out)
    {
        DynamicArray<int> quads;
        Container<GridArray<int>> polGrids, pntGrids;
        CalculateQuadGrids(*polys, quads, polGrids, pntGrids);
        for (int g = 0; g < pntGrids.Count(); ++g) {
            NSurf* s = new (std::nothrow) NSurf(polys->pnts);
            if (!s || !s->surface || !s->surface->AddCP(*pntGrids[g], nullptr)) {
                delete s;
                continue;
            }
            out.Move(s, 8);
        }
        return out.Count();
    }
    LwElements elements;
    std::unique_ptr<Polys> polys;
};

// The tool's one written surface decoded, against the reference's net: same shape and points.
bool Compare(Session& s, std::string& why)
{
    s.run->Build();
    LwElements e;
    e.AddLwMesh(LwElements::kReadAll, kLwTypeWSUR, kLwLayerPrimary, s.host->Edit());
    Points<double> pnts;
    DynamicArray<int> map;
    map.ReAlloc(e.PntCount());
    for (int k = 0; k < map.m_count; ++k) map[k] = -1;
    std::unique_ptr<Surf> made(e.PolCount() == 1 ? e.AcquireSurf(pnts, 0, map) : nullptr);
    e.Bind(nullptr);
    s.host->AbortEdit();
    const auto* ours = dynamic_cast<const NSurf*>(made.get());
    Direct d(*s.host);
    Container<Surf> ref;
    const auto* theirs = d.Once(ref) == 1 ? dynamic_cast<const NSurf*>(ref[0]) : nullptr;
    s.host->AbortEdit();
    if (!ours || !theirs) return (why = "not one surface each"), false;
    const auto &a = ours->surface->Pw, &b = theirs->surface->Pw;
    if (a.nRows != b.nRows || a.nCols != b.nCols) return (why = "the nets differ in shape"), false;
    for (int i = 0; i < a.nRows; ++i)
        for (int j = 0; j < a.nCols; ++j)
            if (a.rows[i][j].x != b.rows[i][j].x || a.rows[i][j].y != b.rows[i][j].y ||
                a.rows[i][j].z != b.rows[i][j].z || a.rows[i][j].w != b.rows[i][j].w)
                return (why = "the nets differ"), false;
    return true;
}
bool g_failed = false;

void QuadNurbs(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    Session s(n);
    std::string why;
    if (!s.ok || !Compare(s, why)) {
        g_failed = true;
        state.SkipWithError(why.empty() ? "the tool did not start" : why.c_str());
        return;
    }
    s.host->MakeCurrent();
    if (direct) {
        Direct d(*s.host);
        for (auto _ : state) {
            Container<Surf> out;
            benchmark::DoNotOptimize(d.Once(out));
        }
        s.host->AbortEdit();
    } else {
        for (auto _ : state) {
            s.run->Build();
            state.PauseTiming();
            benchmark::DoNotOptimize(s.host->polygons.Live().size());
            s.host->AbortEdit();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

BENCHMARK_CAPTURE(QuadNurbs, tool, false)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QuadNurbs, direct, true)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintQuadNurbsSummary(const BestTimeReporter& reporter)
{
    std::printf("\nQuad To Nurbs build against CalculateQuadGrids and AddCP (reference), best times\n");
    std::printf("%-8s %14s %14s %10s\n", "grid", "tool", "direct", "ratio");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 100 : 300;
        t[k][0] = BestTime(reporter, "QuadNurbs/tool/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "QuadNurbs/direct/" + std::to_string(n));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%3d x %-3d %13.3f %14.3f %10.3f\n", n, n, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("tool: 100 x 100 -> 300 x 300 takes %.2f times the time\n", t[1][0] / t[0][0]);
    if (t[0][1] > 0 && t[1][1] > 0)
        std::printf("direct: 100 x 100 -> 300 x 300 takes %.2f times the time\n", t[1][1] / t[0][1]);
    return !g_failed;
}
