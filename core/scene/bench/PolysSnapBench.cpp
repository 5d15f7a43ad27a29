// One mouse event's near snaps over a whole mesh (Polys::CalcNearSnap) against a plain loop that
// projects every corner of the mesh once with BEvent::CalcPntVpt, in the same run, in the top view
// and in perspective. The mesh is a floor of n unit quads with the cursor at a corner in its
// middle. Counters: ns_per_event (best run), vs_project (over the projection loop's best for the
// same size and view), candidates. Before the timing the corner snaps of the event are checked to be
// the corners within the snap radius (every corner tested). The executable's main also prints the
// scene snap's summary.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/scene/BEvent.h"
#include "core/scene/bench/GridFloor.h"
#include "testing/host/BestTimeReporter.h"
#include "testing/viewport/RecViewport.h"

// The scene snap's summary (SceneSnapBench.cpp).
void PrintSceneSnapSummary();
void PrintCSnapSummary();

namespace {

using V3 = Vec3<double>;

struct Event : BEvent {
    void SnapPlatfLenght(double&) const override {}
    V3 SnapPlatfPnt() const override { return V3(0, 0, 0); }
};

struct Floor {
    FakeElements host;
    Polys m{host};
    int side = 0;
    explicit Floor(int n)
    {
        side = std::max(1, int(std::lround(std::sqrt(double(n)))));
        AddGridFloor(m, n, side);
    }
};

Floor& FloorOf(int n)
{
    static std::unique_ptr<Floor> f;
    if (!f || f->m.pols.Count() != n) {
        f.reset();
        f = std::make_unique<Floor>(n);
    }
    return *f;
}

// An event over the floor's middle corner, from above: pixel size 0.01, so a snap radius of 0.1.
struct Scene {
    RecViewport vpt;
    Event ev;
    Scene(const Floor& f, bool persp)
    {
        BBox2D<double, false> box;
        box.min = Vec2<double>(-1e6, -1e6);
        box.max = Vec2<double>(1e6, 1e6);
        const double cx = f.side / 2 + 0.02, cy = (f.m.pols.Count() / f.side) / 2 + 0.01;
        if (persp) vpt.SetPersp(V3(cx, cy, f.side), 0.01, box);
        else vpt.SetOrtho(5, 0.01, box);
        ev.viewport = vpt.m_self;
        ev.type = MOUSE_HOVER;
        ev.ray = BRay<double>(V3(cx, cy, persp ? f.side : 5.0), V3(0, 0, -1));
        ev.RefreshSystem();
    }
};

double Ns(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::nano>(b - a).count();
}

std::map<std::pair<int, bool>, double>& ProjectBest()
{
    static std::map<std::pair<int, bool>, double> best;
    return best;
}

std::map<std::pair<int, bool>, double>& SnapBest()
{
    static std::map<std::pair<int, bool>, double> best;
    return best;
}

CSys<double> World() { return CSys<double>::World(); }

void BM_ProjectEveryCorner(benchmark::State& st)
{
    const int n = int(st.range(0));
    const bool persp = st.range(1) != 0;
    Floor& f = FloorOf(n);
    Scene s(f, persp);
    const CSys<double> cs = World();
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        Vec2<double> sum(0, 0);
        for (int i = 0; i < f.m.pols.Count(); ++i) {
            const Pol& p = *f.m.pols[i];
            for (int k = 0; k < p.chain.m_count; ++k) {
                V3 w;
                cs.CalcPntCsToWorld(w, f.m.pnts.pos[p.chain.m_array[k]]);
                Vec2<double> v(0, 0);
                s.ev.CalcPntVpt(v, w);
                sum = sum + v;
            }
        }
        benchmark::DoNotOptimize(sum);
        best = std::min(best, Ns(t0, std::chrono::steady_clock::now()));
    }
    ProjectBest()[{n, persp}] = best;
    st.counters["ns_per_event"] = best;
}

