/*
 * Checks knot vectors and the curve functions built on them, with each test run for every scalar
 * type in Precisions. The earlier tests compare spans, parameter lists, insert lists and fitted
 * knots with values worked out by hand; a tolerance of 0 demands exact results, and Tol allows for
 * rounding in the type under test. The later ones rely on identities instead: basis functions sum
 * to one, a rational arc keeps its radius, and refinement leaves the curve in place. Evaluation
 * follows one path throughout, from FindSpan to the basis functions and on to the points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/BKnot.h"
#include "core/curves/tests/CurveTestUtil.h"

// Holds no state; it only gives the typed tests a suite to be instantiated from.
template <class T>
class BKnotTest : public ::testing::Test {
};
TYPED_TEST_SUITE(BKnotTest, Precisions);

TYPED_TEST(BKnotTest, SpansAndIsoParametersOfABezierCubic)
{
    using T = TypeParam;
    const BKnot<T> U = Knots<T>(3, {0, 0, 0, 0, 1, 1, 1, 1});
    // The end value 1 belongs to the last non-empty span, and parameters outside the range are
    // clamped to the nearest one, so every query on this single-span vector gives 3.
    EXPECT_EQ(U.FindSpan(T(1)), 3);
    EXPECT_EQ(U.FindSpan(T(-0.5)), 3);
    EXPECT_EQ(U.FindSpan(T(0.5)), 3);
    EXPECT_EQ(U.FindSpan(T(7)), 3);
    DynamicArray<T> iso;
    // The values are the means of three consecutive knots, one for each control point: 0, 0, 1
    // gives 1/3 and 0, 1, 1 gives 2/3.
    U.CalcIsoT(iso, 1, false, false);
    ExpectValues<T>(iso, {0, 1.0 / 3, 2.0 / 3, 1}, Tol<T>());
    // Two divisions halve each gap, and setting the last flag leaves out the end value 1.
    U.CalcIsoT(iso, 2, false, true);
    ExpectValues<T>(iso, {0, 1.0 / 6, 1.0 / 3, 0.5, 2.0 / 3, 5.0 / 6}, Tol<T>());

    DynamicArray<IdxItem<T>> idx;
    U.CalcIsoIdxT(idx, false, false);
    ASSERT_EQ(idx.Count(), 4);
    EXPECT_EQ(idx[0].value, T(0));
    EXPECT_EQ(idx[3].index, 3);
    EXPECT_EQ(idx[3].value, T(1));
    EXPECT_NEAR(double(idx[2].value), 2.0 / 3, Tol<T>());
}

TYPED_TEST(BKnotTest, SpansOnInteriorAndRepeatedKnots)
{
    using T = TypeParam;
    // p = 2, interior knot 1 of multiplicity 2: spans 2 .. 5, the repeated knot's empty span skipped.
    const BKnot<T> U = Knots<T>(2, {0, 0, 0, 1, 1, 2, 3, 3, 3});
    // At t = 1 the answer is 4 and not 3, because knots 3 and 4 are both 1 and only the span after
    // them has length. The end value 3 and anything beyond it stay in span 5.
    const struct {
        double t;
        int span;
    } cases[] = {{-1, 2}, {0, 2}, {0.5, 2}, {1, 4}, {1.5, 4}, {2, 5}, {2.99, 5}, {3, 5}, {4, 5}};
    for (const auto& c : cases) EXPECT_EQ(U.FindSpan(T(c.t)), c.span) << c.t;
    // The result is the multiplicity of the value in the vector, 0 where it is no knot; the
    // clamped start counts all three copies.
    EXPECT_EQ(U.CalcKinkTOrder(T(1)), 2);
    EXPECT_EQ(U.CalcKinkTOrder(T(0)), 3);
    EXPECT_EQ(U.CalcKinkTOrder(T(0.5)), 0);
    EXPECT_EQ(U.CalcKinkTOrder(T(2)), 1);
}

TYPED_TEST(BKnotTest, DefaultVectorsReverseAndScale)
{
    using T = TypeParam;
    BKnot<T> a;
    // Six control points of degree 3 need 6 + 3 + 1 = 10 knots, which leaves three unit spans
    // between the clamped ends.
    ASSERT_TRUE(a.AllocDefKnot(3, KNOT_CLAMPED, 6));
    ExpectValues<T>(a, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 0);
    BKnot<T> b;
    // Unclamped, the knots keep their unit step through both ends. The usable range starts at the
    // knot with index 2, so it runs from 0 to 3.
    ASSERT_TRUE(b.AllocDefKnot(2, KNOT_UNCLAMPED, 5));
    ExpectValues<T>(b, {-2, -1, 0, 1, 2, 3, 4, 5}, 0);
    EXPECT_EQ(b.degree, 2);

    BKnot<T> r = Knots<T>(1, {0, 0, 1, 3, 3});
    // Each knot k becomes start + end - k and the order is turned round: the interior knot 1 in
    // the range 0 to 3 becomes 2, so the span lengths 1, 2 read 2, 1.
    r.Reverse();
    ExpectValues<T>(r, {0, 0, 2, 3, 3}, 0);

    BKnot<T> s = Knots<T>(2, {2, 2, 2, 5, 8, 8, 8});
    ASSERT_TRUE(s.ScaleParamRange(T(0), T(1)));
    ExpectValues<T>(s, {0, 0, 0, 0.5, 1, 1, 1}, Tol<T>());
    // The end knots must hit the new limits exactly, beyond the tolerance used above, because
    // clamping depends on equal values.
    EXPECT_EQ(s[0], T(0));
    EXPECT_EQ(s[2], T(0));
    EXPECT_EQ(s[4], T(1));
    EXPECT_EQ(s[6], T(1));
    // A range of zero length cannot be scaled: refused, unchanged, nothing non-finite.
    BKnot<T> z = Knots<T>(1, {2, 2, 2, 2});
    EXPECT_FALSE(z.ScaleParamRange(T(0), T(1)));
    ExpectValues<T>(z, {2, 2, 2, 2}, 0);
}

TYPED_TEST(BKnotTest, SpanDivisions)
{
    using T = TypeParam;
    const BKnot<T> U = Knots<T>(1, {0, 0, 1, 1});
    DynamicArray<T> out;
    // Division points belong to the knot span and not to the requested interval: halving the span
    // gives 0.5, not the interval's middle 0.35. The limits 0.1 and 0.6 are then added around it.
    U.CalcSpanDivT(out, T(0.1), T(0.6), 2);
    ExpectValues<T>(out, {0.1, 0.5, 0.6}, Tol<T>());
    DynamicArray<T> out2;
    // No division point of the span falls between 0.1 and 0.2, so only the limits remain.
    U.CalcSpanDivT(out2, T(0.1), T(0.2), 2);
    ExpectValues<T>(out2, {0.1, 0.2}, Tol<T>());
    DynamicArray<T> out3;
    U.CalcSpanDivT(out3, T(0), T(1), 4);
    ExpectValues<T>(out3, {0, 0.25, 0.5, 0.75, 1}, Tol<T>());

    // Zero-length spans are listed too; the list is appended to.
    const BKnot<T> R = Knots<T>(2, {0, 0, 0, 1, 1, 2, 2, 2});
    // The entry -9 is a marker that must survive at the front, which shows that the call appends.
    DynamicArray<T> all = Values<T>({-9});
    // The three values 1 come from the empty span, which contributes its start and its midpoint,
    // and from the start of the span after it.
    R.CalcSpanDivT(all, 2, false);
    ExpectValues<T>(all, {-9, 0, 0.5, 1, 1, 1, 1.5, 2}, Tol<T>());
    DynamicArray<T> noEnd;
    // With the closed flag the end value 2 is omitted, as it is the same place as the start.
    R.CalcSpanDivT(noEnd, 1, true);
    ExpectValues<T>(noEnd, {0, 1, 1}, 0);
}

TYPED_TEST(BKnotTest, ClosedIsoParametersAndRanges)
{
    using T = TypeParam;
    // Unclamped cubic over 6 control points (3 distinct): N = K - 2p - 1 = 3.
    BKnot<T> U;
    ASSERT_TRUE(U.AllocDefKnot(3, KNOT_UNCLAMPED, 6));
    const int N = U.Count() - 1 - 2 * 3;
    ASSERT_EQ(N, 3);
    // The knots run from -3 to 6 and the range is 0 to 3. The first control point's average is -1,
    // below the range; one period further it is 2, the average of control point N = 3.
    EXPECT_EQ(U.IsoClosedT(0), U.Greville(N));
    EXPECT_EQ(U.IsoT(0, false), U.Greville(0));
    DynamicArray<T> iso;
    U.CalcIsoT(iso, 1, true, false);
    ExpectValues<T>(iso, {0, 1, 2, 3}, 0);  // the knots themselves, not averages

    DynamicArray<Range<T>> fwd, rev;
    U.CalcIsoRangesT(fwd, false);
    U.CalcIsoRangesT(rev, true);
    ASSERT_EQ(fwd.Count(), 3);
    ASSERT_EQ(rev.Count(), 3);
    // The third range runs from 2 to 3. In the reversed list its counterpart goes from 2 to 0,
    // because the end of the period is the start again.
    EXPECT_EQ(fwd[2].start, U.Greville(N));
    EXPECT_EQ(fwd[2].end, U.Greville(N + 1));
    EXPECT_EQ(rev[2].start, U.Greville(N));  // the wrap-around range, written with its start value
    EXPECT_EQ(rev[2].end, U.Greville(1));

    const BKnot<T> C = Knots<T>(2, {0, 0, 0, 1, 2, 2, 2});
    DynamicArray<Range<T>> cr;
    // For a clamped vector, reversing puts the last range first, while the range itself still
    // ascends: the averages are 0, 0.5, 1.5 and 2, so the first entry is 1.5 to 2.
    C.CalcIsoRangesT(cr, true);
    ASSERT_EQ(cr.Count(), 3);
    EXPECT_EQ(cr[0].start, C.Greville(2));
    EXPECT_EQ(cr[0].end, C.Greville(3));
    DynamicArray<IdxItem<T>> ci;
    U.CalcIsoIdxT(ci, true, false);
    // One entry for each distinct control point, three, although the net stores six.
    ASSERT_EQ(ci.Count(), 3);
    EXPECT_EQ(ci[0].value, U.Greville(N));
}

TYPED_TEST(BKnotTest, KinksClampOnceAndRaiseOnce)
{
    using T = TypeParam;
    BKnot<T> U;
    ASSERT_TRUE(U.AllocDefKnot(3, KNOT_UNCLAMPED, 7));  // -3 .. 7, range [0, 4]
    KnotInsert<T> ins;
    // Even with no kinks listed, an unclamped vector is clamped. Each end value is present once
    // and needs p + 1 = 4 copies, so three are added at either end.
    ins.AddKinks(U, DynamicArray<T>());
    ExpectValues<T>(ins, {0, 0, 0, 4, 4, 4}, 0);
    EXPECT_TRUE(ins.clampStart);
    EXPECT_TRUE(ins.clampEnd);
    // The second call must count what the list already holds; otherwise the ends would be clamped
    // twice.
    ins.AddKinks(U, DynamicArray<T>());
    EXPECT_EQ(ins.Count(), 6);

    // An interior value listed twice, or passed again, reaches multiplicity p + 1 once.
    const BKnot<T> V = Knots<T>(3, {0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3});
    KnotInsert<T> k;
    // The copies already in the vector are counted: 1 needs three more, 2 needs two, and 0.5,
    // which is no knot yet, needs four. They are appended in the order of the request, so the list
    // is not sorted.
    k.AddKinks(V, Values<T>({1, 1, 2, 0.5}));
    ExpectValues<T>(k, {1, 1, 1, 2, 2, 0.5, 0.5, 0.5, 0.5}, 0);
    // Nothing is added for 0 and 3 either, as the clamped ends already have their four copies.
    k.AddKinks(V, Values<T>({1, 0.5, 3, 0}));
    EXPECT_EQ(k.Count(), 9);
    EXPECT_FALSE(k.clampStart);
    EXPECT_FALSE(k.clampEnd);
}

TYPED_TEST(BKnotTest, MissingKnotsAndSnapping)
{
    using T = TypeParam;
    const BKnot<T> U = Knots<T>(3, {0, 0, 0, 0, 1, 1, 1, 1});
    const BKnot<T> V = Knots<T>(2, {0, 0, 0, 0.5, 0.5, 0.75, 1, 1, 1});
    KnotInsert<T> ins;
    // The interior knots that V has and U lacks are collected with their multiplicity.
    EXPECT_EQ(ins.AddKnot(U, V), 3);
    ExpectValues<T>(ins, {0.5, 0.5, 0.75}, 0);
    KnotInsert<T> none;
    // U holds four copies of each end value and V only three, yet nothing is missing: a difference
    // that comes from the degree does not count.
    EXPECT_EQ(none.AddKnot(V, U), 0);

    // ref has more copies of the end value than the vector: the walk stops at this vector's end.
    BKnot<T> a = Knots<T>(1, {0, 0.3000005, 1});
    const BKnot<T> ref = Knots<T>(1, {0, 0, 0.3, 1, 1, 1});
    // The middle knot is off by 5e-7, inside the tolerance of 1e-6, and must take over the
    // reference value exactly.
    a.RoundNumErr(ref, T(1e-6));
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a[0], T(0));
    EXPECT_EQ(a[1], T(0.3));
    EXPECT_EQ(a[2], T(1));
}

TYPED_TEST(BKnotTest, ParametersAndKnotsFromData)
{
    using T = TypeParam;
    DynamicArray<T> uk, chord;
    const auto same = Points3<T>({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    // Coincident points have no chord length to divide by, so the parameters fall back to even
    // spacing.
    ASSERT_TRUE(BKnot<T>::CalculateUkEq95(uk, chord, same, 0, false));
    ExpectValues<T>(uk, {0, 0.5, 1}, 0);

    const auto sq = Points3<T>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // In the closed form the side back to the first point counts too: four unit sides give
    // quarters, with a fifth parameter for the return.
    ASSERT_TRUE(BKnot<T>::CalculateUkEq95(uk, chord, sq, 3, true));
    ExpectValues<T>(uk, {0, 0.25, 0.5, 0.75, 1}, Tol<T>());
    EXPECT_EQ(chord.Count(), 7);
    VectorArray<Vec4<T>, T> sq4;
    for (int k = 0; k < 3; ++k) sq4.Add(Vec4<T>(T(0), T(0), T(0), T(k == 1 ? 3 : 0)), 4);
    ASSERT_TRUE(BKnot<T>::CalculateUkEq95(uk, chord, sq4, 0, false));
    ExpectValues<T>(uk, {0, 0.5, 1}, Tol<T>());  // the weight counts in the four-component distance

    BKnot<T> K;
    const DynamicArray<T> u7 = Values<T>({0, 0.1, 0.2, 0.4, 0.6, 0.9, 1});
    // The 4 is the last control point index, so five control points and nine knots result. The one
    // interior knot lies at position 7 / 2 = 3.5 among the seven parameters, halfway between the
    // third and fourth, 0.2 and 0.4, hence 0.3.
    ASSERT_TRUE(K.CalculateKnotEq969(u7, 4, 3));
    ExpectValues<T>(K, {0, 0, 0, 0, 0.5 * 0.4 + 0.5 * 0.2, 1, 1, 1, 1}, Tol<T>());
    // Two parameters are too few for five control points, so the call is refused.
    EXPECT_FALSE(K.CalculateKnotEq969(Values<T>({0, 1}), 4, 1));

    // Averaged knots: classic open form, and the periodic extension of the closed form.
    BKnot<T> open;
    // Each interior knot is the mean of two consecutive interior parameters: 0.2 and 0.5 give
    // 0.35, 0.5 and 0.7 give 0.6.
    ASSERT_TRUE(open.CalculateKnotEq98(Values<T>({0, 0.2, 0.5, 0.7, 1}), 4, 2, false, 0, 0));
    ExpectValues<T>(open, {0, 0, 0, 0.35, 0.6, 1, 1, 1}, Tol<T>());
    BKnot<T> closed;
    // Four distinct points plus two repeated ones make 5 the last index. The knots outside the
    // range repeat with period 1: -0.25 is 0.75 - 1, and 1.25 is 0.25 + 1.
    ASSERT_TRUE(closed.CalculateKnotEq98(Values<T>({0, 0.25, 0.5, 0.75, 1}), 4 + 2 - 1, 2, true, 0, 0));
    ExpectValues<T>(closed, {-0.5, -0.25, 0, 0.25, 0.5, 0.75, 1, 1.25, 1.5}, Tol<T>());
}

TYPED_TEST(BKnotTest, AveragedSurfaceParameters)
{
    using T = TypeParam;
    // Two columns with the same spacing along the rows: the average is that spacing.
    GridArray<Vec3<T>> Q;
    ASSERT_TRUE(Q.Alloc(3, 2));
    // Rows at 0, 1 and 3 have spacings 1 and 2, so the middle parameter is 1/3.
    const double d[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) Q(i, j) = Vec3<T>(T(d[i]), T(5 * j), T(0));
    DynamicArray<T> uk;
    BKnot<T> U;
    // Three rows with degree 2 leave no room for an interior knot, so only the clamped ends
    // appear.
    ASSERT_TRUE(U.CalculateAveragedUKnot(uk, 2, false, 0, 0, Q));
    ExpectValues<T>(uk, {0, 1.0 / 3, 1}, Tol<T>());
    ExpectValues<T>(U, {0, 0, 0, 1, 1, 1}, 0);
    DynamicArray<T> vk;
    BKnot<T> V;
    ASSERT_TRUE(V.CalculateAveragedVKnot(vk, 1, false, 0, 0, Q));
    ExpectValues<T>(vk, {0, 1}, 0);
    ExpectValues<T>(V, {0, 0, 1, 1}, 0);
}

namespace {
// Knot vectors of degrees 1 to 3, clamped and unclamped, with repeated interior knots.
template <class T>
std::vector<BKnot<T>> BasisTable()
{
    return {Knots<T>(1, {0, 0, 0.5, 0.5, 1, 1}), Knots<T>(2, {0, 0, 0, 0.3, 0.3, 0.8, 1, 1, 1}),
            Knots<T>(2, {-2, -1, 0, 1, 2, 3, 4}), Knots<T>(3, {0, 0, 0, 0, 0.25, 0.5, 0.5, 1, 1, 1, 1}),
            Knots<T>(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5})};
}
}  // namespace

TYPED_TEST(BKnotTest, BasisSumsToOneAndDerivativesMatchDifferences)
{
    using T = TypeParam;
    for (const BKnot<T>& U : BasisTable<T>()) {
        const int p = U.degree;
        const double a = double(U.StartT()), b = double(U.EndT());
        for (int s = 1; s < 20; ++s) {
            const T t = T(a + (b - a) * s / 20);
            const int span = U.FindSpan(t);
            // Four entries suffice for the table's highest degree, 3; a vector of higher degree
            // there would need larger arrays.
            T N[4], D[4][4];
            BasisFuns(span, t, U, N);
            DersBasisFuns(span, t, p, U, D);
            double sum = 0, dsum = 0;
            for (int j = 0; j <= p; ++j) {
                sum += N[j];
                dsum += D[1][j];
                EXPECT_NEAR(double(D[0][j]), double(N[j]), Tol<T>());
            }
            EXPECT_NEAR(sum, 1, Tol<T>()) << "p " << p << " t " << double(t);
            // The derivatives sum to zero because the functions sum to a constant. They grow as
            // the spans shrink and so does their rounding, which is why the limit is wider.
            EXPECT_NEAR(dsum, 0, 100 * Tol<T>());
            // First derivatives against central differences inside the span (double only: float
            // differences are too coarse).
            if constexpr (std::is_same_v<T, double>) {
                const double h = 1e-6;
                // Both shifted values are evaluated with the fixed span, so a step across a knot
                // would use the wrong polynomial piece. In the first vector the sample t = 0.5 is
                // a knot and is skipped.
                if (t - h < U[span] || t + h >= U[span + 1]) continue;
                double Np[4], Nm[4];
                BKnot<double> Ud = U;
                BasisFuns(span, t + h, Ud, Np);
                BasisFuns(span, t - h, Ud, Nm);
                for (int j = 0; j <= p; ++j) EXPECT_NEAR(D[1][j], (Np[j] - Nm[j]) / (2 * h), 1e-6);
            }
        }
    }
}

TYPED_TEST(BKnotTest, RationalPointsAndDerivatives)
{
    using T = TypeParam;
    // A quarter circle of radius 2 as a rational quadratic: every point on the radius.
    const BKnot<T> U = Knots<T>(2, {0, 0, 0, 1, 1, 1});
    // The middle weight is the cosine of half the 90-degree arc; with any other positive value the
    // curve would be a conic that leaves the circle.
    const double w = std::sqrt(0.5);
    const auto Pw = Net<T>({{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, w, 1});
    VectorArray<Vec3<T>, T> pw2;
    // The planar form keeps the weight in the third component, where the spatial net has z.
    for (int i = 0; i < 3; ++i) pw2.Add(Vec3<T>(Pw[i].x, Pw[i].y, Pw[i].w), 4);
    for (int s = 0; s <= 10; ++s) {
        const T t = T(s / 10.0);
        Vec3<T> C;
        CurvePoint(Pw, U, t, C);
        EXPECT_NEAR(double(C.Length()), 2, 2 * Tol<T>());
        Vec2<T> c2;
        CurvePoint2d(pw2, U, t, c2);
        EXPECT_NEAR(double(c2.x), double(C.x), Tol<T>());
        EXPECT_NEAR(double(c2.y), double(C.y), Tol<T>());

        Vec3<T> A[4], ck[4];
        T wd[4];
        // Four rows are requested although the degree is 2; the third derivative of the quadratic
        // weight must come out as exactly zero.
        CurveDerivsAlg1(U, Pw.m_array, t, 3, A, wd);
        EXPECT_EQ(wd[3], T(0));
        RatCurveDerivs(A, wd, 2, ck);
        ExpectNear3(ck[0], {double(C.x), double(C.y), double(C.z)}, Tol<T>());
        // On a circle the tangent is normal to the radius and the acceleration has a radial part.
        EXPECT_NEAR(double(ck[1].Dot(ck[0])), 0, 10 * Tol<T>());
        if constexpr (std::is_same_v<T, double>) {
            const double h = 1e-6;
            Vec3<double> a, b;
            CurvePoint(Pw, U, t + h, a);
            CurvePoint(Pw, U, t - h, b);
            // At the two ends one of the shifted parameters would leave the range, so only the
            // inner samples are compared.
            if (s > 0 && s < 10) ExpectNear3(ck[1], (a - b) / (2 * h), 1e-6);
        }
        // Past the four rows of the binomial table nothing is computed, nothing written.
        Vec3<T> untouched[5];
        T w5[5] = {wd[0], wd[1], wd[2], wd[3], T(0)};
        Vec3<T> A5[5] = {A[0], A[1], A[2], A[3], A[3]};
        // The buffers have five entries, so order 4 would have room to write; the 7s show that
        // neither it nor the negative order does.
        for (int d : {4, -1}) {
            for (Vec3<T>& v : untouched) v = Vec3<T>(T(7), T(7), T(7));
            RatCurveDerivs(A5, w5, d, untouched);
            for (const Vec3<T>& v : untouched) ExpectNear3(v, {7, 7, 7}, 0);
        }
    }
}

TYPED_TEST(BKnotTest, RefinementCarriesIndicesAndKeepsTheShape)
{
    using T = TypeParam;
    const BKnot<T> U = Knots<T>(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
    const auto Pw = Net<T>({{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 3, 0}, {4, 0, 2}, {5, 1, 0}}, {1, 2, 0.5, 1, 1.5, 1});
    DynamicArray<int> idx;
    for (int i = 0; i < 6; ++i) idx.Add(10 + i, 8);
    // One knot strictly inside span s = 4.
    BKnot<T> Ub;
    VectorArray<Vec4<T>, T> Qw;
    DynamicArray<int> idxB;
    ASSERT_TRUE(RefineKnotCurvSeg(U, Pw, idx, Values<T>({1.5}), Ub, Qw, idxB));
    const int s = U.FindSpan(T(1.5));
    ASSERT_EQ(s, 4);
    ASSERT_EQ(Qw.Count(), 7);
    ExpectValues<T>(Ub, {0, 0, 0, 0, 1, 1.5, 2, 3, 3, 3, 3}, 0);
    for (int i = 0; i < 7; ++i) {
        // With s = 4 the first two points keep indices 10 and 11, the three recomputed ones, 2 to
        // 4, get -1 because they match no stored point, and the last two carry 14 and 15, moved up
        // by one.
        const int expect = i < s - 2 ? 10 + i : (i <= s ? -1 : 10 + i - 1);
        EXPECT_EQ(idxB[i], expect) << i;
    }
    // Several knots at once, one of them repeated and one equal to an existing knot.
    BKnot<T> U2;
    VectorArray<Vec4<T>, T> Q2;
    DynamicArray<int> i2;
    // Four insertions turn six control points into ten. The curve still starts and ends at its old
    // end points, so the first and last index survive.
    ASSERT_TRUE(RefineKnotCurvSeg(U, Pw, idx, Values<T>({0.25, 1, 2.5, 2.5}), U2, Q2, i2));
    EXPECT_EQ(Q2.Count(), 10);
    EXPECT_EQ(i2[0], 10);
    EXPECT_EQ(i2[9], 15);
    for (int k = 0; k <= 30; ++k) {
        const T t = T(k / 10.0);
        Vec3<T> a, b, c;
        CurvePoint(Pw, U, t, a);
        CurvePoint(Qw, Ub, t, b);
        CurvePoint(Q2, U2, t, c);
        ExpectNear3(b, {double(a.x), double(a.y), double(a.z)}, Tol<T>(10));
        ExpectNear3(c, {double(a.x), double(a.y), double(a.z)}, Tol<T>(10));
    }
    // Nothing to insert: a copy.
    BKnot<T> U3;
    VectorArray<Vec4<T>, T> Q3;
    DynamicArray<int> i3;
    ASSERT_TRUE(RefineKnotCurvSeg(U, Pw, DynamicArray<int>(), DynamicArray<T>(), U3, Q3, i3));
    EXPECT_EQ(Q3.Count(), 6);
    // With no indices supplied, the copy marks its points with -1.
    EXPECT_EQ(i3[2], -1);
}

TYPED_TEST(BKnotTest, ArrayHelpers)
{
    using T = TypeParam;
    const DynamicArray<T> a = Values<T>({1, 2, 2, 2, 3, 3});
    // Counts the whole run of equal values around the position, to both sides: index 2 is the
    // middle one of three 2s.
    EXPECT_EQ(ArrayFindNeighbourRedundantCount(a, 2), 3);
    EXPECT_EQ(ArrayFindNeighbourRedundantCount(a, 0), 1);
    EXPECT_EQ(ArrayFindNeighbourRedundantCount(a, 5), 2);
    DynamicArray<T> v = Values<T>({0, 1, 3});
    // Each gap is split into equal parts whatever its width, so 1 to 3 gets 2 and 0 to 1 gets 0.5;
    // one part leaves the list unchanged.
    ASSERT_TRUE((ArraySubDivide<DynamicArray<T>, T>(v, 2)));
    ExpectValues<T>(v, {0, 0.5, 1, 2, 3}, 0);
    ASSERT_TRUE((ArraySubDivide<DynamicArray<T>, T>(v, 1)));
    EXPECT_EQ(v.Count(), 5);
}
