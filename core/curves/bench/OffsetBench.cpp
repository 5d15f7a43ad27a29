// Offsets of closed polylines against CGAL's straight-skeleton offset of the same polygons,
// outwards and inwards. Ours builds the offset curve from the curve (segments, corners, chunks,
// pool points); the reference builds the skeleton and its offset polygons.
#include "core/curves/bench/BenchRegistry.h"

#include <cmath>
#include <vector>

#include "core/curves/Cur.h"
#include "core/curves/tests/WorldCSys.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_offset_polygons_2.h>
#endif

namespace {

using curves_bench::Name;
using curves_bench::Register;
using V3 = Vec3<double>;

constexpr double kDist = 0.05;

// A convex polygon of n corners, anticlockwise, on an ellipse of radii 2 and 1 (so corners and
// edges differ along it).
std::vector<V3> Polygon(int n)
{
    std::vector<V3> p;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.141592653589793 * k / n;
        p.push_back(V3(2 * std::cos(a), std::sin(a), 0));
    }
    return p;
}

void Ours(benchmark::State& state, int n, bool outwards)
{
    const std::vector<V3> pts = Polygon(n);
    Points<double> pool;
    for (const V3& p : pts) pool.AddPoint(p, n);
    Cur c(pool);
    for (int k = 0; k < n; ++k) c.AddLineSeg(k, (k + 1) % n, n);
    const CSys<double> cs = WorldCSys();
    const int base = pool.pos.m_count;
    for (auto _ : state) {
        Container<Cur> out;
        const int got = c.OffsetCurve(out, pool, kDist, nullptr, outwards ? ORIENT_CW : ORIENT_ACW, cs, 0, 1e-9);
        benchmark::DoNotOptimize(got);
        state.PauseTiming();
        if (got != 1 || out.Count() != 1 || out[0]->segs.Count() != n) state.SkipWithError("offset failed");
        out.Reset();
        pool.pos.m_count = base;
        pool.elemI.m_count = base;
        state.ResumeTiming();
    }
}

#ifdef KALDO_BENCH_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;

void Cgal(benchmark::State& state, int n, bool outwards)
{
    CGAL::Polygon_2<K> poly;
    for (const V3& p : Polygon(n)) poly.push_back(K::Point_2(p.x, p.y));
    for (auto _ : state) {
        if (outwards) {
            auto r = CGAL::create_exterior_skeleton_and_offset_polygons_2(kDist, poly);
            benchmark::DoNotOptimize(r.data());
        } else {
            auto r = CGAL::create_interior_skeleton_and_offset_polygons_2(kDist, poly);
            benchmark::DoNotOptimize(r.data());
        }
    }
}
#endif

void RegisterOffset()
{
    for (int n : {10, 100, 1000}) {
        for (int out = 1; out >= 0; --out) {
            const char* fmt = out ? "OffsetCurve/closed%d/out" : "OffsetCurve/closed%d/in";
            Register(Name(fmt, n, 0, "ours"), 1, [=](benchmark::State& s) { Ours(s, n, out != 0); });
#ifdef KALDO_BENCH_CGAL
            Register(Name(fmt, n, 0, "cgal"), 1, [=](benchmark::State& s) { Cgal(s, n, out != 0); });
#endif
        }
    }
}

}  // namespace

KALDO_BENCH_GROUP(RegisterOffset);
