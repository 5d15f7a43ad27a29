// Crossings of random straight curves: the curve set's cutting finds as many as CGAL's sweep.
// With inexact constructions the sweep's own checks fail on rounded crossing points; they are
// off in release builds, and off here, so that the reference runs as it does there.
#define CGAL_NO_PRECONDITIONS
#define CGAL_NO_ASSERTIONS
#define CGAL_NO_POSTCONDITIONS

#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_sweep_2_algorithms.h>

#include <random>
#include <vector>

#include "core/curves/Curs.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using V3 = Vec3<double>;

TEST(CutCursCgal, SameCrossingCount)
{
    for (int n : {10, 100, 300}) {
        std::mt19937 rng(777u + static_cast<unsigned>(n));
        std::uniform_real_distribution<double> u(0.0, 100.0);
        Curs set;
        std::vector<K::Segment_2> segs;
        for (int k = 0; k < n; ++k) {
            const V3 a{u(rng), u(rng), 0}, b{u(rng), u(rng), 0};
            ASSERT_GE(set.AddLine(a, b, -1, n), 0);
            segs.emplace_back(K::Point_2(a.x, a.y), K::Point_2(b.x, b.y));
        }
        Container<Index> cuts;
        set.CutCurs(cuts, 1e-9, PAXIS_Z);
        std::vector<K::Point_2> pts;
        CGAL::compute_intersection_points(segs.begin(), segs.end(), std::back_inserter(pts));
        int recorded = 0;
        for (int i = 0; i < set.curs.Count(); ++i) recorded += set.curs[i]->CutsCount();
        EXPECT_EQ(cuts.Count(), static_cast<int>(pts.size())) << n;
        EXPECT_EQ(recorded, 2 * static_cast<int>(pts.size())) << n;
    }
}

}  // namespace
