// Curves as chains over a pool: appending, closedness by index, line reduction, repetition along the
// chord, the start frame points and the curve pick.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

// Points get their indices in list order, and coincident ones stay separate, so a test can refer
// to a point by its place in the list.
template <class T>
Points<T> Pool(std::initializer_list<Vec3<double>> pts)
{
    Points<T> pool;
    for (const Vec3<double>& p : pts) pool.AddPoint(Vec3<T>(T(p.x), T(p.y), T(p.z)), 8);
    return pool;
}

DynamicArray<int> Ids(std::initializer_list<int> v)
{
    DynamicArray<int> a;
    for (int i : v) a.Add(i, 8);
    return a;
}

// One flag per point, all false, meaning that no point has to be kept.
DynamicArray<bool> Flags(int n)
{
    DynamicArray<bool> a;
    for (int i = 0; i < n; ++i) a.Add(false, 8);
    return a;
}

DynamicArray<int> Exported(const NurbsCurve<double>& c)
{
    DynamicArray<int> out;
    c.ExportPnt(out);
    return out;
}

// Compares a control point of the segment itself, which also works for segments whose points have
// no pool index.
template <class T>
void ExpectCP(const BaseSegment<T>& s, int i, const Vec3<double>& p)
{
    Vec3<T> q;
    s.CalcCP(q, i);
    ExpectNear3(q, p, Tol<T>(4));
}

TEST(NurbsCurveTest, AddLineSegRefusesBadIndicesAndBrokenJoints)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    NurbsCurve<double> c(pool);
    EXPECT_EQ(c.AddLineSeg(0, 0, 1), -1);
    EXPECT_EQ(c.AddLineSeg(-1, 1, 1), -1);
    EXPECT_EQ(c.AddLineSeg(0, -1, 1), -1);
    // A refused segment must leave nothing behind; an accepted one returns its position in the
    // chain, so the first gives 0.
    EXPECT_EQ(c.segs.Count(), 0);
    EXPECT_EQ(c.AddLineSeg(0, 1, 1), 0);
    // The next segment must start where the curve ends.
    EXPECT_EQ(c.AddLineSeg(2, 0, 1), -1);
    EXPECT_EQ(c.AddLineSeg(0, 2, 1), -1);
    EXPECT_EQ(c.segs.Count(), 1);
    EXPECT_EQ(c.AddLineSeg(1, 2, 1), 1);
    // Two segments have four ends, but the shared joint 1 is listed once.
    ExpectValues<int>(Exported(c), {0, 1, 2}, 0);
    ASSERT_TRUE(c.box.IsValid());
    ExpectNear3(c.box.min, {0, 0, 0}, 0);
    ExpectNear3(c.box.max, {1, 1, 0}, 0);
}

TEST(NurbsCurveTest, ClosednessIsByIndexAndCloseCurveAddsTheZeroLengthSegment)
{
    // Point 3 lies on point 0 but is another pool point.
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
    NurbsCurve<double> c(pool);
    c.AddLineSeg(0, 1, 4);
    c.AddLineSeg(1, 2, 4);
    c.AddLineSeg(2, 3, 4);
    EXPECT_FALSE(c.IsClosed());
    const Vec3<double> mn = c.box.min, mx = c.box.max;
    // The curve ends at index 3 and starts at index 0. They coincide in space, yet only a segment
    // from 3 to 0 closes the chain by index, and its length is zero.
    ASSERT_TRUE(c.CloseCurve());
    ASSERT_EQ(c.segs.Count(), 4);
    EXPECT_EQ((*c.segs[3])[0], 3);
    EXPECT_EQ((*c.segs[3])[1], 0);
    EXPECT_DOUBLE_EQ(c.segs[3]->CalcLength(), 0.0);
    EXPECT_TRUE(c.IsClosed());
    // A curve that is already closed gets no second closing segment, and the call returns false.
    EXPECT_FALSE(c.CloseCurve());
    EXPECT_EQ(c.box.min, mn);
    EXPECT_EQ(c.box.max, mx);
    // Points 3 and 0 are both exported: closing links the two indices and does not merge them.
    ExpectValues<int>(Exported(c), {0, 1, 2, 3}, 0);

    NurbsCurve<double> empty(pool);
    EXPECT_FALSE(empty.IsClosed());
    EXPECT_FALSE(empty.CloseCurve());
    EXPECT_FALSE(empty.LockCurve());
}

