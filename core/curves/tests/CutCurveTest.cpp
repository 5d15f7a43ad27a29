// Curve cut data: crossings of two curves, single cuts, division with and without splitting, the
// seam of closed curves, the point-in-curve test and the plane line intersection.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>

#include "core/curves/CutCurve.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using Curve = NurbsCurve<double>;
using Cuts = CutCurve<double>;

// Indices in the pool follow the order of the list, and the tests name corners by them: in the
// first test 0 and 1 are the ends of one line, 2 and 3 those of the other.
Points<double> Pool(std::initializer_list<Vec3<double>> pts)
{
    Points<double> pool;
    for (const Vec3<double>& p : pts) pool.AddPoint(p, 8);
    return pool;
}

// A polyline over pool points first … first + n - 1, closed back to first when asked.
void Poly(Curve& c, int first, int n, bool closed)
{
    // An open polyline over n points gets n - 1 segments, so n = 4 adds 0-1, 1-2 and 2-3. A fatal
    // assertion leaves only the function it stands in, so a test that calls this directly goes on
    // with a shorter curve after a failure.
    for (int j = 0; j + 1 < n; ++j) ASSERT_GE(c.AddLineSeg(first + j, first + j + 1, n), 0);
    if (closed) {
        // The closing segment ends on the index of the first point, not on a copy of it, so the
        // seam is a joint by pool index like the others.
        ASSERT_GE(c.AddLineSeg(first + n - 1, first, n), 0);
    }
}

// Needs a curve with at least one segment, as the first one is read without a check.
Vec3<double> Start(const Curve& c)
{
    Vec3<double> p;
    c.segs[0]->CalcPnt(p, c.segs[0]->StartT());
    return p;
}
Vec3<double> End(const Curve& c)
{
    // The end of a curve is the end of its last segment; without segments the index would be -1.
    const BaseSegment<double>& s = *c.segs[c.segs.Count() - 1];
    Vec3<double> p;
    s.CalcPnt(p, s.EndT());
    return p;
}

TEST(CutCurveTest, TwoCrossingLinesCutOnceEachAndSplitInTwo)
{
    // Line a runs along y = 0 from x = 0 to 2 and line b along x = 1 from y = -1 to 1, so they
    // meet at (1, 0), halfway along both.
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
    // Both cuts point to the one record counted in links, which is how a cut is matched with its
    // partner on the other curve.
    EXPECT_EQ(ca.cutSegs[0]->cuts[0]->link.Obj(), cb.cutSegs[0]->cuts[0]->link.Obj());

    // The crossing halves both lines, so the same checks serve both curves. A fresh container per
    // curve keeps the count to the pieces of that curve.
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
    // A pair ruled out by its boxes must not even create the segment records, so both slots stay
    // null.
    EXPECT_EQ(ca.cutSegs[0], nullptr);
    EXPECT_EQ(cb.cutSegs[0], nullptr);
}

