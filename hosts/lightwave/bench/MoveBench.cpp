// The move tool's update build in place (copying off): 10^4 and 10^5 selected points moved by
// BuildMove in an lwhost tool run (a drag step: the mesh read, the points moved), against the
// reference, a plain loop of the host's point moves by the same offset through the same table.
// The positions of both are compared first; each timed edit is rolled back outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/q_MoveTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
// n selected points on a square grid of pitch 0.01 in y = 1, away from the clicks.
void SelectedPoints(LwHost& host, int n)
{
    LwMeshBuilder b(host.polygons);
    int side = 1;
    while (side * side < n) ++side;
    for (int k = 0; k < n; ++k) b.SelectPoint(b.Point({5 + 0.01 * (k % side), 1, 5 + 0.01 * (k / side)}));
}

struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        SelectedPoints(*host, n);
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_MoveTool) == 0;
        if (!ok) return;
        run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run->Down(LwEventBuilder::Top({3, 0, 0}, 0.01));
        auto* d = static_cast<st_MoveData*>(run->Tool().instance);
        offset = d->tool->CalcOffsetVec();
        points = host->polygons.LivePoints();
        ok = offset.Length() > 0;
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
    Vec3<double> offset;
    std::vector<const LwCorePoint*> points;
    bool ok = false;
};

// Every point of points (the live points, listed once outside the timing) moved by offset through
// the host's point move.
void PlainOnce(LwHost& host, const std::vector<const LwCorePoint*>& points, const Vec3<double>& offset)
{
    LwMeshEditOp* op = host.BeginEdit();
    for (const LwCorePoint* p : points) {
        const double xyz[3] = {p->xyz[0] + offset.x, p->xyz[1] + offset.y, p->xyz[2] + offset.z};
        op->pntMove(op->state, const_cast<LwCorePoint*>(p), xyz);
    }
}

std::vector<double> Positions(const LwPolygonMesh& mesh)
{
    std::vector<double> out;
    for (const LwCorePoint* p : mesh.LivePoints()) out.insert(out.end(), p->xyz, p->xyz + 3);
    return out;
}

bool Compare(Session& s, int n, std::string& why)
{
    s.host->AbortEdit();
    s.run->Build();
    const std::vector<double> built = Positions(s.host->polygons);
    s.host->AbortEdit();
    PlainOnce(*s.host, s.points, s.offset);
    const std::vector<double> plain = Positions(s.host->polygons);
    s.host->AbortEdit();
    if (built.size() != std::size_t(3 * n)) why = "BuildMove changed the point count";
    else if (built != plain) why = "BuildMove and the plain loop differ";
    else if (Positions(s.host->polygons) == built) why = "the rollback kept the move";
    return why.empty();
}

void Move(benchmark::State& state, bool plain)
{
    const int n = int(state.range(0));
    Session s(n);
    std::string why;
    if (!s.ok || !Compare(s, n, why)) {
        state.SkipWithError(why.empty() ? "the tool did not start" : why.c_str());
        return;
    }
    s.host->MakeCurrent();
    for (auto _ : state) {
        if (plain) PlainOnce(*s.host, s.points, s.offset);
        else s.run->Build();
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.LivePoints().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(Move, build_move, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Move, plain_loop, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

void PrintMoveSummary(const BestTimeReporter& reporter)
{
    std::printf("\nBuildMove in place against the plain point-move loop (reference), best times\n");
    std::printf("%-8s %14s %14s %10s\n", "points", "build_move", "plain_loop", "ratio");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 10000 : 100000;
        t[k][0] = BestTime(reporter, "Move/build_move/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "Move/plain_loop/" + std::to_string(n));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f\n", n, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("build_move: 10^4 -> 10^5 points takes %.2f times the time\n", t[1][0] / t[0][0]);
}
