// The LightWave snapping engine's SnapPoint per mouse event, against a plain loop that tests every
// polygon's box against the cursor square, in the same run. The engine holds a grid of N unit
// quads (10^3 to 10^6) in the plane z = 0, 64 lines, 64 quarter arcs and 16 NURBS patches over
// one corner of it, and a UCS on that plane. Cases: the default modes of the options record
// (NEAR, END, INST) or all ten, the Front view or a perspective view with the eye 20 above the
// cursor, the cursor over empty space or by a grid corner. Counters: us_per_event (best run), the
// candidate counts, and vs_box_loop (the engine's best over the loop's best). A second case runs
// 10,000 consecutive events with projection snapping on and reports the time per event of the
// first and the last thousand. Each case is checked before its timing: the engine's near polygons
// are the box loop's (brute force over every polygon), the snap by the corner lands on it and none
// happens over empty space.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/curves/Curs.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"
#include "core/scene/CSnap.h"
#include "core/scene/Ucs.h"
#include "core/scene/bench/GridFloor.h"
#include "testing/host/TestMain.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/viewport/RecViewport.h"

void PrintCSnapSummary();

namespace {

using V3 = Vec3<double>;

constexpr double kPix = 0.01;  // the radius is 0.1 with the record's 10 pixels

struct BenchEvent : BEvent {
    void SnapPlatfLenght(double&) const override {}
    V3 SnapPlatfPnt() const override { return V3(0, 0, 0); }
};

void AddPatch(Polys& m, double x, double y)
{
    NSurf* b = new NSurf(m.pnts);
    NurbsSurface<double>& s = *b->surface;
    if (!s.Pw.Alloc(3, 3) || !s.pntIdx.Alloc(3, 3)) {
        delete b;
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const V3 P(x + 0.5 * i, y + 0.5 * j, 0.25 * ((i == 1) + (j == 1)));
            s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
            s.pntIdx.rows[i][j] = m.pnts.AddPoint(P, 64);
        }
    s.knotU.AllocDefKnot(2, KNOT_CLAMPED, 3);
    s.knotV.AllocDefKnot(2, KNOT_CLAMPED, 3);
    s.AllocEdgSeg();
    s.RefreshBox();
    m.surfs.Move(b, 16);
}

struct World {
    int n;
    int side;
    OPTIONS rec;
    TestQuadElements elem;
    std::unique_ptr<CSnap> snap;
    RecViewport vpt;
    BenchEvent ev;
    Ucs ucs;
    SSlave<Hnd> hnd;

    explicit World(int count) : n(count), side(int(std::ceil(std::sqrt(double(count)))))
    {
        snap = std::make_unique<CSnap>(elem, rec.snapOptions);
        Polys& m = snap->m_polys;
        AddGridFloor(m, n, side);
        Curs& cs = snap->m_curs;
        for (int k = 0; k < 64; ++k) {
            const double y = 0.25 + 0.25 * k;
            cs.AddLine(V3(0.1, y, 0), V3(15.9, y, 0), -1, 128);
            cs.AddArc(V3(8 + 0.1 * k, 8, 0), V3(8 + 0.1 * k, 8 + 0.1 * k, 0), V3(8, 8 + 0.1 * k, 0), -1, 128);
        }
        for (int k = 0; k < 16; ++k) AddPatch(m, 2.0 * (k % 4), 16.0 + 2.0 * (k / 4));
        ucs.m_csys.I = V3(1, 0, 0);
        ucs.m_csys.J = V3(0, 1, 0);
        ucs.m_csys.K = V3(0, 0, 1);
        ucs.m_csys.origin = V3(0, 0, 0);
    }

    void SetModes(bool all)
    {
        st_SNAP_OPTIONS& o = rec.snapOptions;
        const int on = all ? 1 : 0;
        o.snapNear = o.snapEnd = o.snapInstance = 1;
        o.snapPoint = o.snapPerpendicular = o.snapTangent = o.snapIntersection = on;
        o.snapCenter = o.snapAxis = o.snapProjection = on;
    }
    // The cursor at p (z = 0): the Front view, or perspective with the eye 20 above it.
    void Cursor(const V3& p, bool persp)
    {
        BBox2D<double, false> box;
        box.min = Vec2<double>(-1e7, -1e7);
        box.max = Vec2<double>(1e7, 1e7);
        if (persp) vpt.SetPersp(V3(p.x, p.y, 20), kPix, box);
        else vpt.SetOrtho(2, kPix, box);
        ev.viewport = vpt.m_self;
        ev.ray = BRay<double>(V3(p.x, p.y, 0), V3(0, 0, -1));
        ev.outPnt = ev.ray.origin;
    }
    // Dense: by the grid corner (8, 4) on the line y = 4; empty: away from everything.
    V3 Where(bool dense) const { return dense ? V3(8.02, 4.01, 0) : V3(-50.3, -50.7, 0); }

