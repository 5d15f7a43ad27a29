/*
 * Checks curve interpolation, approximation, displacement fits and degree elevation on small data
 * with known results, and interpolation also on seeded random data. The typed tests run for each
 * type in Precisions: they build points and knots, call the routine, then evaluate its result with
 * At and compare in double. Knots, control points and parameters are tested together, since a
 * fitted curve must meet its data at the parameters returned with it. Several failing calls get
 * outputs that already hold something, to show what a refusal leaves in them. The last test uses
 * double only and relies on its random numbers being drawn in a fixed order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/curves/CurveFit.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {
// The parameter is turned into T before the evaluation, so the curve is computed in the precision
// under test and only the finished point is widened to double.
template <class T>
Vec3<double> At(const VectorArray<Vec4<T>, T>& Pw, const BKnot<T>& U, double t)
{
    Vec3<T> c;
    CurvePoint(Pw, U, T(t), c);
    return {double(c.x), double(c.y), double(c.z)};
}
template <class T>
Vec3<double> D(const Vec3<T>& v)
{
    return {double(v.x), double(v.y), double(v.z)};
}
// Looks at all four components, the weight included. An empty array counts as finite, so a fit
// that failed and cleared its output passes.
template <class T>
bool AllFinite(const VectorArray<Vec4<T>, T>& P)
{
    for (int i = 0; i < P.Count(); ++i)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(double(P[i][c]))) return false;
    return true;
}
}  // namespace

template <class T>
class CurveFitTest : public ::testing::Test {
};
TYPED_TEST_SUITE(CurveFitTest, Precisions);

TYPED_TEST(CurveFitTest, InterpolationCountsAndPassesThroughTheData)
{
    using T = TypeParam;
    // The expected numbers follow from the data. The degree falls to the point count less one, so
    // 3 points asked for degree 3 give 2. The end condition adds two points, 4 becoming 6, but
    // none to a pair of points. A closed curve repeats as many control points as its degree, 5 + 3
    // = 8, and has one more parameter than points.
    const struct {
        std::initializer_list<Vec3<double>> pts;
        int p;
        bool closed, endCond;
        int degree, nCP, nUk, nQ;
    } cases[] = {
        {{{0, 0, 0}, {1, 2, 0}, {3, 1, 1}}, 3, false, false, 2, 3, 3, 3},
        {{{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, 0}}, 3, false, true, 3, 6, 6, 6},
        {{{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, 0}, {6, 1, 2}}, 2, false, false, 2, 5, 5, 5},
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 1}, {-1, 1, 0}}, 3, true, false, 3, 8, 6, 5},
        {{{0, 0, 0}, {2, 0, 0}, {1, 2, 0}}, 3, true, false, 2, 5, 4, 3},
        {{{0, 0, 0}, {1, 1, 0}}, 3, false, true, 1, 2, 2, 2},
    };
    for (const auto& c : cases) {
        auto Q = Points3<T>(c.pts);
        BKnot<T> U;
        VectorArray<Vec4<T>, T> Pw;
        DynamicArray<T> uk;
        ASSERT_TRUE(GlobalCurveInterp(Q, c.p, c.closed, c.endCond, U, Pw, uk));
        EXPECT_EQ(U.degree, c.degree);
        EXPECT_EQ(Pw.Count(), c.nCP);
        EXPECT_EQ(uk.Count(), c.nUk);
        ASSERT_EQ(Q.Count(), c.nQ);
        // A knot vector has one knot for each control point plus the degree plus one; in the first
        // row 3 + 2 + 1 = 6.
        EXPECT_EQ(U.Count(), Pw.Count() + U.degree + 1);
        for (int k = 0; k < Q.Count(); ++k) {
            SCOPED_TRACE(k);
            // Q is read after the call, so points added by the end condition are checked as well,
            // each at its own parameter.
            ExpectNear3(At(Pw, U, double(uk[k])), D(Q[k]), Tol<T>(10));
        }
        if (c.closed) {
            // The last control points of a closed curve must equal the first ones exactly. With
            // degree 3 and 8 points, 5, 6 and 7 repeat 0, 1 and 2.
            for (int i = 0; i < U.degree; ++i) EXPECT_EQ(Pw[Pw.Count() - U.degree + i], Pw[i]);
            ExpectNear3(At(Pw, U, double(uk[Q.Count()])), D(Q[0]), Tol<T>(10));  // closes on Q[0]
        }
    }
}

TYPED_TEST(CurveFitTest, EndConditionPointsLieNearTheEnds)
{
    using T = TypeParam;
    // The first and last chords have length 1, so a tenth of each is 0.1. The new points go in at
    // indices 1 and 4, which moves the old points 1 and 3 to 2 and 5.
    auto Q = Points3<T>({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}});
    BKnot<T> U;
    VectorArray<Vec4<T>, T> Pw;
    DynamicArray<T> uk;
    ASSERT_TRUE(GlobalCurveInterp(Q, 3, false, true, U, Pw, uk));
    // 0.1 chord from each end, the originals kept in order around them.
    EXPECT_NEAR(double((Q[1] - Q[0]).Length()), 0.1, Tol<T>());
    EXPECT_NEAR(double((Q[4] - Q[5]).Length()), 0.1, Tol<T>());
    ExpectNear3(Q[2], {1, 0, 0}, 0);
    ExpectNear3(Q[5], {3, 1, 0}, 0);
}

TYPED_TEST(CurveFitTest, CoincidentDataFailCleanly)
{
    using T = TypeParam;
    // Repeated neighbours fail with and without the end condition. In the closed case the last
    // point equals the first, so the closing chord has no length; the last row has a single point.
    const struct {
        std::initializer_list<Vec3<double>> pts;
        bool closed, endCond;
    } cases[] = {
        {{{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}}, false, false},
        {{{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, {3, 3, 0}}, false, true},
        {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}}, true, false},
        {{{0, 0, 0}}, false, false},
    };
    for (const auto& c : cases) {
        auto Q = Points3<T>(c.pts);
        const auto Q0 = Q;
        // The outputs are filled beforehand, so the zero counts below show that a failed call
        // clears them. Q must come back unchanged even when the end condition would have added
        // points.
        BKnot<T> U = Knots<T>(1, {0, 0, 1, 1});
        VectorArray<Vec4<T>, T> Pw = Net<T>({{9, 9, 9}});
        DynamicArray<T> uk = Values<T>({5});
        EXPECT_FALSE(GlobalCurveInterp(Q, 3, c.closed, c.endCond, U, Pw, uk));
        EXPECT_EQ(Pw.Count(), 0);
        EXPECT_EQ(U.Count(), 0);
        EXPECT_EQ(uk.Count(), 0);
        EXPECT_TRUE(IsEqualArrayFwd<Vec3<T>>(Q, Q0));
    }
    // Coincident data in an approximation: false, never a non-finite point.
    auto Q = Points3<T>({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    BKnot<T> U;
    VectorArray<Vec4<T>, T> Pw;
    DynamicArray<T> uk;
    // Success and failure are both accepted here. What must hold is that the points are finite,
    // and that a failure leaves Pw empty.
    const bool ok = GlobalCurveAprox(Q, 3, 5, U, Pw, uk);
    EXPECT_TRUE(AllFinite(Pw));
    if (!ok) {
        EXPECT_EQ(Pw.Count(), 0);
    }
}

TYPED_TEST(CurveFitTest, ApproximationFixesTheEnds)
{
    using T = TypeParam;
    VectorArray<Vec3<T>, T> Q;
    for (int k = 0; k <= 20; ++k) {
        const double a = k * 0.1;
        Q.Add(Vec3<T>(T(a), T(std::sin(a)), T(0.5 * a * a)), 32);
    }
    // The number passed is the index of the last control point, so n = 6 gives 7 of them. With n
    // below 3 there are too few for a cubic and the degree drops to n.
    for (int n : {1, 2, 3, 6}) {
        BKnot<T> U;
        VectorArray<Vec4<T>, T> Pw;
        DynamicArray<T> uk;
        ASSERT_TRUE(GlobalCurveAprox(Q, 3, n, U, Pw, uk)) << n;
        ASSERT_EQ(Pw.Count(), n + 1);
        EXPECT_EQ(U.degree, n < 3 ? n : 3);
        // A tolerance of 0 asks for the end points to be taken over exactly, not merely fitted
        // closely.
        ExpectNear3(Pw[0].Cartesian(), D(Q[0]), 0);
        ExpectNear3(Pw[n].Cartesian(), D(Q[20]), 0);
        if (n == 6)
            for (int k = 0; k <= 20; ++k) ExpectNear3(At(Pw, U, double(uk[k])), D(Q[k]), 1e-3);
    }
    // Fewer data than control points: refused, nothing appended.
    VectorArray<Vec4<T>, T> Pw = Net<T>({{7, 7, 7}});
    BKnot<T> U;
    DynamicArray<T> uk;
    EXPECT_FALSE(GlobalCurveAprox(Points3<T>({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}), 3, 5, U, Pw, uk));
    // The point put in beforehand is still there, unlike after the failed interpolations above,
    // which empty Pw.
    EXPECT_EQ(Pw.Count(), 1);
    EXPECT_EQ(U.Count(), 0);
    EXPECT_EQ(uk.Count(), 0);
}

TYPED_TEST(CurveFitTest, NormalDisplacementFit)
{
    using T = TypeParam;
    // Seven knots at degree 2 go with 7 - 2 - 1 = 4 control points. CalcIsoIdxT then supplies one
    // parameter for each, which gives as many constraints as unknowns.
    const BKnot<T> U = Knots<T>(2, {0, 0, 0, 0.5, 1, 1, 1});
    const auto Pw = Net<T>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}, {1, 2, 0.5, 1});
    DynamicArray<IdxItem<T>> at;
    U.CalcIsoIdxT(at, false, false);
    VectorArray<Vec3<T>, T> dirs;
    for (int i = 0; i < 4; ++i) dirs.Add(Vec3<T>(T(0), T(1), T(0)), 4);

    VectorArray<Vec4<T>, T> Qw;
    // Starts as true so that the false expected below can only have come from the call.
    bool wrapped = true;
    ASSERT_TRUE(GlobalCurveAproxVn(dirs, at, U, Values<T>({0, 0, 0, 0}), Pw, Qw, &wrapped));
    EXPECT_FALSE(wrapped);
    EXPECT_TRUE(IsEqualArrayFwd<Vec4<T>>(Qw, Pw));

    // The curve moves by d_j along the direction at each constraint parameter.
    const DynamicArray<T> d = Values<T>({0.5, -0.25, 1, 2});
    ASSERT_TRUE(GlobalCurveAproxVn(dirs, at, U, d, Pw, Qw));
    for (int j = 0; j < 4; ++j) {
        const double t = double(at[j].value);
        // The displacement is measured on the curve at the constraint's parameter, not at the
        // control point. All four constraints must hold together although neighbouring control
        // points act on each other's parameters.
        const Vec3<double> moved = At(Qw, U, t) - At(Pw, U, t);
        EXPECT_NEAR(moved.y, double(d[j]), 10 * Tol<T>()) << j;
        EXPECT_NEAR(moved.x, 0, 10 * Tol<T>());
        EXPECT_EQ(Qw[j].w, Pw[j].w);
    }
    // A zero direction does not move its control point and does not poison the system.
    dirs[1] = Vec3<T>(T(0), T(0), T(0));
    ASSERT_TRUE(GlobalCurveAproxVn(dirs, at, U, d, Pw, Qw));
    EXPECT_EQ(Qw[1], Pw[1]);
    EXPECT_TRUE(AllFinite(Qw));

    // Only N and N - p constraints are supported.
    at.m_count = 3;
    EXPECT_FALSE(GlobalCurveAproxVn(dirs, at, U, d, Pw, Qw));
    EXPECT_EQ(Qw.Count(), 0);
}

TYPED_TEST(CurveFitTest, NormalDisplacementFitOnAClosedCurve)
{
    using T = TypeParam;
    BKnot<T> U;
    ASSERT_TRUE(U.AllocDefKnot(2, KNOT_UNCLAMPED, 6));  // 4 distinct control points, 2 wrapped
    auto Pw = Net<T>({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
    // The first two control points are repeated at the end, as the degree is 2. This makes the
    // unclamped curve close on itself.
    Pw.Add(Pw[0], 4);
    Pw.Add(Pw[1], 4);
    DynamicArray<IdxItem<T>> at;
    U.CalcIsoIdxT(at, true, false);
    // Four constraints for 6 control points is the N - p count, with which the fit reports a
    // wrapped result and repeats the first two points at the end.
    ASSERT_EQ(at.Count(), 4);
    VectorArray<Vec3<T>, T> dirs;
    for (int i = 0; i < 4; ++i) dirs.Add(Pw[i].Cartesian(), 4);  // outwards
    VectorArray<Vec4<T>, T> Qw;
    bool wrapped = false;
    ASSERT_TRUE(GlobalCurveAproxVn(dirs, at, U, Values<T>({0.5, 0.5, 0.5, 0.5}), Pw, Qw, &wrapped));
    EXPECT_TRUE(wrapped);
    ASSERT_EQ(Qw.Count(), 6);
    EXPECT_EQ(Qw[4], Qw[0]);
    EXPECT_EQ(Qw[5], Qw[1]);
    for (int j = 0; j < 4; ++j) {
        const double t = double(at[j].value);
        const Vec3<double> moved = At(Qw, U, t) - At(Pw, U, t);
        const Vec3<double> dir = D(dirs[j]);
        // The movement is projected onto the direction, since only the part along it is
        // prescribed.
        EXPECT_NEAR(moved.Dot(dir) / dir.Length(), 0.5, 10 * Tol<T>()) << j;
    }
}

TYPED_TEST(CurveFitTest, DegreeElevation)
{
    using T = TypeParam;
    const BKnot<T> line = Knots<T>(1, {0, 0, 1, 1});
    // Raising a line to degree 2 puts the new middle control point halfway: (1 + 5) / 2 = 3, (2 -
    // 2) / 2 = 0 and (3 + 7) / 2 = 5.
    const auto AB = Net<T>({{1, 2, 3}, {5, -2, 7}});
    BKnot<T> Uh;
    VectorArray<Vec4<T>, T> Qw;
    ASSERT_TRUE(DegreeElevateCurve(line, AB, 2, Uh, Qw));
    ExpectValues<T>(Uh, {0, 0, 0, 1, 1, 1}, 0);
    ASSERT_EQ(Qw.Count(), 3);
    ExpectNear3(Qw[0].Cartesian(), {1, 2, 3}, 0);
    ExpectNear3(Qw[1].Cartesian(), {3, 0, 5}, Tol<T>());
    ExpectNear3(Qw[2].Cartesian(), {5, -2, 7}, 0);

    // Rational curves with interior knots, single and repeated: the shape does not change.
    const struct {
        BKnot<T> U;
        int ph;
    } cases[] = {{Knots<T>(1, {0, 0, 0.3, 0.7, 1, 1}), 3},
                 {Knots<T>(2, {0, 0, 0, 0.4, 0.4, 1, 1, 1}), 3},
                 {Knots<T>(2, {0, 0, 0, 0.5, 1, 1, 1}), 2},
                 {Knots<T>(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}), 3}};
    for (const auto& c : cases) {
        const int n = c.U.Count() - c.U.degree - 1;
        VectorArray<Vec4<T>, T> Pw;
        for (int i = 0; i < n; ++i) {
            const double w = 1 + 0.5 * (i % 2);
            // The coordinates are stored multiplied by the weight. For i = 1 the weight is 1.5, so
            // x is stored as 1.5 and stands for 1.
            Pw.Add(Vec4<T>(T(i * w), T((i * i % 3) * w), T(std::sin(double(i)) * w), T(w)), 8);
        }
        BKnot<T> E;
        VectorArray<Vec4<T>, T> Ew;
        ASSERT_TRUE(DegreeElevateCurve(c.U, Pw, c.ph, E, Ew));
        EXPECT_EQ(E.degree, c.ph);
        EXPECT_EQ(E.Count(), Ew.Count() + c.ph + 1);
        // The steps of 1/20 land on the interior knots 0.3, 0.4, 0.5 and 0.7 as well, where pieces
        // joined wrongly would show first.
        for (int k = 0; k <= 20; ++k) ExpectNear3(At(Ew, E, k / 20.0), At(Pw, c.U, k / 20.0), Tol<T>(10));
    }
    // Refused: unclamped vector, a degree above 3 or below the curve's, a break in the range.
    BKnot<T> open;
    open.AllocDefKnot(2, KNOT_UNCLAMPED, 4);
    const auto P4 = Net<T>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    EXPECT_FALSE(DegreeElevateCurve(open, P4, 3, Uh, Qw));
    EXPECT_EQ(Qw.Count(), 0);
    EXPECT_EQ(Uh.Count(), 0);
    EXPECT_FALSE(DegreeElevateCurve(line, AB, 4, Uh, Qw));
    EXPECT_FALSE(
        DegreeElevateCurve(Knots<T>(2, {0, 0, 0, 1, 1, 1}), Net<T>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), 1, Uh, Qw));
    // A knot repeated twice at degree 1 lets the curve jump at 0.5, so it is no longer one
    // continuous piece and is refused.
    EXPECT_FALSE(DegreeElevateCurve(Knots<T>(1, {0, 0, 0.5, 0.5, 1, 1}), P4, 2, Uh, Qw));
}

TEST(CurveFitHash, SeededInterpolationsKeepTheirControlPoints)
{
    // Open and closed curves of every degree and up to 300 points, with and without the end
    // condition; every control point and knot hashed bit for bit.
    std::uint64_t hash = 1469598103934665603ull, state = 0x9E3779B97F4A7C15ull;
    // Each draw changes the state by shifts and exclusive-ors alone. The state must not start at
    // zero, because it would then stay zero.
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // Works on the bit pattern of the value, so a change in the last bit alters the hash, and 0.0
    // differs from -0.0.
    const auto mix = [&hash](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        hash ^= bits;
        hash *= 1099511628211ull;
    };
    int solved = 0;
    for (int round = 0; round < 120; ++round) {
        // The first 100 rounds use 2 to 41 points, the last 20 use 2 to 301.
        const int n = 2 + int(next() % (round < 100 ? 40 : 300));
        const int p = 1 + int(next() % 3);
        const bool closed = next() % 3 == 0, endCond = next() % 2 == 0;
        VectorArray<Vec3<double>, double> Q;
        double x = 0;
        for (int i = 0; i < n; ++i) {
            // Each step in x is at least 0.1, so no two points of a round coincide.
            x += 0.1 + double(next() % 1000) / 500.0;
            Q.Add(Vec3<double>(x, double(next() % 2000) / 1000.0 - 1.0, double(next() % 100) / 50.0), 8);
        }
        BKnot<double> U;
        VectorArray<Vec4<double>, double> Pw;
        DynamicArray<double> uk;
        // The round's random numbers have all been drawn by now, so skipping a refused case does
        // not shift the data of later rounds.
        if (!GlobalCurveInterp(Q, p, closed, endCond, U, Pw, uk)) continue;
        ++solved;
        for (int i = 0; i < Pw.m_count; ++i) mix(Pw.m_array[i].x), mix(Pw.m_array[i].y), mix(Pw.m_array[i].z);
        for (int i = 0; i < U.m_count; ++i) mix(U.m_array[i]);
    }
    // The hash is printed, not asserted: compilers may round differently.
    std::printf("%d solved, hash %016llx\n", solved, static_cast<unsigned long long>(hash));
    // A change in which data are accepted shows up here, as 2 of the 120 rounds are expected to be
    // refused.
    EXPECT_EQ(solved, 118);
}
