// NURBS segments: construction, evaluation, the pool invariant, editing, drags and clones.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

// Checks NURBS segments in the precisions listed in Precisions, and against LineSegment in double.
// A segment has three arrays that must agree: homogeneous control points in pw, knots in knot and
// pool indices in pnt, where -1 stands for no pool point. The tests build a segment from a pool or
// from a bare net, act on it, and compare the result with hand-computed values or finite
// differences. ExpectPoolInvariant ties pnt and pw back to the pool after construction and after
// drags. ReposFootPnt writes its result to the pool, so RefreshPw has to run before the curve is
// evaluated again.
template <class T>
class NurbsSegmentTest : public ::testing::Test {
};
// Runs each TYPED_TEST once per type in Precisions; inside a test the type is TypeParam.
TYPED_TEST_SUITE(NurbsSegmentTest, Precisions);

// Every index valid; the pool holds the Cartesian control points; a closed segment's wrap repeats
// its head.
template <class T>
void ExpectPoolInvariant(const NurbsSegment<T>& s, const Points<T>& pool, double tol)
{
    // A failed ASSERT leaves only this helper, so the calling test still runs on after it.
    ASSERT_EQ(s.pnt.m_count, s.pw.m_count);
    for (int j = 0; j < s.Count(); ++j) {
        const int i = s[j];
        // The range check has to stop the helper, because the raw m_array read below would
        // otherwise use a bad index.
        ASSERT_TRUE(i >= 0 && i < pool.Count()) << "index " << j;
        Vec3<T> c;
        // CalcCP divides the weight out, so a weighted control point must still equal its
        // unweighted pool position.
        s.CalcCP(c, j);
        ExpectNear3(pool.pos.m_array[i], Vec3<double>(c.x, c.y, c.z), tol);
    }
    if (s.IsClosed()) {
        // With 6 distinct points and degree 3 there are 9 entries, and entries 6, 7 and 8 must
        // name the same pool points as 0, 1 and 2.
        for (int j = 0; j < s.Degree(); ++j) EXPECT_EQ(s[j], s[s.CountClosed() + j]);
    }
}

template <class T>
Points<T> Pool(std::initializer_list<Vec3<double>> v, int firstId = 0)
{
    Points<T> p;
    int id = firstId;
    // Ids count up from firstId in list order, so with the default of 0 a point's id equals its
    // pool index.
    for (const Vec3<double>& q : v) p.AddPoint(Vec3<T>(T(q.x), T(q.y), T(q.z)), id++, 8);
    return p;
}

// Quarter circle of radius r in the XY plane, degree 2.
template <class T>
NurbsSegment<T> QuarterCircle(double r)
{
    // The middle weight is cos 45°. At t = 0.5 both x and y are r(0.25 + 0.5w) / (0.5 + 0.5w) =
    // 0.7071r, which lies on the circle.
    const double w = std::sqrt(0.5);
    return NurbsSegment<T>(Net<T>({{r, 0, 0}, {r, r, 0}, {0, r, 0}}, {1, w, 1}), Knots<T>(2, {0, 0, 0, 1, 1, 1}),
                           nullptr);
}

TYPED_TEST(NurbsSegmentTest, WeightedConstructorWrapsAClosedSegment)
{
    using T = TypeParam;
    Points<T> pool = Pool<T>({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 3, 0}, {0, 2, 0}});
    DynamicArray<int> idx = Values<int>({0, 1, 2, 3, 4, 5});
    // Six points closed at degree 3 gain three wrapped ones, giving 9 control points and 9 + 3 + 1
    // = 13 knots. The domain runs from knot[3] = 0 to knot[9] = 6, one unit per distinct point.
    NurbsSegment<T> s(pool.pos, idx, Values<T>({1, 2, 0, -1, 1, 1}), 3, true);
    EXPECT_EQ(s.Count(), 9);
    EXPECT_EQ(s.CountClosed(), 6);
    EXPECT_TRUE(s.IsClosed());
    ExpectValues<T>(s.knot, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
    EXPECT_EQ(s.StartT(), T(0));
    EXPECT_EQ(s.EndT(), T(6));
    EXPECT_EQ(s.Weight(1), T(2));
    EXPECT_EQ(s.Weight(2), T(1));  // weights of 0 and below become 1
    EXPECT_EQ(s.Weight(3), T(1));
    ExpectPoolInvariant(s, pool, Tol<T>());
    // The closed state must also survive being worked out again from the wrapped data.
    s.RefreshClosed();
    EXPECT_TRUE(s.IsClosed());

    VectorArray<Vec3<T>, T> cps;
    // With false the export ends on a repeat of the first point, hence 6 + 1; with true that
    // repeat is left out, as the wrap test below shows.
    s.ExportCP(cps, false);
    EXPECT_EQ(cps.m_count, 7);

    DynamicArray<int> two = Values<int>({0, 1});
    // Two points cannot carry degree 3 either, so the degree drops to 1 and the result is an open
    // line.
    NurbsSegment<T> open(pool.pos, two, DynamicArray<T>(), 3, true);  // closed needs degree points
    EXPECT_FALSE(open.IsClosed());
    EXPECT_EQ(open.Degree(), 1);
    EXPECT_TRUE(open.IsLine());
}