TEST(NurbsCurveTest, ExportPntGivesEveryJointOnce)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    DynamicArray<int> ids = Ids({0, 1, 2});
    NurbsCurve<double> open(pool, ids, false);
    ExpectValues<int>(Exported(open), {0, 1, 2}, 0);
    NurbsCurve<double> closed(pool, ids, true);
    EXPECT_TRUE(closed.IsClosed());
    ExpectValues<int>(Exported(closed), {0, 1, 2}, 0);
    // This is an upper bound that counts both ends of each segment, 3 * 2 = 6, while the export
    // lists just three points.
    EXPECT_EQ(closed.CalculateMaxPntCount(), 6);
}

// A closed square with one extra point in the middle of its lower side.
struct SquareCase {
    // Goes into the keep flag of point 1, the middle of the lower side.
    bool keepMiddle;
    // Segments left after the reduction: 4 when the two lower halves merge, 5 when the middle
    // point stays.
    int segments;
};

class ReduceLinesSquare : public ::testing::TestWithParam<SquareCase> {};

TEST_P(ReduceLinesSquare, MergesCollinearRunsUnlessThePointStays)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    DynamicArray<int> ids = Ids({0, 1, 2, 3, 4});
    NurbsCurve<double> c(pool, ids, true);
    DynamicArray<bool> keep = Flags(5);
    // The flags are looked up by point index, so entry 1 protects pool point 1.
    keep.m_array[1] = GetParam().keepMiddle;
    // The check only reports whether a reduction is possible and must come first; after
    // ReduceLines there would be nothing left to report.
    EXPECT_EQ(c.CheckReduceLines(keep, 1e-3), !GetParam().keepMiddle);
    c.ReduceLines(keep, 1e-3);
    ASSERT_EQ(c.segs.Count(), GetParam().segments);
    EXPECT_TRUE(c.IsClosed());
    const DynamicArray<int> out = Exported(c);
    bool hasMiddle = false;
    for (int k = 0; k < out.m_count; ++k) hasMiddle = hasMiddle || out.m_array[k] == 1;
    EXPECT_EQ(hasMiddle, GetParam().keepMiddle);
    // The total is 4 * 2 = 8 in both cases, as merging collinear segments must not change the
    // shape.
    EXPECT_DOUBLE_EQ(c.CalcLength(), 8.0);
}

INSTANTIATE_TEST_SUITE_P(NurbsCurveTest, ReduceLinesSquare,
                         ::testing::Values(SquareCase{false, 4}, SquareCase{true, 5}));

TEST(NurbsCurveTest, ReduceLinesOnAnOpenCurveNeverJoinsItsEnds)
{
    // First and last segments are parallel, the joints between them are not straight.
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    DynamicArray<int> ids = Ids({0, 1, 2, 3});
    NurbsCurve<double> c(pool, ids, false);
    DynamicArray<bool> keep = Flags(4);
    // The directions are x, y, x. Comparing the last segment with the first, as a closed curve
    // would, finds them parallel, but an open curve has no joint there.
    EXPECT_FALSE(c.CheckReduceLines(keep, 1e-3));
    c.ReduceLines(keep, 1e-3);
    ASSERT_EQ(c.segs.Count(), 3);
    ExpectValues<int>(Exported(c), {0, 1, 2, 3}, 0);

    // A straight run at the start still merges, from the curve's first point.
    Points<double> pool2 = Pool<double>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    NurbsCurve<double> d(pool2, ids, false);
    EXPECT_TRUE(d.CheckReduceLines(keep, 1e-3));
    d.ReduceLines(keep, 1e-3);
    // The run 0, 1, 2 becomes one segment from 0 to 2; point 3 stays because the direction turns
    // at point 2.
    ExpectValues<int>(Exported(d), {0, 2, 3}, 0);
}