    bool Ours() { return snap->SnapPoint(ev, hnd, &ucs); }
    // The reference: every polygon's box against the cursor square of the snap radius.
    int BoxLoop() const
    {
        const double d = double(rec.snapOptions.snapThresholdPix) * kPix;
        const V3& q = ev.outPnt;
        const Container<Pol>& pols = snap->m_polys.pols;
        int hits = 0;
        for (int i = 0; i < pols.Count(); ++i) {
            const BBox<double, false>& b = pols[i]->box;
            hits += b.min.x - d <= q.x && q.x <= b.max.x + d && b.min.y - d <= q.y && q.y <= b.max.y + d;
        }
        return hits;
    }
};

// One world at a time: the cases run by polygon count, smallest first.
World& TheWorld(int n)
{
    static std::unique_ptr<World> w;
    if (!w || w->n != n) {
        InstallTestHost();
        w.reset();
        w = std::make_unique<World>(n);
    }
    return *w;
}

double Us(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

using Key = std::tuple<int, int, int, int>;  // polygons, perspective, all modes, dense
struct Row {
    double loop = 0, ours = 0;
    int cur = 0, pol = 0, surf = 0;
    bool snapped = false;
};
std::map<Key, Row>& Rows()
{
    static std::map<Key, Row> rows;
    return rows;
}

void BM_PolygonBoxLoop(benchmark::State& st)
{
    const Key key{int(st.range(0)), int(st.range(1)), int(st.range(2)), int(st.range(3))};
    World& w = TheWorld(int(st.range(0)));
    w.Cursor(w.Where(st.range(3) != 0), st.range(1) != 0);
    double best = 1e300;
    int hits = 0;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        hits = w.BoxLoop();
        benchmark::DoNotOptimize(hits);
        best = std::min(best, Us(t0, std::chrono::steady_clock::now()));
    }
    Rows()[key].loop = best;
    st.counters["us_per_event"] = best;
    st.counters["boxes_hit"] = hits;
}

// The near polygons of the engine against the box loop's polygons, the same set, and the snap by
// the grid corner on the corner, for the case's cursor; "" when they agree.
std::string SnapAgrees(World& w, bool persp, bool dense)
{
    w.Cursor(w.Where(dense), persp);
    const bool snapped = w.Ours();
    const double d = double(w.rec.snapOptions.snapThresholdPix) * kPix;
    const V3& q = w.ev.ray.origin;
    std::vector<int> loop, ours(w.snap->nearPol.m_array, w.snap->nearPol.m_array + w.snap->nearPol.m_count);
    const Container<Pol>& pols = w.snap->m_polys.pols;
    for (int i = 0; i < pols.Count(); ++i) {
        const BBox<double, false>& b = pols[i]->box;
        if (b.min.x - d <= q.x && q.x <= b.max.x + d && b.min.y - d <= q.y && q.y <= b.max.y + d) loop.push_back(i);
    }
    std::sort(ours.begin(), ours.end());
    if (ours != loop)
        return "near polygons " + std::to_string(ours.size()) + ", the box loop's " + std::to_string(loop.size());
    if (dense && (!snapped || (w.ev.outPnt - V3(8, 4, 0)).Length2() > 1e-18)) return "the snap missed the corner";
    if (!dense && snapped) return "a snap over empty space";
    return "";
}

void BM_CSnapSnapPoint(benchmark::State& st)
{
    const Key key{int(st.range(0)), int(st.range(1)), int(st.range(2)), int(st.range(3))};
    World& w = TheWorld(int(st.range(0)));
    w.SetModes(st.range(2) != 0);
    const std::string why = SnapAgrees(w, st.range(1) != 0, st.range(3) != 0);
    if (!why.empty()) {
        static std::map<std::string, int> kept;  // SkipWithError keeps the pointer
        st.SkipWithError(kept.emplace(why, 0).first->first.c_str());
        return;
    }
    double best = 1e300;
    bool snapped = false;
    for (auto _ : st) {
        // The cursor (and with it the event's current point) as the host sets it per event.
        w.Cursor(w.Where(st.range(3) != 0), st.range(1) != 0);
        const auto t0 = std::chrono::steady_clock::now();
        snapped = w.Ours();
        best = std::min(best, Us(t0, std::chrono::steady_clock::now()));
    }
    Row& r = Rows()[key];
    r.ours = best;
    r.cur = w.snap->nearCur.m_count;
    r.pol = w.snap->nearPol.m_count;
    r.surf = w.snap->nearSurf.m_count;
    r.snapped = snapped;
    st.counters["us_per_event"] = best;
    st.counters["near_curves"] = r.cur;
    st.counters["near_polygons"] = r.pol;
    st.counters["near_surfaces"] = r.surf;
    if (r.loop > 0) st.counters["vs_box_loop"] = best / r.loop;
}

// 10,000 events along a path over the grid with projection snapping on: the projection points the
// result keeps are bounded, so the time per event stays flat.
double g_firstK = 0, g_lastK = 0;
int g_projPnts = 0;
void BM_CSnapProjectionRun(benchmark::State& st)
{
    World& w = TheWorld(10000);
    w.SetModes(false);
    w.rec.snapOptions.snapProjection = 1;
    w.rec.snapOptions.snapProjectionMode = 2;
    for (auto _ : st) {
        w.snap->res.projPnts.Reset();
        double first = 0, last = 0;
        for (int e = 0; e < 10000; ++e) {
            // Across the grid lines, now by a corner, now mid-edge.
            const V3 p(2.0 + 0.37 * (e % 200), 2.0 + 0.011 * e, 0);
            w.Cursor(p, false);
            const auto t0 = std::chrono::steady_clock::now();
            w.Ours();
            const double us = Us(t0, std::chrono::steady_clock::now());
            if (e < 1000) first += us;
            if (e >= 9000) last += us;
        }
        g_firstK = first / 1000.0;
        g_lastK = last / 1000.0;
        g_projPnts = w.snap->res.projPnts.Count();
    }
    st.counters["us_first_1000"] = g_firstK;
    st.counters["us_last_1000"] = g_lastK;
    st.counters["proj_pnts"] = g_projPnts;
}

// The loop first in each pair, so that the ratio is of the same run and the same world.
void Pairs()
{
    for (int n : {1000, 10000, 100000, 1000000})
        for (int persp : {0, 1})
            for (int all : {0, 1})
                for (int dense : {0, 1}) {
                    benchmark::RegisterBenchmark("BM_PolygonBoxLoop", BM_PolygonBoxLoop)
                        ->Args({n, persp, all, dense})
                        ->Unit(benchmark::kMicrosecond);
                    benchmark::RegisterBenchmark("BM_CSnapSnapPoint", BM_CSnapSnapPoint)
                        ->Args({n, persp, all, dense})
                        ->Unit(benchmark::kMicrosecond);
                }
    benchmark::RegisterBenchmark("BM_CSnapProjectionRun", BM_CSnapProjectionRun)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
const bool g_registered = (Pairs(), true);

// FNV-1a over the candidate lists and the snap of seeded events (views, modes and cursors drawn
// from one seed) on a grid of 10^4 quads: the outputs a speed-up of the engine must keep.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n)
    {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Int(int v) { Bytes(&v, sizeof v); }
    void Dbl(double v) { Bytes(&v, sizeof v); }
};

uint64_t OutputsHash(int events)
{
    World w(10000);
    std::mt19937 rng(20261228u);
    std::uniform_real_distribution<double> pos(-1.0, double(w.side) + 1.0);
    Fnv f;
    for (int e = 0; e < events; ++e) {
        const bool persp = rng() % 2 != 0, all = rng() % 2 != 0;
        // Half the cursors near a grid corner or a line, so that snaps happen.
        V3 p(pos(rng), pos(rng) * 16.0 / (w.side + 1.0), 0);
        if (rng() % 2) p = V3(std::round(p.x) + 0.03 * (int(rng() % 7) - 3), std::round(p.y) + 0.01, 0);
        w.SetModes(all);
        w.Cursor(p, persp);
        f.Int(w.Ours());
        for (const DynamicArray<int>* a : {&w.snap->nearCur, &w.snap->nearPol, &w.snap->nearSurf}) {
            f.Int(a->m_count);
            for (int k = 0; k < a->m_count; ++k) f.Int(a->m_array[k]);
        }
        for (int k = 0; k < w.snap->nearCur.m_count; ++k) {
            const DynamicArray<int>& segs = *w.snap->nearSeg[k];
            for (int j = 0; j < segs.m_count; ++j) f.Int(segs.m_array[j]);
        }
        f.Int(w.snap->res.pnts.Count());
        f.Dbl(w.ev.outPnt.x);
        f.Dbl(w.ev.outPnt.y);
        f.Dbl(w.ev.outPnt.z);
        f.Bytes(w.snap->res.comment, sizeof w.snap->res.comment);
    }
    return f.h;
}

}  // namespace

void PrintCSnapSummary()
{
    (void)g_registered;
    std::printf("\nCSnap outputs over 2000 seeded events: %016llx\n", (unsigned long long)OutputsHash(2000));
    if (Rows().empty()) return;
    std::printf("\nCSnap::SnapPoint per event against the polygon box loop (best times; ratio = ours / loop)\n");
    std::printf("%-9s %-6s %-8s %-6s %12s %12s %8s %6s %6s %6s %4s\n", "polygons", "view", "modes", "cursor", "ours us",
                "loop us", "ratio", "curs", "pols", "surfs", "snap");
    for (const auto& [key, r] : Rows()) {
        if (!(r.ours > 0) || !(r.loop > 0)) continue;
        std::printf("%-9d %-6s %-8s %-6s %12.3f %12.3f %8.2f %6d %6d %6d %4s\n", std::get<0>(key),
                    std::get<1>(key) ? "persp" : "front", std::get<2>(key) ? "all" : "default",
                    std::get<3>(key) ? "dense" : "empty", r.ours, r.loop, r.ours / r.loop, r.cur, r.pol, r.surf,
                    r.snapped ? "yes" : "no");
    }
    if (g_firstK > 0)
        std::printf(
            "\n10,000 events with projection snapping: %.3f us per event over the first 1000, %.3f over the "
            "last 1000 (%d projection points kept)\n",
            g_firstK, g_lastK, g_projPnts);
}