// The corner snaps of the event against every corner within the snap radius (brute force): the
// same points.
bool CornersAgree(const Floor& f, Scene& s, const CSys<double>& cs)
{
    SSlave<Wrap> wrap;
    s.ev.ResetSnap();
    f.m.CalcNearSnap(s.ev, {}, wrap, cs, PICK_PNT);
    const auto less = [](const V3& a, const V3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    };
    std::vector<V3> ours, all;
    for (int i = 0; i < s.ev.snapPnts.Count(); ++i) ours.push_back(s.ev.snapPnts[i]->pnt);
    for (int i = 0; i < f.m.pnts.Count(); ++i) {
        V3 w;
        cs.CalcPntCsToWorld(w, f.m.pnts.pos[i]);
        if (s.ev.IsWithinSnap(w)) all.push_back(w);
    }
    for (std::vector<V3>* v : {&ours, &all}) {
        std::sort(v->begin(), v->end(), less);
        v->erase(std::unique(v->begin(), v->end(), [](const V3& a, const V3& b) { return (a - b).Length2() == 0; }),
                 v->end());
    }
    s.ev.ResetSnap();
    return !all.empty() && ours.size() == all.size() &&
           std::equal(ours.begin(), ours.end(), all.begin(),
                      [](const V3& a, const V3& b) { return (a - b).Length2() < 1e-20; });
}

void BM_PolysCalcNearSnap(benchmark::State& st)
{
    const int n = int(st.range(0));
    const bool persp = st.range(1) != 0;
    Floor& f = FloorOf(n);
    Scene s(f, persp);
    const CSys<double> cs = World();
    if (!CornersAgree(f, s, cs)) {
        st.SkipWithError("the corner snaps are not the corners within the radius");
        return;
    }
    SSlave<Wrap> wrap;
    double best = 1e300;
    int found = 0;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        s.ev.ResetSnap();
        f.m.CalcNearSnap(s.ev, {}, wrap, cs, PICK_PNT | PICK_EDG | PICK_POL);
        best = std::min(best, Ns(t0, std::chrono::steady_clock::now()));
        found = s.ev.snapPnts.Count();
    }
    if (found == 0) st.SkipWithError("no candidate under the cursor");
    SnapBest()[{n, persp}] = best;
    st.counters["ns_per_event"] = best;
    st.counters["candidates"] = found;
    const auto ref = ProjectBest().find({n, persp});
    if (ref != ProjectBest().end()) st.counters["vs_project"] = best / ref->second;
}

// Each size and view right after its reference, so that both use the same floor.
BENCHMARK(BM_ProjectEveryCorner)->Args({1000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolysCalcNearSnap)->Args({1000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectEveryCorner)->Args({1000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolysCalcNearSnap)->Args({1000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectEveryCorner)->Args({10000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolysCalcNearSnap)->Args({10000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectEveryCorner)->Args({10000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolysCalcNearSnap)->Args({10000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectEveryCorner)->Args({100000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolysCalcNearSnap)->Args({100000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectEveryCorner)->Args({100000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolysCalcNearSnap)->Args({100000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectEveryCorner)->Args({1000000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolysCalcNearSnap)->Args({1000000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectEveryCorner)->Args({1000000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolysCalcNearSnap)->Args({1000000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    PrintSceneSnapSummary();
    PrintCSnapSummary();
    if (SnapBest().empty()) return BenchExitStatus(reporter);
    std::printf("\nNear snaps per event against projecting every corner (best times; ratio = ours / reference)\n");
    std::printf("%-10s %-12s %14s %14s %8s\n", "polygons", "view", "ours us", "project us", "ratio");
    for (const auto& [key, ours] : SnapBest()) {
        const auto ref = ProjectBest().find(key);
        if (ref == ProjectBest().end()) continue;
        std::printf("%-10d %-12s %14.3f %14.3f %8.3f\n", key.first, key.second ? "perspective" : "top", ours / 1e3,
                    ref->second / 1e3, ours / ref->second);
    }
    return BenchExitStatus(reporter);
}