TEST(NurbsCurveTest, MultiplyRepeatsAlongTheChordWithoutPoolPoints)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {3, 0, 0}});
    NurbsCurve<double> c(pool);
    c.AddLineSeg(0, 1, 1);
    // One repetition would change nothing, and the call reports that with false.
    EXPECT_FALSE(c.Multiply(1));
    ASSERT_TRUE(c.Multiply(3));
    ASSERT_EQ(c.segs.Count(), 3);
    for (int j = 0; j < 3; ++j) {
        // The copies share the original chord: length 3 in three parts gives 0 to 1, 1 to 2 and 2
        // to 3. The curve as a whole keeps its ends and its length.
        ExpectCP(*c.segs[j], 0, {double(j), 0, 0});
        ExpectCP(*c.segs[j], 1, {double(j + 1), 0, 0});
        // The new points have no entry in the pool, so their index is -1, even at the two outer
        // ends.
        EXPECT_EQ((*c.segs[j])[0], -1);
        EXPECT_EQ((*c.segs[j])[1], -1);
    }

    // The offset across the chord is kept.
    Points<double> pool2 = Pool<double>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    NurbsCurve<double> v(pool2);
    v.AddLineSeg(0, 1, 2);
    v.AddLineSeg(1, 2, 2);
    ASSERT_TRUE(v.Multiply(2));
    ASSERT_EQ(v.segs.Count(), 4);
    // Along the chord everything is halved, so the peak at x = 1 moves to 0.5 while its height 1
    // stays. The second copy is shifted by half the chord, 1, which puts its peak at 1.5.
    ExpectCP(*v.segs[0], 1, {0.5, 1, 0});
    ExpectCP(*v.segs[3], 0, {1.5, 1, 0});
    ExpectCP(*v.segs[3], 1, {2, 0, 0});

    Points<double> tri = Pool<double>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    DynamicArray<int> ids = Ids({0, 1, 2});
    NurbsCurve<double> closed(tri, ids, true);
    // Start and end coincide on a closed curve, so there is no chord to repeat along.
    EXPECT_FALSE(closed.Multiply(3));
}

TEST(NurbsCurveTest, CalcTLengthBeyondTheCurveGivesTheEnd)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
    NurbsCurve<double> c(pool);
    c.AddLineSeg(0, 1, 2);
    c.AddLineSeg(1, 2, 2);
    int seg = -1;
    double t = -1;
    // The first segment uses up 1 of the length 2.0; the remaining 1 is half of the second
    // segment, whose length is 2.
    EXPECT_DOUBLE_EQ(c.CalcTLength(seg, t, 2.0), 0.5);
    EXPECT_EQ(seg, 1);
    // The curve is only 3 long, so a length of 10 stops at the end parameter of the last segment
    // instead of running past it.
    c.CalcTLength(seg, t, 10.0);
    EXPECT_EQ(seg, 1);
    EXPECT_EQ(t, c.segs[1]->EndT());
}

TEST(NurbsCurveTest, IsCurveEqualAcceptsTheReversedChain)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    DynamicArray<int> ids = Ids({0, 1, 2});
    NurbsCurve<double> a(pool, ids, false), b(pool, ids, false);
    EXPECT_TRUE(a.IsCurveEqual(b, 1e-9));
    b.FlipNorm();
    ExpectValues<int>(Exported(b), {2, 1, 0}, 0);
    EXPECT_TRUE(a.IsCurveEqual(b, 1e-9));
    // After mirroring, the side lengths are still the same but the points lie elsewhere, so the
    // comparison is of positions and not of shape.
    b.MirrorX(0.5);
    EXPECT_FALSE(a.IsCurveEqual(b, 1e-9));
}

TEST(NurbsCurveTest, MergeCurPntsJoinsCoincidentJoints)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    NurbsCurve<double> c(pool);
    // The first segment ends at point 1 and the second starts at point 2, at the same position.
    // With these flags the joint is left open by index, which is what the merge has to repair.
    c.MoveSegBB(new LineSegment<double>(pool.pos, 0, 1), true, false, 2);
    c.MoveSegBB(new LineSegment<double>(pool.pos, 2, 3), true, false, 2);
    EXPECT_FALSE(c.IsClosed());
    EXPECT_TRUE(c.MergeCurPnts(1e-9));
    // The later segment takes over the index of the earlier one, so 2 becomes 1. The next call
    // finds nothing to do and returns false.
    EXPECT_EQ((*c.segs[1])[0], 1);
    EXPECT_FALSE(c.MergeCurPnts(1e-9));
}

