// The proven crossings answer true only where the floating tests they stand for answer true.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/mesh/geometry_common.h"

namespace {

// Two segments, a-b and c-d, held in the scalar type under test. The proofs and the floating tests
// both read these same stored points, so a disagreement can't come from different rounding of the
// input.
template <class T>
struct Edge2 {
    Vec2<T> a, b, c, d;
};

// IntersectPolygonOpenEdge2D over the two-point loop c, d (its edges c-d and d-c).
template <class T>
int LoopCrossings(const Edge2<T>& e, double tol)
{
    // The polygon routine takes one box per polygon edge. c-d and d-c cover the same extent, so
    // one box is added twice to match the two points.
    VectorArray<Vec2<T>, T> pts;
    pts.Add(e.c, 2);
    pts.Add(e.d, 2);
    DynamicArray<BBox2D<T, false>> boxes;
    BBox2D<T, false> box;
    box.Set2Pnt(e.c, e.d);
    boxes.Add(box, 2);
    boxes.Add(box, 2);
    return IntersectPolygonOpenEdge2D(pts, boxes, e.a, e.b, tol);
}

// Narrows the doubles to T once, here. In float, two distinct double points can become equal, so
// tests for zero-length segments belong after this call.
template <class T>
Edge2<T> MakeEdge(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    return {Vec2<T>(T(ax), T(ay)), Vec2<T>(T(bx), T(by)), Vec2<T>(T(cx), T(cy)), Vec2<T>(T(dx), T(dy))};
}

// An expected false means "not proven", not "no crossing": the row crossing at 1e-7 does cross,
// yet both proofs must decline it.
struct Case {
    const char* what;
    double ax, ay, bx, by, cx, cy, dx, dy;
    bool loopProven, openProven;  // expected answers of the two proofs (tol 1e-6, reach 10)
};

constexpr Case kCases[] = {
    {"clear crossing", 0, 0, 4, 4, 0, 4, 4, 0, true, true},
    {"crossing 1e-7 past the start (within tol)", 0, 0, 4, 0, 1e-7, -1, 1e-7, 1, false, false},
    {"crossing at 1e-3 of the length", 0, 0, 4, 0, 4e-3, -1, 4e-3, 1, true, true},
    {"crossing at 5e-5 of the length (near an open end)", 0, 0, 4, 0, 2e-4, -1, 2e-4, 1, true, false},
    {"edge ending on the segment", 0, 0, 4, 0, 2, 0, 2, 1, false, false},
    {"segment ending on the edge", 0, 0, 2, 0, 2, -1, 2, 1, false, false},
    {"collinear overlap", 0, 0, 4, 0, 1, 0, 3, 0, false, false},
    {"parallel apart", 0, 0, 4, 0, 0, 1, 4, 1, false, false},
    {"nearly parallel (det 4e-11)", 0, 0, 4, 0, 1, -5e-12, 3, 5e-12, false, false},
    {"through a corner of the edge", 0, -1, 0, 1, 0, 0, 3, 0, false, false},
    {"missing beside the edge", 0, 0, 4, 4, 3, 0, 4, 1, false, false},
};

TEST(CrossingProof, TableAgainstTheFloatingTests)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const CrossingProof pr = MakeCrossingProof<double>(10.0, 1e-6);
        ASSERT_TRUE(pr.usable);
        const Edge2<double> e = MakeEdge<double>(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy);
        const bool loop = ProvenOpenEdgeCrossing(e.a, e.b, e.c, e.d, pr);
        const bool open = ProvenOpenEdgesCross(e.a, e.b, e.c, e.d, pr);
        // Exact equality also pins how cautious the proofs are: a stricter proof that is still
        // correct would fail the rows expecting true.
        EXPECT_EQ(loop, c.loopProven);
        EXPECT_EQ(open, c.openProven);
        // Checked in one direction only. The floating tests may find crossings that the proofs
        // leave undecided.
        if (loop) {
            EXPECT_GT(LoopCrossings(e, 1e-6), 0);
        }
        if (open) {
            EXPECT_TRUE(IntersectOpenEdges(e.a, e.b, e.c, e.d));
        }
    }
}