TYPED_TEST(NurbsSegmentTest, HomogeneousConstructorAndSetKnotRefuseUnsoundKnots)
{
    using T = TypeParam;
    // Four control points need 4 + degree + 1 knots: 7 for degree 2 and 8 for degree 3.
    auto pw = Net<T>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    struct Case {
        BKnot<T> k;
        bool ok;
    };
    const T nan = std::numeric_limits<T>::quiet_NaN();
    BKnot<T> withNaN = Knots<T>(2, {0, 0, 0, 1, 2, 2, 2});
    // Comparisons with NaN are false, so a test that only looks for a decreasing pair would let
    // this vector through.
    withNaN.m_array[3] = nan;
    const Case cases[] = {
        {Knots<T>(2, {0, 0, 0, 1, 2, 2, 2}), true},
        {Knots<T>(3, {0, 0, 0, 0, 1, 1, 1, 1}), true},
        {Knots<T>(4, {0, 0, 0, 0, 0, 1, 1, 1, 1}), false},  // degree 4
        {Knots<T>(2, {0, 0, 0, 1, 2, 2}), false},           // one knot short
        {Knots<T>(2, {0, 0, 0, 2, 1, 2, 2}), false},        // decreasing
        {withNaN, false},
        {Knots<T>(0, {0, 1, 2, 3}), false},
    };
    for (const Case& c : cases) {
        // Without an index list the control points belong to no pool, which is why s[0] is -1
        // below.
        NurbsSegment<T> s(pw, c.k, nullptr);
        EXPECT_EQ(s.IsValid(), c.ok);
        if (!c.ok) {  // an empty segment answers without reading anything
            EXPECT_EQ(s.Count(), 0);
            EXPECT_EQ(s.CalcLengthT(T(0)), T(0));
            EXPECT_EQ(s.CalcLength(), T(0));
            s.AllocLength(T(1e-10));
            EXPECT_FALSE(s.IsLength());
        }
        if (c.ok) {
            EXPECT_EQ(s[0], -1);
            EXPECT_TRUE(s.box.IsValid());
        }
    }

    NurbsSegment<T> s(pw, Knots<T>(2, {0, 0, 0, 1, 2, 2, 2}), nullptr);
    // A new degree is accepted when the knot count fits the existing points, here 4 + 3 + 1 = 8.
    EXPECT_TRUE(s.SetKnot(Knots<T>(3, {0, 0, 0, 0, 1, 1, 1, 1})));
    EXPECT_EQ(s.Degree(), 3);
    // Six knots of degree 2 fit three points, not four. A refused vector must leave the degree 3
    // knots in place, as the two checks after the refusals confirm.
    EXPECT_FALSE(s.SetKnot(Knots<T>(2, {0, 0, 0, 1, 1, 1})));
    EXPECT_FALSE(s.SetKnot(Knots<T>(2, {0, 0, 0, 2, 1, 2, 2})));
    EXPECT_EQ(s.Degree(), 3);
    EXPECT_EQ(s.knot.m_count, 8);

    // Closed: the degree counts twice, so another degree does not fit.
    Points<T> pool = Pool<T>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    NurbsSegment<T> c(pool.pos, Values<int>({0, 1, 2, 3}), DynamicArray<T>(), 2, true);
    ASSERT_EQ(c.Count(), 6);
    // The count alone fits, 6 + 3 + 1 = 10, but the net repeats only two points and degree 3 would
    // need three repeated.
    EXPECT_FALSE(c.SetKnot(Knots<T>(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6})));
    EXPECT_TRUE(c.SetKnot(Knots<T>(2, {-2, -1, 0, 1, 2, 3, 4, 5, 6})));
}