// Long curves (where only the pairs whose boxes may meet are visited) merge exactly as the full
// double loop over every pair: seeded segments between lattice points, each end jittered within or
// just beyond tol, so that joints merge, chains of merges move boxes, and ends meet far along.
TEST(NurbsCurveTest, MergeCurPntsOnLongCurvesAsEveryPair)
{
    const double tol = 1e-3;
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        for (const int n : {40, 200}) {
            // Each pair of seed and size gets its own repeatable sequence, for example 1 * 131 +
            // 40 = 171 and 1 * 131 + 200 = 331.
            std::mt19937 r(seed * 131u + unsigned(n));
            std::uniform_int_distribution<int> cell(0, 6), miss(0, 5);
            // Two near points of one lattice site differ by at most 0.9 tol along an axis, but by
            // up to about 1.27 tol diagonally, so both merging and barely missing pairs occur.
            std::uniform_real_distribution<double> near(-0.45 * tol, 0.45 * tol), far(1.2 * tol, 2 * tol);
            Points<double> pool;
            auto at = [&] {
                // About one point in six is pushed further out in x, by 1.2 to 2 tol.
                const double dx = miss(r) == 0 ? far(r) : near(r);
                return pool.AddPoint(Vec3<double>(cell(r) + dx, cell(r) * 0.5 + near(r), 0), 1);
            };
            std::vector<std::pair<int, int>> ends;
            for (int k = 0; k < n; ++k) {
                const int a = at(), b = at();
                ends.emplace_back(a, b);
            }
            // Both curves hold the same index pairs over one pool, so they start out equal and any
            // later difference comes from the merging alone.
            NurbsCurve<double> fast(pool), full(pool);
            for (const auto& e : ends) {
                fast.MoveSegBB(new LineSegment<double>(pool.pos, e.first, e.second), true, false, 2);
                full.MoveSegBB(new LineSegment<double>(pool.pos, e.first, e.second), true, false, 2);
            }
            bool changed = false;
            // The reference first merges the two ends of each single segment. A changed index may
            // name a slightly different position, so the segment's points and box are refreshed
            // before the box test below relies on them.
            for (int j = 0; j < n; ++j)
                if (pool.MergeArr(*full.segs[j], tol)) {
                    full.segs[j]->RefreshPw(pool.pos);
                    full.segs[j]->RefreshBox(pool.pos);
                    changed = true;
                }
            // The visiting order is part of the result: every later segment is moved onto an
            // earlier one, and a merge can bring further ends within reach or out of it.
            // MergeCurPnts must therefore act on the pairs in the same order.
            for (int k = 0; k < n; ++k)
                for (int l = k + 1; l < n; ++l) {
                    // Boxes further apart than tol cannot contain points that merge, so skipping
                    // the pair changes nothing.
                    if (!full.segs[k]->box.IsBoxOverlap(full.segs[l]->box, tol)) continue;
                    if (BaseSegment<double>::Merge(pool, *full.segs[l], *full.segs[k], tol) > 0) {
                        full.segs[l]->RefreshPw(pool.pos);
                        full.segs[l]->RefreshBox(pool.pos);
                        changed = true;
                    }
                }
            // Without at least one merge in the reference the comparison would prove nothing.
            ASSERT_TRUE(changed) << seed << " " << n;
            EXPECT_TRUE(fast.MergeCurPnts(tol)) << seed << " " << n;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < 2; ++i)
                    EXPECT_EQ((*fast.segs[j])[i], (*full.segs[j])[i]) << seed << " " << n << " " << j;
        }
    }
}

