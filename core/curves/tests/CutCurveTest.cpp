// Curve cut data: crossings of two curves, single cuts, division with and without splitting, the
// seam of closed curves, the point-in-curve test and the plane line intersection.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "core/curves/CutCurve.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using Curve = NurbsCurve<double>;
using Cuts = CutCurve<double>;

Points<double> Pool(std::initializer_list<Vec3<double>> pts)
{
    Points<double> pool;
    for (const Vec3<double>& p : pts) pool.AddPoint(p, 8);
    return pool;
}

// A polyline over pool points first … first + n - 1, closed back to first when asked.
void Poly(Curve& c, int first, int n, bool closed)
{
    for (int j = 0; j + 1 < n; ++j) ASSERT_GE(c.AddLineSeg(first + j, first + j + 1, n), 0);
    if (closed) {
        ASSERT_GE(c.AddLineSeg(first + n - 1, first, n), 0);
    }
}

Vec3<double> Start(const Curve& c)
{
    Vec3<double> p;
    c.segs[0]->CalcPnt(p, c.segs[0]->StartT());
    return p;
}
Vec3<double> End(const Curve& c)
{
    const BaseSegment<double>& s = *c.segs[c.segs.Count() - 1];
    Vec3<double> p;
    s.CalcPnt(p, s.EndT());
    return p;
}

TEST(CutCurveTest, TwoCrossingLinesCutOnceEachAndSplitInTwo)
{
    Points<double> pool = Pool({{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}});
    Curve a(pool), b(pool);
    Poly(a, 0, 2, false);
    Poly(b, 2, 2, false);
    Cuts ca(a), cb(b);
    Container<Index> links;
    ca.CutCurveBB(links, cb, PAXIS_Z, 1e-9);
    EXPECT_EQ(links.Count(), 1);
    ASSERT_NE(ca.cutSegs[0], nullptr);
    ASSERT_NE(cb.cutSegs[0], nullptr);
    EXPECT_EQ(ca.CutsCount(), 1);
    EXPECT_EQ(cb.CutsCount(), 1);
    EXPECT_EQ(ca.cutSegs[0]->cuts[0]->link.Obj(), cb.cutSegs[0]->cuts[0]->link.Obj());

    for (Cuts* c : {&ca, &cb}) {
        Container<Curve> out;
        c->Divide(pool, out, true, 0);
        ASSERT_EQ(out.Count(), 2);
        ExpectNear3(End(*out[0]), {1, 0, 0}, 1e-12);
        ExpectNear3(Start(*out[1]), {1, 0, 0}, 1e-12);
    }
}

TEST(CutCurveTest, BoxesApartRecordNothing)
{
    Points<double> pool = Pool({{0, 0, 0}, {1, 0, 0}, {0, 0.5, 0}, {1, 0.5, 0}});
    Curve a(pool), b(pool);
    Poly(a, 0, 2, false);
    Poly(b, 2, 2, false);
    Cuts ca(a), cb(b);
    Container<Index> links;
    ca.CutCurveBB(links, cb, PAXIS_Z, 0.1);
    EXPECT_EQ(links.Count(), 0);
    EXPECT_EQ(ca.cutSegs[0], nullptr);
    EXPECT_EQ(cb.cutSegs[0], nullptr);
}