// A unit square, anticlockwise from (0, 0).
struct CutCurveSquare : ::testing::Test {
    // Must stay above c: members are initialised in the order of declaration, and c is built on
    // this pool.
    Points<double> pool = Pool({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Curve c{pool};
    // A fatal failure during SetUp keeps the test body from running, so the tests of this fixture
    // can count on four segments.
    void SetUp() override { Poly(c, 0, 4, true); }
    // The parameter t belongs to the segment the cut is added to, not to the curve as a whole.
    DistCut<double> At(const Vec3<double>& p, double t) { return DistCut<double>(p, t); }
};

TEST_F(CutCurveSquare, OneCutGivesOneCurveRoundTheSeam)
{
    Cuts cuts(c);
    cuts.AddCutThreshold(At({1, 0.5, 0}, 0.5), 1, 1e-9);
    Container<Curve> out;
    cuts.Divide(pool, out, true, 0);
    ASSERT_EQ(out.Count(), 1);
    // The pieces are the upper half of segment 1, segments 2, 3 and 0, and the lower half of
    // segment 1. One cut only moves the start of a closed curve; the old seam becomes an ordinary
    // joint.
    EXPECT_EQ(out[0]->segs.Count(), 5);
    ExpectNear3(Start(*out[0]), {1, 0.5, 0}, 1e-12);
    ExpectNear3(End(*out[0]), {1, 0.5, 0}, 1e-12);
}

TEST_F(CutCurveSquare, CutAtTheSeamAndOneMoreGiveTwoCurves)
{
    Cuts cuts(c);
    // This cut lies on the seam itself and the next one on the joint of segments 1 and 2. The
    // results are segments 0-1 and 2-3, with no empty piece at the seam.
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
    // One outside point lies on each side of the square. Whichever way along x a ray ran, it would
    // cross the outline twice from one of them, so finding a crossing is not enough to call a
    // point inside.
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
    // The lookups hand out records that exist already, so both are made before the neighbours are
    // compared.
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
    // Segment 0 does follow segment 2 round the seam, but its slot is still empty, and the earlier
    // lookups on it have not filled it.
    EXPECT_EQ(tc._GetNextNCutSegP(2), nullptr);
    tc.CutSegDefer(0);
    EXPECT_EQ(tc._GetNextNCutSegP(2), tc.cutSegs[0]);
}

// The neighbours of segment i on four segments, closed and open, and on a curve without segments;
// the records of all segments made first. -1: none.
TEST(CutCurveTest, NeighbourLookupsOnFourSegments)
{
    // The closed case joins the first four points in a ring and the open case strings all five, so
    // both have four segments and share the loops below.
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
        // Once every slot is filled, a null answer can only mean that there is no neighbour.
        for (int i = 0; i < 4; ++i) ASSERT_NE(cuts.CutSegDefer(i), nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(cuts._GetPrevNCutSegP(i), k.prev[i] < 0 ? nullptr : cuts.cutSegs[k.prev[i]]) << i;
            EXPECT_EQ(cuts._GetNextNCutSegP(i), k.next[i] < 0 ? nullptr : cuts.cutSegs[k.next[i]]) << i;
        }
    }
    Curve none(pool);
    Cuts empty(none);
    // Without segments there is nothing to wrap round to, so an index below, at or above zero
    // finds nothing.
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
    // One corner has two parameters: the end of segment 0 and the start of segment 1.
    const double end0 = c.segs[0]->EndT(), start1 = c.segs[1]->StartT();
    EXPECT_FALSE(cuts.AddCutThreshold(At({1, 0, 0}, end0), 0, 1e-9));
    EXPECT_TRUE(cuts.AddCutThreshold(At({1, 0, 0}, start1), 1, 1e-9));
    // The record of segment 1 has been made, but the repeated cut is gone from it; the one on
    // segment 0 stays.
    EXPECT_EQ(cuts.cutSegs[1]->cuts.Count(), 0);
    EXPECT_EQ(cuts.CutsCount(), 1);
    // Round the seam: segment 3 ends where segment 0 starts.
    EXPECT_FALSE(cuts.AddCutThreshold(At({0, 0, 0}, c.segs[3]->EndT()), 3, 1e-9));
    EXPECT_TRUE(cuts.AddCutThreshold(At({0, 0, 0}, c.segs[0]->StartT()), 0, 1e-9));
    EXPECT_EQ(cuts.CutsCount(), 2);
    // False is also the answer for an index out of range, so it does not by itself prove that a
    // cut was kept.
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
        // The cut at the end of segment 0 needs no segment to be divided, yet with splitting on it
        // still parts the curve in two.
        cuts.Divide(pool, out, true, 0);
        EXPECT_EQ(out.Count(), joint ? 2 : 1) << joint;
        Container<Curve> whole;
        // With splitting off the same cut leaves one curve that keeps both segments.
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
    // The curve is cut against its own record, so both cuts of the crossing land in the same
    // object. The joints between neighbouring segments do not count as crossings.
    cuts.CutCurveBB(links, cuts, PAXIS_Z, 1e-9);
    EXPECT_EQ(links.Count(), 1);
    EXPECT_EQ(cuts.CutsCount(), 2);
    Container<Curve> out;
    cuts.Divide(pool, out, true, 0);
    // Two cuts on an open curve give three pieces: up to the crossing, the loop, and the rest.
    EXPECT_EQ(out.Count(), 3);
}

TEST(CutCurveTest, IntersectStraightLinesNormAxis)
{
    Vec3<double> r(7, 7, 7);
    // The second line starts at y = 1 and sinks by about 1e-12 per unit, so it would meet the
    // first some 1e12 away. Such a pair counts as parallel, and r must keep its preset value
    // exactly.
    const double a = 1e-12;
    EXPECT_FALSE(
        intersectStraightLinesNormAxis(r, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {std::cos(a), std::sin(a), 0}, PAXIS_Z));
    ExpectNear3(r, {7, 7, 7}, 0);
    // Seen along z the lines y = 0 and x = 1 meet at (1, 0). The depth comes from the first line,
    // hence z = 1 and not 5.
    ASSERT_TRUE(intersectStraightLinesNormAxis(r, {0, 0, 1}, {1, 0, 0}, {1, 1, 5}, {0, 1, 0}, PAXIS_Z));
    ExpectNear3(r, {1, 0, 1}, 1e-15);
}

}  // namespace