TYPED_TEST(NurbsSegmentTest, InterpolatingConstructorKeepsThePoolSound)
{
    using T = TypeParam;
    // Collinear through-points: the straight segment, its ends written into the pool.
    Points<T> pool = Pool<T>({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    // The same index list serves the closed triangle further down, with its own pool.
    DynamicArray<int> idx = Values<int>({0, 1, 2});
    auto Q = Points3<T>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    NurbsSegment<T> line(pool.pos, idx, Q, 3, false, false);
    EXPECT_TRUE(line.IsLine());
    EXPECT_EQ(line[0], 0);
    // Only two control points remain, and they take the first and last of the three indices; index
    // 1 is dropped.
    EXPECT_EQ(line[1], 2);
    ExpectPoolInvariant(line, pool, 0);

    // A repeated first point no longer hides the bend.
    auto Qb = Points3<T>({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // The value 9 appears nowhere in the data, so a write to the pool by the refused constructor
    // would show.
    Points<T> poolB = Pool<T>({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    DynamicArray<int> idxB = Values<int>({0, 1, 2, 3});
    NurbsSegment<T> bent(poolB.pos, idxB, Qb, 3, false, false);
    EXPECT_FALSE(bent.IsLine());
    EXPECT_EQ(bent.Count(), 0);  // coincident data cannot be interpolated: nothing made ...
    for (int k = 0; k < 4; ++k) ExpectNear3(poolB.pos.m_array[k], {9, 9, 9}, 0);  // ... nothing written

    // Closed through three points: degree 2, wrapped by two.
    Points<T> pool3 = Pool<T>({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    auto Q3 = Points3<T>({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}});
    // Degree 3 is asked for, but three distinct points allow only degree 2, so the net has 3 + 2 =
    // 5 entries.
    NurbsSegment<T> tri(pool3.pos, idx, Q3, 3, true, false);
    ASSERT_TRUE(tri.IsValid());
    EXPECT_EQ(tri.Degree(), 2);
    EXPECT_EQ(tri.Count(), 5);
    EXPECT_TRUE(tri.IsClosed());
    // The pool now holds solved control points, not the data points, so the comparison needs a
    // tolerance.
    ExpectPoolInvariant(tri, pool3, Tol<T>(10));
    Vec3<T> p;

    // Open cubic through five points passes through them.
    Points<T> pool5 = Pool<T>({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}});
    DynamicArray<int> idx5 = Values<int>({0, 1, 2, 3, 4});
    auto Q5 = Points3<T>({{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}, {4, 0, 0}});
    NurbsSegment<T> cub(pool5.pos, idx5, Q5, 3, false, false);
    // Interpolation makes one control point per data point, so the five given indices are enough.
    ASSERT_EQ(cub.Count(), 5);
    ExpectPoolInvariant(cub, pool5, 0);
    cub.CalcPnt(p, cub.EndT());
    ExpectNear3(p, {4, 0, 0}, 100 * Tol<T>());
}

TYPED_TEST(NurbsSegmentTest, RationalArcsAndDerivatives)
{
    using T = TypeParam;
    const double r = 3;
    NurbsSegment<T> arc = QuarterCircle<T>(r);
    // The step balances two errors. In float, rounding noise near 1e-7 divided by 2 × 1e-5 would
    // already spoil the second digit, so float takes a larger step and a looser tolerance.
    const double h = std::is_same_v<T, float> ? 1e-2 : 1e-5;
    for (int k = 0; k <= 32; ++k) {
        const T t = T(k / 32.0);
        Vec3<T> p;
        arc.CalcPnt(p, t);
        EXPECT_NEAR(std::sqrt(double(p.x) * p.x + double(p.y) * p.y), r, Tol<T>()) << k;
        BRay<T> d;
        arc.CalcDer(d, t);
        // CalcDer returns a ray whose origin is the curve point and whose direction is the
        // unnormalised derivative.
        ExpectNear3(d.origin, {p.x, p.y, p.z}, Tol<T>(r));
        // The central difference needs t - h and t + h inside the domain, so the two ends are
        // skipped.
        if (k == 0 || k == 32) continue;
        Vec3<T> a, b;
        arc.CalcPnt(a, T(t - h));
        arc.CalcPnt(b, T(t + h));
        const double tolD = std::is_same_v<T, float> ? 2e-2 : 1e-7;
        ExpectNear3(d.direction, {(b.x - a.x) / (2 * h), (b.y - a.y) / (2 * h), 0}, tolD);
        BRay<T> acc, da, db;
        arc.CalcAcc(acc, t);
        arc.CalcDer(da, T(t - h));
        arc.CalcDer(db, T(t + h));
        // The second derivative is checked against differences of CalcDer, not of points, which
        // avoids dividing by h twice.
        ExpectNear3(acc.direction,
                    {(db.direction.x - da.direction.x) / (2 * h), (db.direction.y - da.direction.y) / (2 * h), 0},
                    tolD * 10);
    }

    // A vanishing derivative gives the zero tangent.
    NurbsSegment<T> cusp(Net<T>({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}), Knots<T>(2, {0, 0, 0, 1, 1, 1}), nullptr);
    Vec3<T> tan;
    cusp.CalcTan(tan, T(0));
    // Normalising a zero vector would give NaN; the exact zero is part of the contract.
    ExpectNear3(tan, {0, 0, 0}, 0);
    cusp.CalcTan(tan, T(0.5));
    ExpectNear3(tan, {1, 0, 0}, Tol<T>());

    EXPECT_EQ(arc.CalcLimitT(T(-2)), T(0));
    EXPECT_EQ(arc.CalcLimitT(T(3)), T(1));
    EXPECT_EQ(arc.CalcLimitT(T(0.25)), T(0.25));
}

TEST(NurbsSegmentFloatDouble, FingerprintsAreEqual)
{
    // 0.1 and 0.7 have different bits in float and double, so equal sums require hashing at a
    // common precision.
    auto pwd = Net<double>({{0.1, 0.2, 0.3}, {1.7, 2.9, -0.4}, {3, 0, 1e-3}}, {1, 0.7, 1});
    auto pwf = Net<float>({{0.1, 0.2, 0.3}, {1.7, 2.9, -0.4}, {3, 0, 1e-3}}, {1, 0.7, 1});
    NurbsSegment<double> d(pwd, Knots<double>(2, {0, 0, 0, 1, 1, 1}), nullptr);
    NurbsSegment<float> f(pwf, Knots<float>(2, {0, 0, 0, 1, 1, 1}), nullptr);
    unsigned hd = 0, hf = 0;
    d.WangSumF32_Pw(hd);
    f.WangSumF32_Pw(hf);
    EXPECT_EQ(hd, hf);
    // Rules out that both sums agree only because neither was touched.
    EXPECT_NE(hd, 0u);

    // A line and a two-point NURBS segment agree.
    LineSegment<double> l(Vec3<double>(0, 0, 0), Vec3<double>(2, 1, 0), -1);
    NurbsSegment<double> n(Vec3<double>(0, 0, 0), Vec3<double>(2, 1, 0));
    unsigned hl = 0, hn = 0;
    l.WangSumF32_Pw(hl);
    n.WangSumF32_Pw(hn);
    EXPECT_EQ(hl, hn);
    for (double t : {0.0, 0.3, 1.0}) {
        Vec3<double> a, b;
        l.CalcPnt(a, t);
        n.CalcPnt(b, t);
        ExpectNear3(a, b, 1e-15);
    }
    EXPECT_TRUE(BaseSegment<double>::IsEqualFwd(l, n, 1e-12));
    NurbsSegment<double> copy;
    // Copying from another segment class must fill in knots as well, giving a line over the domain
    // 0 to 1.
    copy.Copy(l, false);
    EXPECT_TRUE(copy.IsLine());
    EXPECT_EQ(copy.StartT(), 0);
    EXPECT_EQ(copy.EndT(), 1);
}

TYPED_TEST(NurbsSegmentTest, ClosedWrapLocksAndGetsPoolPoints)
{
    using T = TypeParam;
    // The last three points repeat the first three. No closed flag is passed, so the constructor
    // has to recognise the wrap from net and knots.
    auto pw = Net<T>({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    NurbsSegment<T> s(pw, Knots<T>(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7}), nullptr);
    ASSERT_TRUE(s.IsClosed());
    EXPECT_EQ(s.CountClosed(), 4);
    VectorArray<Vec3<T>, T> cps;
    s.ExportCP(cps, false);
    EXPECT_EQ(cps.m_count, 5);
    // Emptied so that the next count belongs to the second export alone.
    cps.m_count = 0;
    s.ExportCP(cps, true);
    EXPECT_EQ(cps.m_count, 4);

    Points<T> pool;
    // The wrapped entries share the head's new points, so 7 control points add 4 pool points and
    // not 7.
    s.RefreshNewPnt(pool);
    EXPECT_EQ(pool.Count(), 4);
    ExpectPoolInvariant(s, pool, 0);

    s.pnt.m_array[4] = -1;  // a wrap without its point takes the head's
    s.pnt.m_array[1] = 7;   // differing: the head takes the wrap's
    // Entry 5 still holds the index from RefreshNewPnt, so the 7 in entry 1 gives way to it.
    s.LockClosed();
    EXPECT_EQ(s[4], s[0]);
    EXPECT_EQ(s[1], s[5]);
    EXPECT_TRUE(BaseSegment<T>::Lock(s, s));
}

TYPED_TEST(NurbsSegmentTest, DragsMoveTheFootOntoTheTarget)
{
    using T = TypeParam;
    const auto pts = {Vec3<double>{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 2, 0}, {4, 0, 0}, {5, 1, 0}};
    Points<T> pool = Pool<T>(pts);
    NurbsSegment<T> s(pool.pos, Values<int>({0, 1, 2, 3, 4, 5}), Values<T>({1, 1.5, 1, 0.8, 1, 1}), 3, false);
    ASSERT_EQ(s.Count(), 6);
    const double tol = std::is_same_v<T, float> ? 1e-4 : 1e-12;
    for (double tt : {0.7, 1.5, 2.2, 2.9}) {
        // A drag moves pool points, so each parameter starts from its own copy of pool and
        // segment.
        Points<T> p = pool;
        NurbsSegment<T> c(s, false);
        const T t = T(tt);
        Vec3<T> foot;
        c.CalcPnt(foot, t);
        const Vec3<T> target = foot + Vec3<T>(T(0.3), T(-0.2), T(0.5));
        Pair<int, int> moved = c.ReposFootPnt(p, target, foot, t);
        // The end points must stay put, so the moved range may neither start at 0 nor end at 5.
        EXPECT_NE(moved.first, 0);
        EXPECT_NE(moved.second, 5);
        // The drag's result is in the pool; RefreshPw carries it into the homogeneous points
        // together with the weights.
        c.RefreshPw(p.pos);
        c.RefreshBox(p.pos);
        Vec3<T> q;
        c.CalcPnt(q, t);
        ExpectNear3(q, {target.x, target.y, target.z}, tol);
        ExpectPoolInvariant(c, p, tol);
    }

    // Near the start only control point 1 moves.
    {
        Points<T> p = pool;
        NurbsSegment<T> c(s, false);
        Vec3<T> foot;
        c.CalcPnt(foot, T(0.05));
        Pair<int, int> moved = c.ReposFootPnt(p, foot + Vec3<T>(0, 1, 0), foot, T(0.05));
        EXPECT_EQ(moved.first, 1);
        EXPECT_EQ(moved.second, 1);
        ExpectNear3(p.pos.m_array[0], {0, 0, 0}, 0);
    }
    // At the start of a clamped curve control point 1 has no share: nothing moves.
    {
        Points<T> p = pool;
        NurbsSegment<T> c(s, false);
        // Control point 1 has basis value 0 at the start, so working out its shift would divide by
        // zero. The pair (-1, -1) reports that nothing moved.
        Pair<int, int> moved = c.ReposFootPnt(p, Vec3<T>(0, 5, 0), Vec3<T>(0, 0, 0), c.StartT());
        EXPECT_EQ(moved.first, -1);
        EXPECT_EQ(moved.second, -1);
        for (int k = 0; k < p.Count(); ++k) EXPECT_TRUE(std::isfinite(double(p.pos.m_array[k].y)));
        ExpectNear3(p.pos.m_array[1], {1, 2, 0}, 0);
    }
    // A two-point segment moves both points, each once.
    {
        Points<T> p = Pool<T>({{0, 0, 0}, {1, 0, 0}});
        // An elemI of -1 marks a point as already moved. Point 1 is preset, so it stays at (1, 0,
        // 0); point 0 takes the full offset (0, 1, 0) and is marked in turn.
        p.elemI.m_array[1] = -1;
        NurbsSegment<T> two(p.pos, 0, 1);
        two.ReposFootPnt(p, Vec3<T>(0.5, 1, 0), Vec3<T>(0.5, 0, 0), T(0.5));
        ExpectNear3(p.pos.m_array[0], {0, 1, 0}, 0);
        ExpectNear3(p.pos.m_array[1], {1, 0, 0}, 0);
        EXPECT_EQ(p.elemI.m_array[0], -1);
    }
}

TYPED_TEST(NurbsSegmentTest, WeightDragStopsShortAndStaysPositive)
{
    using T = TypeParam;
    Points<T> pool = Pool<T>({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    NurbsSegment<T> s(pool.pos, Values<int>({0, 1, 2}), DynamicArray<T>(), 2, false);
    const T t = T(0.5);
    Vec3<T> foot;
    s.CalcPnt(foot, t);  // (1, 1, 0)

    // Beyond the control point: the point stops 1e-10 short of it (in double).
    {
        NurbsSegment<T> c(s, false);
        Vec3<T> to(1, 5, 0), from = foot;
        // The pair holds the index of the control point whose weight changed and the new weight.
        // Here y(0.5) = 2w / (1 + w), so stopping 1e-10 below 2 takes a weight of about 2e10.
        Pair<int, T> r = c.ReposFootPntWght(pool, to, from, t);
        EXPECT_EQ(r.first, 1);
        EXPECT_GT(double(r.second), 1e6);
        c.RefreshPw(pool.pos);
        Vec3<T> q;
        c.CalcPnt(q, t);
        // Floats near 2 are about 1e-7 apart and cannot show a gap of 1e-10, so this check is for
        // double only.
        if (std::is_same_v<T, double>) {
            EXPECT_NEAR(double(q.y), 2 - 1e-10, 1e-12);
        }
        EXPECT_LT(double(q.y), 2.0);
    }
    // Away from it: the weight falls, never below 1e-6.
    {
        NurbsSegment<T> c(s, false);
        Vec3<T> to(1, -50, 0), from = foot;
        Pair<int, T> r = c.ReposFootPntWght(pool, to, from, t);
        EXPECT_EQ(r.first, 1);
        EXPECT_EQ(r.second, T(1e-6));
        EXPECT_EQ(c.Weight(1), T(1e-6));
    }
    // Foot on the control point: nothing changes.
    {
        NurbsSegment<T> c(s, false);
        Vec3<T> to(1, 5, 0), from(1, 2, 0);
        Pair<int, T> r = c.ReposFootPntWght(pool, to, from, t);
        EXPECT_EQ(r.first, -1);
        EXPECT_EQ(c.Weight(1), T(1));
    }
    // A moderate drag lands on the target along the line to the control point.
    {
        NurbsSegment<T> c(s, false);
        // Solving 2w / (1 + w) = 1.5 gives a weight of 3.
        Vec3<T> to(1, 1.5, 0), from = foot;
        c.ReposFootPntWght(pool, to, from, t);
        c.RefreshPw(pool.pos);
        Vec3<T> q;
        c.CalcPnt(q, t);
        ExpectNear3(q, {1, 1.5, 0}, 10 * Tol<T>());
    }

    NurbsSegment<T> c(s, false);
    const IdxItem<T> item{1, T(0.5)};
    // Control point 1 has basis value 0.5 here, so raising the curve point by 2 moves the control
    // point by 4, from y = 2 to y = 6. The returned distance is the curve point's 2.
    const T dist = c.ReposCP(Vec3<T>(1, 3, 0), item, 3);
    EXPECT_NEAR(double(dist), 2.0, Tol<T>());
    Vec3<T> q;
    c.CalcPnt(q, t);
    ExpectNear3(q, {1, 3, 0}, 10 * Tol<T>());
}

TYPED_TEST(NurbsSegmentTest, TransformsAndClones)
{
    using T = TypeParam;
    auto pw = Net<T>({{0, 0, 1}, {1, 2, 1}, {2, 0, 1}}, {1, 2, 1});
    DynamicArray<int> idx = Values<int>({4, 5, 6});
    NurbsSegment<T> s(pw, Knots<T>(2, {0, 0, 0, 1, 1, 1}), &idx);
    s.id = 3;

    CSys<T> cs;
    cs.origin = Vec3<T>(1, 0, 0);
    cs.I = Vec3<T>(0, 1, 0);
    cs.J = Vec3<T>(-1, 0, 0);
    cs.K = Vec3<T>(0, 0, 1);
    // The second argument decides whether pool indices are carried over: true keeps 6 at entry 2,
    // false below leaves -1. The caller deletes the clone.
    BaseSegment2<T>* flat = s.CloneWorldTo2d(cs, true);
    ASSERT_NE(flat, nullptr);
    Vec2<T> p2;
    flat->CalcCP(p2, 1);
    EXPECT_NEAR(double(p2.x), 2, Tol<T>());
    EXPECT_NEAR(double(p2.y), 0, Tol<T>());
    EXPECT_EQ((*flat)[2], 6);
    Vec2<T> m2;
    Vec3<T> m3;
    flat->CalcPnt(m2, T(0.5));
    s.CalcPnt(m3, T(0.5));
    EXPECT_NEAR(double(m2.x), double(m3.y), Tol<T>());
    EXPECT_TRUE(flat->box.IsValid());
    delete flat;

    BaseSegment<T>* local = s.CloneWorldToCs(cs, false);
    BaseSegment<T>* back = local->CloneCsToWorld(cs, false);
    EXPECT_TRUE(BaseSegment<T>::IsEqualFwd(s, *back, T(10 * Tol<T>())));
    EXPECT_EQ(local->id, -1);
    EXPECT_EQ((*local)[0], -1);
    EXPECT_TRUE(local->box.IsValid());
    delete local;
    delete back;

    // Projection along a direction lying in the plane falls back to the normal.
    BaseSegment<T>* proj = s.CloneProject(Vec3<T>(1, 0, 0), cs);
    Vec3<T> c;
    proj->CalcCP(c, 1);
    ExpectNear3(c, {1, 2, 0}, Tol<T>());
    // The projected clone comes back without a box, so a caller that needs one must refresh it.
    EXPECT_FALSE(proj->box.IsValid());
    delete proj;

    // The shift is direction times distance, so z goes from 1 to 1 + 2 = 3 and the weight stays as
    // it was.
    BaseSegment<T>* moved = s.CloneMove(Vec3<T>(0, 0, 1), T(2));
    moved->CalcCP(c, 1);
    ExpectNear3(c, {1, 2, 3}, Tol<T>());
    EXPECT_EQ(moved->Weight(1), T(2));
    delete moved;

    BaseSegment<T>* cl = s.Clone();
    EXPECT_EQ(cl->id, 3);
    EXPECT_EQ((*cl)[1], 5);
    delete cl;
    // Keeps the geometry but drops the pool indices, so the clone can be given points of its own.
    cl = s.CloneNewPnt();
    EXPECT_EQ((*cl)[1], -1);
    delete cl;

    NurbsSegment<T> r(s, false);
    r.Reverse();
    EXPECT_EQ(r[0], 6);
    Vec3<T> a, b;
    // On the domain 0 to 1 the reversed curve at t equals the original at 1 - t.
    r.CalcPnt(a, T(0.2));
    s.CalcPnt(b, T(0.8));
    ExpectNear3(a, {b.x, b.y, b.z}, Tol<T>());

    // A quarter turn anticlockwise takes (1, 2) to (-2, 1) and leaves z and the weight alone.
    r.RotateAcw2D(T(VEC_PI / 2));
    r.CalcCP(c, 1);
    ExpectNear3(c, {-2, 1, 1}, Tol<T>());
    EXPECT_EQ(r.Weight(1), T(2));
    r.Flatten2D();
    r.CalcCP(c, 1);
    EXPECT_EQ(c.z, T(0));
    r.Move2D(Vec2<T>(1, 1));
    // Scaling is about the origin, so order matters: (-2, 1) moves to (-1, 2) and scales to (-2,
    // 6), while scaling first would end at (-3, 4).
    r.Scale2D(Vec2<T>(2, 3));
    r.CalcCP(c, 1);
    ExpectNear3(c, {-2, 6, 0}, Tol<T>());

    s.RefreshBoxFit();
    // With the middle weight 2 the top is at t = 0.5, where y = 2 / 1.5 = 4/3; RefreshBox takes
    // the control points and reaches 2.
    EXPECT_NEAR(double(s.box.max.y), 4.0 / 3, Tol<T>());  // the curve's top, not the control point's
    s.RefreshBox();
    EXPECT_NEAR(double(s.box.max.y), 2.0, Tol<T>());
}

}  // namespace
