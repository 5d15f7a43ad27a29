// Offsets of closed polylines against CGAL's straight-skeleton offset of the same polygons,
// outwards and inwards. Ours builds the offset curve from the curve (segments, corners, chunks,
// pool points); the reference builds the skeleton and its offset polygons.
#include "core/curves/bench/BenchRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>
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

// Small enough for the inward offset to keep every edge: the ellipse's tightest radius is 1 * 1 /
// 2 = 0.5, ten times this distance.
constexpr double kDist = 0.05;

// A convex polygon of n corners, anticlockwise, on an ellipse of radii 2 and 1 (so corners and
// edges differ along it).
std::vector<V3> Polygon(int n)
{
    std::vector<V3> p;
    for (int k = 0; k < n; ++k) {
        // Corner 0 is at (2, 0) and the angle rises with k, which gives the anticlockwise order
        // the side test relies on. The last corner does not repeat the first.
        const double a = 2 * 3.141592653589793 * k / n;
        p.push_back(V3(2 * std::cos(a), std::sin(a), 0));
    }
    return p;
}

// The distance from p to the polygon's boundary and whether p lies inside it (anticlockwise, convex).
double BoundaryDistance(const std::vector<V3>& poly, double x, double y, bool& inside)
{
    double best = 1e300;
    inside = true;
    const std::size_t n = poly.size();
    for (std::size_t k = 0; k < n; ++k) {
        const V3& a = poly[k];
        // The index wraps, so the last edge closes the polygon.
        const V3& b = poly[(k + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y, px = x - a.x, py = y - a.y;
        // The cross product is negative when p is right of the edge. For the edge (0, 0) to (1,
        // 0), p = (0.5, 0.2) gives 0.2 and stays inside, while (0.5, -0.2) gives -0.2 and is
        // outside. One such edge is enough, but only because the polygon is convex.
        if (ex * py - ey * px < 0) inside = false;
        // The nearest point's place along the edge, clamped below to its ends. It divides by the
        // squared edge length, so neighbouring corners must differ.
        double t = (px * ex + py * ey) / (ex * ex + ey * ey);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        best = std::min(best, std::hypot(px - t * ex, py - t * ey));
    }
    return best;
}

// Every edge's middle of an offset lies kDist from the polygon, on the asked side.
bool OffsetEdgesHold(const std::vector<V3>& poly, const std::vector<std::pair<double, double>>& middles, bool outwards)
{
    for (const auto& [x, y] : middles) {
        bool inside = false;
        // Middles are tested and not corners, because a mitred outer corner lies farther away than
        // the edges: 1.41 times the distance at a right angle. Being inside when outwards was
        // asked, or outside when inwards was, fails as well.
        if (std::fabs(BoundaryDistance(poly, x, y, inside) - kDist) > 1e-9 || inside == outwards) return false;
    }
    // No middles means no offset was produced, so an empty list fails.
    return !middles.empty();
}

void Ours(benchmark::State& state, int n, bool outwards)
{
    const std::vector<V3> pts = Polygon(n);
    Points<double> pool;
    for (const V3& p : pts) pool.AddPoint(p, n);
    Cur c(pool);
    // Segments name their ends by index into the pool, in the order the points were added; the
    // wrap joins the last point to the first.
    for (int k = 0; k < n; ++k) c.AddLineSeg(k, (k + 1) % n, n);
    const CSys<double> cs = WorldCSys();
    // The pool's size with only the source points in it. Offsets add their points to this same
    // pool, so every run sets it back to this size and starts from the same state.
    const int base = pool.pos.m_count;
    {
        Container<Cur> out;
        std::vector<std::pair<double, double>> middles;
        // The polygon is anticlockwise, so the clockwise side is outwards. If the call does not
        // give exactly one curve, middles stays empty and the check below fails.
        if (c.OffsetCurve(out, pool, kDist, nullptr, outwards ? ORIENT_CW : ORIENT_ACW, cs, 0, 1e-9) == 1 &&
            out.Count() == 1)
            for (int k = 0; k < out[0]->segs.Count(); ++k) {
                const BaseSegment<double>& g = *out[0]->segs[k];
                V3 m;
                g.CalcPnt(m, g.MidT());
                middles.emplace_back(m.x, m.y);
            }
        // The middles are already copied out as plain numbers, so the pool can be set back before
        // they are checked. Both counts go back together to stay in step.
        pool.pos.m_count = base;
        pool.elemI.m_count = base;
        if (!OffsetEdgesHold(pts, middles, outwards)) {
            state.SkipWithError("an offset edge is not at the distance");
            return;
        }
    }
    for (auto _ : state) {
        Container<Cur> out;
        const int got = c.OffsetCurve(out, pool, kDist, nullptr, outwards ? ORIENT_CW : ORIENT_ACW, cs, 0, 1e-9);
        benchmark::DoNotOptimize(got);
        // The checks, the release of the result and the reset of the pool are kept out of the
        // measured time.
        state.PauseTiming();
        // n segments means that no edge vanished and no corner got a segment of its own.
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
    const std::vector<V3> pts = Polygon(n);
    for (const V3& p : pts) poly.push_back(K::Point_2(p.x, p.y));
    {
        // Outwards the first polygon is the skeleton's frame: the offset is the one of least area.
        auto r = outwards ? CGAL::create_exterior_skeleton_and_offset_polygons_2(kDist, poly)
                          : CGAL::create_interior_skeleton_and_offset_polygons_2(kDist, poly);
        // Points into r, which owns the polygons, so it is used only while r is alive.
        const CGAL::Polygon_2<K>* offset = nullptr;
        // Areas are compared without their sign, since a polygon's area is negative when it runs
        // clockwise.
        for (const auto& q : r)
            if (!offset || std::fabs(CGAL::to_double(q->area())) < std::fabs(CGAL::to_double(offset->area())))
                offset = q.get();
        std::vector<std::pair<double, double>> middles;
        if (offset)
            for (auto e = offset->edges_begin(); e != offset->edges_end(); ++e)
                middles.emplace_back(0.5 * (CGAL::to_double(e->source().x()) + CGAL::to_double(e->target().x())),
                                     0.5 * (CGAL::to_double(e->source().y()) + CGAL::to_double(e->target().y())));
        if (!OffsetEdgesHold(pts, middles, outwards)) {
            state.SkipWithError("CGAL's offset edge is not at the distance");
            return;
        }
    }
    for (auto _ : state) {
        // Each branch holds its own result, which is freed at the branch's end and so within the
        // timing.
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
            // The pattern has one number only, so the 0 passed to Name after n is a filler.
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