namespace {

// Every pair of segments in order, as cutting visits them without a grid.
template <class T>
void CutEveryPair(Container<Index>& out, CutCurve<T>& a, CutCurve<T>& b, e_PAxis axis, T tol)
{
    // Only the two coordinates of the view plane decide whether boxes lie apart; depth plays no
    // part.
    const int x = xpaxis[axis], y = ypaxis[axis];
    const NurbsCurve<T>&A = *a.curve, &B = *b.curve;
    for (int j = 0; j < A.segs.Count(); ++j)
        for (int k = 0; k < B.segs.Count(); ++k) {
            const BBox<T, false>&p = A.segs[j]->box, &q = B.segs[k]->box;
            // A pair is skipped only when both boxes are valid and the gap between them exceeds
            // tol along one plane axis.
            if (p.IsValid() && q.IsValid() &&
                (q.min[x] - tol > p.max[x] || p.min[x] - tol > q.max[x] || q.min[y] - tol > p.max[y] ||
                 p.min[y] - tol > q.max[y]))
                continue;
            // Records are made for each pair that passes the boxes, even if no crossing follows,
            // so the null slots compared later also show which segments were visited.
            CutSegment<T>* ca = a.CutSegDefer(j);
            CutSegment<T>* cb = b.CutSegDefer(k);
            ASSERT_TRUE(ca && cb);
            ca->IntersectSeg2D(out, *cb, &A == &B, axis, tol);
            // Where both sides of a joint hold the same cut, the side reduced first loses it.
            // Changing the order of these two calls, or running them after the loops, could leave
            // the cut on another segment.
            ca->ReduceDupliciteStartEndCuts(a._GetPrevNCutSegP(j), a._GetNextNCutSegP(j));
            cb->ReduceDupliciteStartEndCuts(b._GetPrevNCutSegP(k), b._GetNextNCutSegP(k));
        }
}

// Compares exactly, without a tolerance: equal results are expected only if both ways run the same
// steps in the same order. Null slots and absent points must agree before anything is
// dereferenced.
template <class T>
void ExpectSameCuts(const CutCurve<T>& fast, const CutCurve<T>& full)
{
    ASSERT_EQ(fast.cutSegs.Count(), full.cutSegs.Count());
    for (int j = 0; j < fast.cutSegs.Count(); ++j) {
        const CutSegment<T>*f = fast.cutSegs[j], *g = full.cutSegs[j];
        ASSERT_EQ(f == nullptr, g == nullptr) << j;
        if (f == nullptr) continue;
        ASSERT_EQ(f->cuts.Count(), g->cuts.Count()) << j;
        for (int c = 0; c < f->cuts.Count(); ++c) {
            EXPECT_EQ(f->cuts[c]->t, g->cuts[c]->t) << j << " " << c;
            ASSERT_EQ(bool(f->cuts[c]->point), bool(g->cuts[c]->point)) << j << " " << c;
            if (f->cuts[c]->point) {
                EXPECT_EQ(*f->cuts[c]->point, *g->cuts[c]->point) << j << " " << c;
            }
        }
    }
}

// Seeded polylines of lattice corners in the plane of axis (corners shared and met within tol,
// depths apart), one segment across the whole set and one box not set, each cut against itself
// and against another as every pair in order cuts them.
template <class T>
void LongCurvesCutAsEveryPair()
{
    const T tol = T(1e-3);
    for (const e_PAxis axis : {PAXIS_X, PAXIS_Y, PAXIS_Z})
        for (const unsigned seed : {1u, 2u, 3u})
            for (const int n : {40, 200}) {
                // The values drawn may differ between standard libraries. That does no harm, as
                // both ways of cutting get the same corners and nothing is compared with stored
                // numbers.
                std::mt19937 r(seed * 977u + unsigned(n) + unsigned(axis));
                std::uniform_int_distribution<int> cell(0, 9), pick(0, 7);
                // Two jittered copies of a lattice corner differ by at most 0.8 tol in each plane
                // coordinate, so they still meet within tol.
                std::uniform_real_distribution<double> depth(-3, 3), jitter(-0.4 * tol, 0.4 * tol);
                std::vector<Vec3<double>> corners;
                // Corners 0 to n belong to a and n + 1 to 2n + 1 to b: for n = 40 that is 0 to 40
                // and 41 to 81, forty segments each.
                for (int k = 0; k < 2 * n + 2; ++k) {
                    Vec3<double> p(0, 0, 0);
                    p[xpaxis[axis]] = cell(r) + (pick(r) == 0 ? jitter(r) : 0);
                    p[ypaxis[axis]] = 0.5 * cell(r) + (pick(r) == 0 ? jitter(r) : 0);
                    p[int(axis) % 3] = depth(r);
                    corners.push_back(p);
                }
                Vec3<double> lo(0, 0, 0), hi(0, 0, 0);
                // The lattice spans 0 to 9 by 0 to 4.5, so the segment from lo to hi crosses all
                // of it. Its box meets nearly every other one, which a search by region has to
                // cope with.
                lo[xpaxis[axis]] = -1, hi[xpaxis[axis]] = 10, hi[ypaxis[axis]] = 4.6;
                corners[size_t(n / 2)] = lo;
                corners[size_t(n / 2 + 1)] = hi;
                Points<T> pool;
                for (const Vec3<double>& p : corners) pool.AddPoint(Vec3<T>(T(p.x), T(p.y), T(p.z)), 8);
                // The twins a2 and b2 go through the plain loop, so the two ways of cutting share
                // no segment and cannot affect each other.
                NurbsCurve<T> a(pool), b(pool), a2(pool), b2(pool);
                for (int k = 0; k < n; ++k) {
                    ASSERT_GE(a.AddLineSeg(k, k + 1, n), 0);
                    ASSERT_GE(a2.AddLineSeg(k, k + 1, n), 0);
                }
                for (int k = n + 1; k < 2 * n + 1; ++k) {
                    ASSERT_GE(b.AddLineSeg(k, k + 1, n), 0);
                    ASSERT_GE(b2.AddLineSeg(k, k + 1, n), 0);
                }
                // A box not set is never apart, wherever it lies.
                for (NurbsCurve<T>* c : {&a, &a2}) {
                    // Segment 13 for n = 40, so not the long one, which is segment 20. Its corners
                    // at 50 lie far off the lattice: code that read them without looking at the
                    // flag would skip the segment and lose its cuts.
                    BBox<T, false>& box = c->segs[n / 3]->box;
                    box.set = false;
                    box.min = box.max = Vec3<T>(T(50), T(50), T(50));
                }
                SCOPED_TRACE(testing::Message() << "axis " << int(axis) << " seed " << seed << " n " << n);
                {
                    CutCurve<T> fast(a), full(a2);
                    Container<Index> f, g;
                    fast.CutCurveBB(f, fast, axis, tol);
                    CutEveryPair(g, full, full, axis, tol);
                    // Without this check two empty results would pass as equal.
                    EXPECT_GT(g.Count(), 0);
                    EXPECT_EQ(f.Count(), g.Count());
                    ExpectSameCuts(fast, full);
                }
                // New records, so that the cuts of the self test above do not carry over into this
                // one.
                CutCurve<T> fa(a), fb(b), ga(a2), gb(b2);
                Container<Index> f, g;
                fa.CutCurveBB(f, fb, axis, tol);
                CutEveryPair(g, ga, gb, axis, tol);
                EXPECT_GT(g.Count(), 0);
                EXPECT_EQ(f.Count(), g.Count());
                ExpectSameCuts(fa, ga);
                ExpectSameCuts(fb, gb);
            }
}

}  // namespace

// Against a long curve only the segments whose plane boxes may meet are visited: the cuts are
// those of every pair in order, in both precisions.
TEST(CutCurveTest, LongCurvesCutAsEveryPair)
{
    LongCurvesCutAsEveryPair<double>();
    LongCurvesCutAsEveryPair<float>();
}
