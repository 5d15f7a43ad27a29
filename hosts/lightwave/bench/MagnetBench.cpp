// The line magnet's update build (a drag step: the mesh check, the magnet) over 10^4 and 10^5
// points of selected quads in an lwhost tool run, against the reference, GObj::Magnet called on
// the tool's own elements and the same table. The moved positions and the points' places of both
// are compared first; each timed edit is rolled back outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/q_LineMagnet.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
// Set by LineMagnet and read by PrintMagnetSummary. Nothing clears it, so one failure at either
// size makes the summary return false.
bool g_checkFailed = false;

// About n points on a square grid of pitch 0.01 in y = 0 from (5, 0, 5), every quad selected.
void SelectedQuads(LwHost& host, int n)
{
    LwMeshBuilder b(host.polygons);
    // The smallest side of at least 2 whose square reaches n: 100 for 10000, and 317 for 100000,
    // which gives 100489 points.
    int side = 2;
    while (side * side < n) ++side;
    // The points are made row by row, so point (i, j) has index j * side + i; the quads below rely
    // on that order.
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) b.Point({5 + 0.01 * i, 0, 5 + 0.01 * j});
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i)
            b.SelectPolygon(b.Polygon(LwMeshBuilder::kFace,
                                      {j * side + i, j * side + i + 1, (j + 1) * side + i + 1, (j + 1) * side + i}));
}

// One tool run with its line already placed. The constructor stops at the first step that fails
// and leaves ok false, so check ok before using d, a or b.
struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        SelectedQuads(*host, n);
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_LineMagnetTool) == 0;
        if (!ok) return;
        // Set before the clicks; Reference passes the same option to Magnet, so changing it here
        // changes both sides of the comparison.
        options->lineMagnetThreshold = 0.1;
        // The line across the grid's middle, clicked left of it.
        run->Down(LwEventBuilder::Top({0, 0, 6.005}, 0.01));
        run->Down(LwEventBuilder::Top({2, 0, 6.005}, 0.01));
        d = static_cast<st_LineMagnetData*>(run->Tool().instance);
        ok = d && d->tool->IsPivot() && d->tool->m_dirHnd.Obj();
        if (!ok) return;
        // The two clicks left the pivot and the direction handle; their positions are the line
        // that Reference hands to Magnet.
        a = d->tool->m_pivotHnd->m_pos;
        b = d->tool->m_dirHnd->m_pos;
    }
    ~Session()
    {
        if (run) {
            run->End(false);
            run->Done();
        }
        // The run was built on *host, so it goes first, then the host, and Shutdown comes after
        // both. Leaving this to the members' own destructors would run Shutdown while they still
        // exist.
        run.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    // The reference: the magnet on the tool's elements, bound to a fresh edit.
    void Reference(VectorArray<V3, double>& moved)
    {
        // Leaves its edit open: both callers abort it before the next build or reference call, so
        // that each starts from the unmoved points.
        LwMeshEditOp* op = host->BeginEdit();
        d->out->Bind(op);
        d->gobj->Magnet(moved, a, b, options->lineMagnetThreshold, d->tool->WorkUcsC()->CSysC());
    }
    // Declared first, so it exists before Startup runs and is destroyed after Shutdown.
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    // Borrowed from the tool's instance, not owned here; use it only while run is alive.
    st_LineMagnetData* d = nullptr;
    V3 a, b;
    // The reference's list. The tool's build fills d->moved instead, so Compare can hold one
    // against the other.
    VectorArray<V3, double> moved;
    bool ok = false;
};

// Three doubles a point in the order of the live points. The vectors are compared with ==, so a
// different order or the smallest difference in a coordinate counts as a mismatch.
std::vector<double> Positions(const LwPolygonMesh& mesh)
{
    std::vector<double> out;
    for (const LwCorePoint* p : mesh.LivePoints()) out.insert(out.end(), p->xyz, p->xyz + 3);
    return out;
}

std::vector<V3> List(const VectorArray<V3, double>& v) { return {v.m_array, v.m_array + v.m_count}; }

// Runs the build and the reference once each from the same unmoved mesh and leaves the mesh rolled
// back. On failure why holds the first test that failed; an empty why means success.
bool Compare(Session& s, std::string& why)
{
    // Drops any edit still open from the clicks, so that before holds the places a rollback must
    // restore.
    s.host->AbortEdit();
    const std::vector<double> before = Positions(s.host->polygons);
    s.run->Build();
    const std::vector<double> built = Positions(s.host->polygons);
    const std::vector<V3> toolMoved = List(s.d->moved);
    s.host->AbortEdit();
    s.Reference(s.moved);
    const std::vector<double> plain = Positions(s.host->polygons);
    s.host->AbortEdit();
    // Two empty lists would be equal and prove nothing, so a build that moves no point is a
    // failure of its own.
    if (toolMoved.empty()) why = "the build caught no point";
    else if (toolMoved != List(s.moved)) why = "the build and GObj::Magnet moved other points";
    else if (built != plain) why = "the build and GObj::Magnet left other places";
    else if (Positions(s.host->polygons) != before) why = "the rollback kept the move";
    return why.empty();
}

void LineMagnet(benchmark::State& state, bool reference)
{
    const int n = int(state.range(0));
    Session s(n);
    std::string why;
    if (!s.ok || !Compare(s, why)) {
        g_checkFailed = true;
        // When s.ok is false Compare is never called and why stays empty, which is how the two
        // failures are told apart.
        state.SkipWithError(why.empty() ? "the tool did not start" : why.c_str());
        return;
    }
    s.host->MakeCurrent();
    for (auto _ : state) {
        if (reference) s.Reference(s.moved);
        else s.run->Build();
        state.PauseTiming();
        benchmark::DoNotOptimize(s.moved.m_count + s.d->moved.m_count);
        // Without this rollback each iteration would move points that the last one had already
        // moved, and the runs would no longer time the same work.
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    // Counts the requested n, not the points made: at 100000 the grid has 100489, so the rate is
    // slightly understated.
    state.SetItemsProcessed(state.iterations() * n);
}

// The capture names become part of the benchmark names, as in LineMagnet/build/10000.
// PrintMagnetSummary looks them up by that text, so rename both together or the rows vanish.
BENCHMARK_CAPTURE(LineMagnet, build, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LineMagnet, gobj_magnet, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

// The goals in the title are only printed. The return value depends on the checks, so a slow build
// does not fail the run.
bool PrintMagnetSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe line magnet's build against GObj::Magnet on its elements (reference; goal: at most 1.5, 10^5 points at "
        "most 11 times 10^4), best times\n");
    std::printf("%-8s %14s %14s %10s\n", "points", "build", "gobj_magnet", "ratio");
    // First index: 0 for 10^4 and 1 for 10^5 points; second: 0 for the build and 1 for the
    // reference. A negative time means the benchmark did not run, and the rows that need it are
    // left out.
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 10000 : 100000;
        t[k][0] = BestTime(reporter, "LineMagnet/build/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "LineMagnet/gobj_magnet/" + std::to_string(n));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f\n", n, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("build: 10^4 -> 10^5 points takes %.2f times the time\n", t[1][0] / t[0][0]);
    return !g_checkFailed;
}
