// The Curves to Surface tool's press in an lwhost run against the core calls it is made of, in
// the same run: 10 and 100 unit circles inside a rectangle, "Make Holes" on, polygons, against
// CGroups and GObj::CONVERT_Groups_Polys on the same curves already read (in the same plane frame). Each result's face
// count is checked first (the rectangle with every circle as its hole: one face); a failed check
// fails the run. Goals: at most 3 times the reference, 10x the circles at most 11x the time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/q_CursToSurfTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
constexpr double kTol = 1.5873015873015873e-6;
bool g_checkFailed = false;

struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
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
    int Faces() const
    {
        int n = 0;
        for (const LwCorePolygon* p : host->polygons.Live()) n += p->type == kLwTypeFACE;
        return n;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
};

// n unit circles on a grid of 10 a row, 3 apart, inside the rectangle around them (y = 0).
void Shapes(Curs& c, int n)
{
    const int rows = (n + 9) / 10;
    const double w = 3.0 * 10 + 1, h = 3.0 * rows + 1;
    Curs::Pos rect;
    for (const V3& p : {V3(0, 0, 0), V3(w, 0, 0), V3(w, 0, h), V3(0, 0, h)}) rect.Add(p, 4);
    c.AddPolyLine(rect, true, -1, n + 1);
    for (int i = 0; i < n; ++i) {
        const V3 m(2.0 + 3.0 * (i % 10), 0, 2.0 + 3.0 * (i / 10));
        int on[4];
        const V3 ps[4] = {m + V3(1, 0, 0), m + V3(0, 0, 1), m + V3(-1, 0, 0), m + V3(0, 0, -1)};
        const V3 cs[4] = {m + V3(1, 0, 1), m + V3(-1, 0, 1), m + V3(-1, 0, -1), m + V3(1, 0, -1)};
        for (int k = 0; k < 4; ++k) on[k] = c.pnts.AddPoint(ps[k], 8);
        const int cur = c.AddEmptyCur(-1, -1, n + 1);
        for (int k = 0; k < 4; ++k) c.curs[cur]->AddArcSeg(on[k], c.pnts.AddPoint(cs[k], 8), on[(k + 1) % 4], 4);
    }
}

// The reference: the curves as read, in the frame whose XY plane is theirs (the tool's), grouped
// and filled; its face count.
int FillDirect(GObj& read)
{
    CSys<double> cs = CSys<double>::World();
    cs.I = V3(0, 0, 1);
    cs.J = V3(1, 0, 0);
    cs.K = V3(0, 1, 0);
    Curs local(read.m_curs);
    local.TransfPointsWorldToCs(cs);
    CGroups groups(local, PAXIS_Z, kTol);
    Polys out(*read.m_polys.elem);
    const double* freeze = form_cells::DblOf(OptItemTag(Opt::kFreezeErr));
    GObj::CONVERT_Groups_Polys(out, groups, freeze ? *freeze : 0.0, true, V3(0, 0, -1), kTol, nullptr);
    int n = 0;
    for (int p = 0; p < out.pols.Count(); ++p) n += out.pols[p] ? 1 : 0;
    return n;
}

void Fill(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    Session s;
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, s.host->BeginEdit());
        Curs c(&e);
        Shapes(c, n);
        e.WriteCurs(c.curs, c.pnts, "Nurbs Curve", nullptr);
        s.host->EndEdit();
        LwMeshBuilder m(s.host->polygons);
        for (LwCorePolygon* p : s.host->polygons.Live()) m.SelectPolygon(p);
    }
    *OptItemTag(Opt::kPolygonsNurbs)->IntDirt() = 0;
    options.Obj()->curvesToSurfaceHoles = 1;
    options.Obj()->curvesToSurfaceRemoveCurves = 1;
    SaveOptions(options, g_opt);
    LwElements read;
    read.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, s.host->BeginEdit());
    GObj gobj(read);
    gobj.AllocObjectTopo(true);
    const int expected = FillDirect(gobj);
    s.host->AbortEdit();
    s.run = std::make_unique<LwToolRun>(*s.host);
    // Both first: the rectangle with its n holes, the curves gone.
    if (expected != 1 || s.run->Activate(&Activate_q_CursToSurfTool) != 0 || s.run->Build() || s.Faces() != 1) {
        g_checkFailed = true;
        state.SkipWithError("the fill is not one face with every circle its hole");
        return;
    }
    if (direct) {
        s.run->End(false);
        read.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, s.host->BeginEdit());
        gobj.ResetGeom();
        gobj.AllocObjectTopo(true);
    }
    for (auto _ : state) {
        if (direct) benchmark::DoNotOptimize(FillDirect(gobj));
        else benchmark::DoNotOptimize(s.run->Down("Top", {-5, 0, -5}));
    }
    if (direct) s.host->AbortEdit();
    else if (s.Faces() != 1) {
        g_checkFailed = true;
        state.SkipWithError("a timed press is not one face");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(Fill, curs_to_surf, false)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill, groups_direct, true)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintCursToSurfSummary(const BestTimeReporter& r)
{
    std::printf(
        "\nCurves to Surface press against CGroups and CONVERT_Groups_Polys (goal: at most 3.0; 10x the "
        "circles at most 11x)\n");
    std::printf("%-8s %14s %14s %10s\n", "circles", "curs_to_surf", "groups_direct", "ratio");
    double previous = -1;
    for (int n : {10, 100}) {
        const double a = BestTime(r, "Fill/curs_to_surf/" + std::to_string(n));
        const double b = BestTime(r, "Fill/groups_direct/" + std::to_string(n));
        if (a < 0 || b < 0) continue;
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", n, a * 1e-6, b * 1e-6, a / b,
                    a <= 3 * b ? "within" : "beyond the goal");
        if (previous > 0)
            std::printf("10 -> 100 circles: %.2f times the time (%s)\n", a / previous,
                        a <= 11 * previous ? "within" : "beyond the goal");
        previous = a;
    }
    return !g_checkFailed;
}
