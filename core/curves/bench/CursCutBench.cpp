// Crossings of many random straight curves: the curve set's cutting against CGAL's sweep-line
// intersection points of the same segments. Both counts are checked first against every pair of
// segments tested (random ends: no touching, no three through one point).
#include "core/curves/bench/BenchRegistry.h"

#include <random>
#include <vector>

#include "core/curves/Curs.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_sweep_2_algorithms.h>
#endif

namespace {

using curves_bench::Name;
using curves_bench::Register;
using V3 = Vec3<double>;

// The seed depends on n alone, so Ours and Cgal get the same segments for the same n. Segment k
// has its ends at 2k and 2k + 1.
std::vector<V3> RandomEnds(int n)
{
    std::mt19937 rng(12345u + static_cast<unsigned>(n));
    std::uniform_real_distribution<double> u(0.0, 100.0);
    std::vector<V3> v;
    for (int k = 0; k < 2 * n; ++k) v.push_back(V3{u(rng), u(rng), 0.0});
    return v;
}

// The crossings of the n segments, every pair tested.
int PairCrossings(const std::vector<V3>& e, int n)
{
    // The side of the line a-b on which c lies: 1 left, -1 right, 0 on the line.
    const auto side = [](const V3& a, const V3& b, const V3& c) {
        const double d = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return d > 0 ? 1 : d < 0 ? -1 : 0;
    };
    int count = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const V3 &a = e[2 * i], &b = e[2 * i + 1], &c = e[2 * j], &d = e[2 * j + 1];
            // Two segments cross when the ends of each lie strictly on opposite sides of the
            // other. For (0,0)-(2,2) and (0,2)-(2,0) the sides are 1, -1 and -1, 1, both products
            // are -1 and the pair counts once. A touching end gives a product of 0 and does not
            // count.
            count += side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
        }
    return count;
}

void Ours(benchmark::State& state, int n)
{
    const std::vector<V3> ends = RandomEnds(n);
    Curs set;
    for (int k = 0; k < n; ++k) set.AddLine(ends[2 * k], ends[2 * k + 1], -1, n);
    {
        Container<Index> cuts;
        set.CutCurs(cuts, 1e-9, PAXIS_Z);
        const bool same = cuts.Count() == PairCrossings(ends, n);
        // The check's cuts are reset before the timed rounds, as they are after each of those, so
        // the first round does not start with cuts already on the set.
        set.ResetCuts();
        if (!same) {
            state.SkipWithError("the cuts are not the segments' crossings");
            return;
        }
    }
    for (auto _ : state) {
        Container<Index> cuts;
        set.CutCurs(cuts, 1e-9, PAXIS_Z);
        benchmark::DoNotOptimize(cuts.Count());
        // The reset is needed between rounds but is not part of the cutting, so the clock stands
        // still for it. The cuts container is destroyed after the clock resumes, so that is
        // counted.
        state.PauseTiming();
        set.ResetCuts();
        state.ResumeTiming();
    }
}

#ifdef KALDO_BENCH_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;

void Cgal(benchmark::State& state, int n)
{
    const std::vector<V3> ends = RandomEnds(n);
    std::vector<K::Segment_2> segs;
    // The CGAL segments are built once, outside the timed loop; z is dropped because RandomEnds
    // sets it to 0.
    for (int k = 0; k < n; ++k)
        segs.emplace_back(K::Point_2(ends[2 * k].x, ends[2 * k].y), K::Point_2(ends[2 * k + 1].x, ends[2 * k + 1].y));
    {
        std::vector<K::Point_2> pts;
        // By default this call reports crossings without the segments' own end points, which is
        // why its count can be compared with PairCrossings.
        CGAL::compute_intersection_points(segs.begin(), segs.end(), std::back_inserter(pts));
        if (int(pts.size()) != PairCrossings(ends, n)) {
            state.SkipWithError("CGAL's points are not the segments' crossings");
            return;
        }
    }
    for (auto _ : state) {
        std::vector<K::Point_2> pts;
        CGAL::compute_intersection_points(segs.begin(), segs.end(), std::back_inserter(pts));
        benchmark::DoNotOptimize(pts.data());
    }
}
#endif

void RegisterCursCut()
{
    // The pair test of the check grows with the square of n, 4950 pairs for 100 and 499500 for
    // 1000, but runs outside the timed loop.
    for (int n : {100, 1000}) {
        // The item count is n, so the summary shows time per segment, not per crossing. The lambda
        // captures n by value because it runs after this function has returned.
        Register(Name("CutCurs/lines%d", n, 0, "ours"), n, [=](benchmark::State& s) { Ours(s, n); });
#ifdef KALDO_BENCH_CGAL
        Register(Name("CutCurs/lines%d", n, 0, "cgal"), n, [=](benchmark::State& s) { Cgal(s, n); });
#endif
    }
}

}  // namespace

KALDO_BENCH_GROUP(RegisterCursCut);