// A unit square, anticlockwise from (0, 0).
struct CutCurveSquare : ::testing::Test {
    Points<double> pool = Pool({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Curve c{pool};
    void SetUp() override { Poly(c, 0, 4, true); }
    DistCut<double> At(const Vec3<double>& p, double t) { return DistCut<double>(p, t); }
};

TEST_F(CutCurveSquare, OneCutGivesOneCurveRoundTheSeam)
{
    Cuts cuts(c);
    cuts.AddCutThreshold(At({1, 0.5, 0}, 0.5), 1, 1e-9);
    Container<Curve> out;
    cuts.Divide(pool, out, true, 0);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->segs.Count(), 5);
    ExpectNear3(Start(*out[0]), {1, 0.5, 0}, 1e-12);
    ExpectNear3(End(*out[0]), {1, 0.5, 0}, 1e-12);
}

TEST_F(CutCurveSquare, CutAtTheSeamAndOneMoreGiveTwoCurves)
{
    Cuts cuts(c);
    cuts.AddCutThreshold(At({0, 0, 0}, 0), 0, 1e-9);
    cuts.AddCutThreshold(At({1, 1, 0}, 1), 1, 1e-9);
    Container<Curve> out;
    cuts.Divide(pool, out, true, 0);
    ASSERT_EQ(out.Count(), 2);
    ExpectNear3(Start(*out[0]), {0, 0, 0}, 1e-12);
    ExpectNear3(End(*out[0]), {1, 1, 0}, 1e-12);
    ExpectNear3(End(*out[1]), {0, 0, 0}, 1e-12);
}

TEST_F(CutCurveSquare, WithoutCutsDividesIntoItself)
{
    Cuts cuts(c);
    Container<Curve> out;
    cuts.Divide(pool, out, true, 0);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->segs.Count(), 4);
    EXPECT_TRUE(out[0]->IsClosed());
}

TEST_F(CutCurveSquare, PointInside)
{
    Cuts cuts(c);
    EXPECT_TRUE(cuts.IsPntInsideBB({0.3, 0.6, 0}, PAXIS_Z, 1e-9));
    EXPECT_FALSE(cuts.IsPntInsideBB({1.5, 0.5, 0}, PAXIS_Z, 1e-9));
    EXPECT_FALSE(cuts.IsPntInsideBB({-0.2, 0.5, 0}, PAXIS_Z, 1e-9));
    // Nothing is recorded on the curve.
    EXPECT_EQ(cuts.CutsCount(), 0);
}