// Bad bounds, NaN and infinity included, are reported through the usable flag, which has to be
// checked before the proof is used.
TEST(CrossingProof, UnusableBounds)
{
    EXPECT_FALSE(MakeCrossingProof<double>(1e7, 1e-6).usable);  // rounding beyond the box widening
    EXPECT_FALSE(MakeCrossingProof<double>(std::numeric_limits<double>::infinity(), 1e-6).usable);
    EXPECT_FALSE(MakeCrossingProof<double>(10.0, -1.0).usable);
    EXPECT_FALSE(MakeCrossingProof<double>(10.0, std::nan("")).usable);
    EXPECT_FALSE(MakeCrossingProof<float>(1e-7, 1e-9).usable);
    EXPECT_TRUE(MakeCrossingProof<float>(1e3, 1e-5).usable);
}

// Seeded segments at several scales, with ends snapped to a coarse lattice so that touching,
// collinear and shared-end cases are common: every proof is confirmed by the floating test, and the
// proofs do fire.
template <class T>
void RandomAgainstFloatingTests(double tol)
{
    // The fixed seed repeats the same run with a given standard library; the distributions may
    // draw differently in another.
    std::mt19937 rng(17);
    int loopProven = 0, openProven = 0, tested = 0;
    for (double scale : {1.0, 100.0, 3000.0}) {
        // Coordinates stay within about 1.001 * scale, below the bound of 2 * scale. The largest
        // bound, 6000, must still be usable at each tolerance passed in.
        const CrossingProof pr = MakeCrossingProof<T>(2 * scale, tol);
        ASSERT_TRUE(pr.usable);
        std::uniform_real_distribution<double> u(-scale, scale);
        std::uniform_int_distribution<int> lattice(-4, 4);
        for (int k = 0; k < 40000; ++k) {
            double v[8];
            // Every third round draws from nine values per coordinate: at scale 100, a draw of -3
            // gives -75.
            for (double& x : v) x = k % 3 == 0 ? scale * lattice(rng) / 4 : u(rng);
            // c-d becomes a-b shifted by (1e-3, -1e-3) * scale, with d's x off by a further 1e-12
            // * scale for odd k or -1e-9 * scale for even k.
            if (k % 7 == 0) {  // a nearly parallel pair
                v[4] = v[0] + 1e-3 * scale;
                v[6] = v[2] + 1e-3 * scale + (k % 2 ? 1e-12 : -1e-9) * scale;
                v[5] = v[1] - 1e-3 * scale;
                v[7] = v[3] - 1e-3 * scale;
            }
            const Edge2<T> e = MakeEdge<T>(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            // Lattice draws can repeat a point. Skipping before the count keeps zero-length
            // segments out of the ratios below.
            if (e.a == e.b || e.c == e.d) continue;
            ++tested;
            if (ProvenOpenEdgeCrossing(e.a, e.b, e.c, e.d, pr)) {
                ++loopProven;
                EXPECT_GT(LoopCrossings(e, tol), 0) << v[0] << " " << v[1] << " " << v[2] << " " << v[3];
            }
            if (ProvenOpenEdgesCross(e.a, e.b, e.c, e.d, pr)) {
                ++openProven;
                EXPECT_TRUE(IntersectOpenEdges(e.a, e.b, e.c, e.d)) << v[0] << " " << v[1];
            }
        }
    }
    // Without these floors, proofs that always answered false would pass. The counts run over all
    // three scales together, so one weak scale can be hidden by the others.
    EXPECT_GT(loopProven, tested / 10);
    EXPECT_GT(openProven, tested / 10);
}

TEST(CrossingProof, RandomSegmentsDouble) { RandomAgainstFloatingTests<double>(1e-6); }
TEST(CrossingProof, RandomSegmentsDoubleTinyTol) { RandomAgainstFloatingTests<double>(1e-10); }
TEST(CrossingProof, RandomSegmentsFloat) { RandomAgainstFloatingTests<float>(1e-5); }

}  // namespace