TEST(NurbsCurveTest, ArcAndInterpolatedSegmentsJoinThePool)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    NurbsCurve<double> c(pool);
    ASSERT_EQ(c.AddLineSeg(0, 1, 2), 0);
    // The middle index, 2, is the corner of the arc and not a point on it. The legs meet at a
    // right angle, so the arc is a quarter circle about (1, 1, 0) with radius 1 and middle weight
    // cos(45°).
    ASSERT_EQ(c.AddArcSeg(1, 2, 3, 2), 1);
    EXPECT_EQ(c.AddArcSeg(-1, 2, 3, 2), -1);
    const BaseSegment<double>& arc = *c.segs[1];
    ASSERT_EQ(arc.Count(), 3);
    EXPECT_EQ(arc[0], 1);
    EXPECT_EQ(arc[2], 3);
    EXPECT_NEAR(arc.Weight(1), std::sqrt(0.5), 1e-15);
    Vec3<double> m;
    arc.CalcPnt(m, arc.MidT());
    EXPECT_NEAR((m - Vec3<double>(1, 1, 0)).Length(), 1, 1e-12);
    // The corner is exported as well, since the list holds control points and not only joints.
    ExpectValues<int>(Exported(c), {0, 1, 2, 3}, 0);
    ExpectNear3(c.box.max, {2, 1, 0}, 0);

    VectorArray<Vec3<double>, double> Q = Points3<double>({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
    Points<double> pool2;
    NurbsCurve<double> interp(pool2);
    interp.AllocInterp(Q, 3, false);
    ASSERT_EQ(interp.segs.Count(), 1);
    const BaseSegment<double>& s = *interp.segs[0];
    // The pool was empty, so the control points of the fit are its only entries and are numbered
    // from 0 in order.
    EXPECT_EQ(pool2.Count(), s.Count());
    for (int i = 0; i < s.Count(); ++i) EXPECT_EQ(s[i], i);
    Vec3<double> a, b;
    s.CalcPnt(a, s.StartT());
    s.CalcPnt(b, s.EndT());
    ExpectNear3(a, {0, 0, 0}, 1e-12);
    ExpectNear3(b, {4, 0, 0}, 1e-12);
    EXPECT_TRUE(interp.box.IsValid());
}

TEST(NurbsCurveTest, MoveSegLocksTheJointsAndTheEndsWhenAsked)
{
    Points<double> pool = Pool<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Container<BaseSegment<double>> in;
    in.Move(new LineSegment<double>(pool.pos, 0, 1), 3);
    LineSegment<double>* mid = new LineSegment<double>(Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0), -1);
    // Only the end has a pool index; the start stays at -1 and waits to be linked to the segment
    // before it.
    mid->pnt[1] = 2;
    in.Move(mid, 3);
    LineSegment<double>* last = new LineSegment<double>(Vec3<double>(1, 1, 0), Vec3<double>(0, 0, 0), -1);
    in.Move(last, 3);
    NurbsCurve<double> c(pool);
    // The middle start takes index 1 from the end before it, and the last start takes 2. With the
    // flag true, the still open end of the last segment takes the curve's first index, 0, which
    // closes the curve.
    c.MoveSeg(in, true);
    // The curve has taken the segments over, so the source list holds null and must not be read
    // through any more.
    EXPECT_EQ(in[0], nullptr);
    ASSERT_EQ(c.segs.Count(), 3);
    // The waiting starts took the ends before them; the open end took the start.
    ExpectValues<int>(Exported(c), {0, 1, 2}, 0);
    EXPECT_TRUE(c.IsClosed());

    BBox2D<double, false> b;
    CSys<double> cs;
    cs.origin = Vec3<double>(0, 0, 0);
    cs.I = Vec3<double>(1, 0, 0);
    cs.J = Vec3<double>(0, 1, 0);
    cs.K = Vec3<double>(0, 0, 1);
    // The frame lies at the origin with its axes along x and y, so the 2D box is the plain xy box
    // of the triangle.
    c.Box2DFit(b, cs);
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(b.min.x, 0);
    EXPECT_EQ(b.max.y, 1);

    c.ArithmeticAddPnt(2);
    ExpectValues<int>(Exported(c), {2, 3, 4}, 0);
    // The shift only adds to the stored indices. 3 and 4 do not exist in this pool of three, so it
    // is undone before the pool is used again.
    c.ArithmeticAddPnt(-2);
    // A segment from point 0 to point 0 has no extent. It is the only one DeleteSingularSeg may
    // remove, so the second call returns false and the three sides remain.
    c.MoveSegBB(new LineSegment<double>(pool.pos, 0, 0), true, true, 1);
    EXPECT_TRUE(c.DeleteSingularSeg());
    EXPECT_FALSE(c.DeleteSingularSeg());
    EXPECT_EQ(c.segs.Count(), 3);
}