TEST(CutCurveTest, NeighbourLookupsWrapOnlyOnClosedCurves)
{
    Points<double> pool = Pool({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Curve open(pool);
    Poly(open, 0, 3, false);
    Cuts cuts(open);
    cuts.CutSegDefer(0);
    cuts.CutSegDefer(1);
    EXPECT_EQ(cuts._GetPrevNCutSegP(0), nullptr);
    EXPECT_EQ(cuts._GetNextNCutSegP(1), nullptr);
    EXPECT_EQ(cuts._GetPrevNCutSegP(1), cuts.cutSegs[0]);
    EXPECT_EQ(cuts._GetNextNCutSegP(0), cuts.cutSegs[1]);

    Points<double> sq = Pool({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Curve tri(sq);
    Poly(tri, 0, 3, true);
    Cuts tc(tri);
    EXPECT_EQ(tc._GetPrevNCutSegP(0), nullptr);  // slot still empty
    tc.CutSegDefer(2);
    EXPECT_EQ(tc._GetPrevNCutSegP(0), tc.cutSegs[2]);
    EXPECT_EQ(tc._GetNextNCutSegP(2), nullptr);
    tc.CutSegDefer(0);
    EXPECT_EQ(tc._GetNextNCutSegP(2), tc.cutSegs[0]);
}

// The neighbours of segment i on four segments, closed and open, and on a curve without segments;
// the records of all segments made first. -1: none.
TEST(CutCurveTest, NeighbourLookupsOnFourSegments)
{
    Points<double> pool = Pool({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}});
    struct Case {
        bool closed;
        int prev[4], next[4];
    };
    const Case cases[] = {{true, {3, 0, 1, 2}, {1, 2, 3, 0}}, {false, {-1, 0, 1, 2}, {1, 2, 3, -1}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.closed);
        Curve c(pool);
        Poly(c, 0, k.closed ? 4 : 5, k.closed);
        ASSERT_EQ(c.segs.Count(), 4);
        ASSERT_EQ(c.IsClosed(), k.closed);
        Cuts cuts(c);
        for (int i = 0; i < 4; ++i) ASSERT_NE(cuts.CutSegDefer(i), nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(cuts._GetPrevNCutSegP(i), k.prev[i] < 0 ? nullptr : cuts.cutSegs[k.prev[i]]) << i;
            EXPECT_EQ(cuts._GetNextNCutSegP(i), k.next[i] < 0 ? nullptr : cuts.cutSegs[k.next[i]]) << i;
        }
    }
    Curve none(pool);
    Cuts empty(none);
    for (int i : {-1, 0, 1}) {
        EXPECT_EQ(empty._GetPrevNCutSegP(i), nullptr);
        EXPECT_EQ(empty._GetNextNCutSegP(i), nullptr);
    }
}

// A cut at a joint that the previous segment already holds at its end is dropped, and said so,
// also across the seam of the closed square.
TEST_F(CutCurveSquare, JointCutRepeatedByTheNextSegmentIsDropped)
{
    Cuts cuts(c);
    const double end0 = c.segs[0]->EndT(), start1 = c.segs[1]->StartT();
    EXPECT_FALSE(cuts.AddCutThreshold(At({1, 0, 0}, end0), 0, 1e-9));
    EXPECT_TRUE(cuts.AddCutThreshold(At({1, 0, 0}, start1), 1, 1e-9));
    EXPECT_EQ(cuts.cutSegs[1]->cuts.Count(), 0);
    EXPECT_EQ(cuts.CutsCount(), 1);
    // Round the seam: segment 3 ends where segment 0 starts.
    EXPECT_FALSE(cuts.AddCutThreshold(At({0, 0, 0}, c.segs[3]->EndT()), 3, 1e-9));
    EXPECT_TRUE(cuts.AddCutThreshold(At({0, 0, 0}, c.segs[0]->StartT()), 0, 1e-9));
    EXPECT_EQ(cuts.CutsCount(), 2);
    EXPECT_FALSE(cuts.AddCutThreshold(At({0, 0, 0}, 0), 7, 1e-9));  // no such segment
}

TEST(CutCurveTest, JointCutSplitsOnlyWithSplit)
{
    Points<double> pool = Pool({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    for (bool joint : {false, true}) {
        Curve c(pool);
        Poly(c, 0, 3, false);
        Cuts cuts(c);
        if (joint) cuts.AddCutThreshold(DistCut<double>({1, 0, 0}, 1), 0, 1e-9);
        Container<Curve> out;
        cuts.Divide(pool, out, true, 0);
        EXPECT_EQ(out.Count(), joint ? 2 : 1) << joint;
        Container<Curve> whole;
        cuts.Divide(pool, whole, false, 0);
        ASSERT_EQ(whole.Count(), 1);
        EXPECT_EQ(whole[0]->segs.Count(), 2);
    }
}

TEST(CutCurveTest, SelfCrossingOfAPolyline)
{
    // A bow tie: the first and third segments cross at (1, 0.5).
    Points<double> pool = Pool({{0, 0, 0}, {2, 1, 0}, {2, 0, 0}, {0, 1, 0}});
    Curve c(pool);
    Poly(c, 0, 4, false);
    Cuts cuts(c);
    Container<Index> links;
    cuts.CutCurveBB(links, cuts, PAXIS_Z, 1e-9);
    EXPECT_EQ(links.Count(), 1);
    EXPECT_EQ(cuts.CutsCount(), 2);
    Container<Curve> out;
    cuts.Divide(pool, out, true, 0);
    EXPECT_EQ(out.Count(), 3);
}

TEST(CutCurveTest, IntersectStraightLinesNormAxis)
{
    Vec3<double> r(7, 7, 7);
    const double a = 1e-12;
    EXPECT_FALSE(
        intersectStraightLinesNormAxis(r, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {std::cos(a), std::sin(a), 0}, PAXIS_Z));
    ExpectNear3(r, {7, 7, 7}, 0);
    ASSERT_TRUE(intersectStraightLinesNormAxis(r, {0, 0, 1}, {1, 0, 0}, {1, 1, 5}, {0, 1, 0}, PAXIS_Z));
    ExpectNear3(r, {1, 0, 1}, 1e-15);
}

}  // namespace