template <class T>
class Calc3pntTest : public ::testing::Test {
};
TYPED_TEST_SUITE(Calc3pntTest, Precisions);

TYPED_TEST(Calc3pntTest, ClosedTriangleGivesItsNeighboursOfTheStart)
{
    using T = TypeParam;
    Points<T> pool = Pool<T>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    NurbsCurve<T> c(pool);
    ASSERT_EQ(c.AddLineSeg(0, 1, 3), 0);
    ASSERT_EQ(c.AddLineSeg(1, 2, 3), 1);
    ASSERT_EQ(c.AddLineSeg(2, 0, 3), 2);
    ASSERT_TRUE(c.IsClosed());
    Vec3<T> prev, start, next;
    // On a closed curve the point before the start is found by wrapping to the last segment, which
    // begins at (0, 1, 0).
    ASSERT_TRUE(c.Calc3pnt(prev, start, next));
    ExpectNear3(prev, {0, 1, 0}, 0);
    ExpectNear3(start, {0, 0, 0}, 0);
    ExpectNear3(next, {1, 0, 0}, 0);
    CSys<T> cs;
    ASSERT_TRUE(c.CalcCSys(cs));
    ExpectNear3(cs.I, {1, 0, 0}, Tol<T>());

    NurbsCurve<T> empty(pool);
    EXPECT_FALSE(empty.Calc3pnt(prev, start, next));
    // A single straight segment has no third point.
    NurbsCurve<T> one(pool);
    one.AddLineSeg(0, 1, 1);
    EXPECT_FALSE(one.Calc3pnt(prev, start, next));
}

TEST(CurPickTest, AParameterPickIsNoPointPick)
{
    // Item 2, segment 1, no point (-1), and parameter 0.25 on that segment. A pick names either a
    // point or a parameter, so the point queries must say no.
    CurPick<double> p(2, 1, -1, 0.25);
    EXPECT_TRUE(p.IsCurPick());
    EXPECT_TRUE(p.IsEdgT());
    EXPECT_TRUE(p.IsCurSegT());
    EXPECT_FALSE(p.IsEdgPntI());
    EXPECT_FALSE(p.IsCurSegPntI());
    EXPECT_EQ(p.Ih(), -1);

    // The copy comes back as the base type but still answers as a curve pick; the caller deletes
    // it.
    GeomPick<double>* q = p.Clone();
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->IsCurPick());
    EXPECT_TRUE(p.IsEqualType(*q));
    EXPECT_TRUE(p.IsEqualItemEdg(*q));
    // Setting a point index turns the parameter pick into a point pick, so IsEdgT no longer holds
    // for it.
    q->SetEdgPntI(3);
    EXPECT_TRUE(q->IsCurSegPntI());
    EXPECT_FALSE(q->IsEdgT());
    delete q;

    CurPick<double> pnt(2, 0, 0, GeomPick<double>::kNoT);
    EXPECT_TRUE(pnt.IsEdgStartPntI());
    EXPECT_FALSE(pnt.IsCurSegT());
    // Both picks name item 2, but segment 0 is not segment 1, so they agree on the item and differ
    // on the edge.
    EXPECT_TRUE(pnt.IsEqualItem(p));
    EXPECT_FALSE(pnt.IsEqualItemEdg(p));
    // Index 0 is the start, and with a count of 1 it is the last index too, so the same pick
    // passes as both ends.
    EXPECT_TRUE(pnt.IsEdgEndPntI(1));

    SurfPick<double> plain;
    // A pick of another class is unequal by type alone, before any index is compared.
    EXPECT_FALSE(p.IsEqualType(plain));
    EXPECT_FALSE(p.IsEqualItem(plain));
    CurPick<double> copy;
    copy.Copy(p);
    EXPECT_EQ(copy.ItemI(), 2);
    EXPECT_EQ(copy.EdgI(), 1);
    EXPECT_EQ(copy.EdgT(), 0.25);
}

}  // namespace
