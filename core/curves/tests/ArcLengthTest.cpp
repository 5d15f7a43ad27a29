// Arc length of segments and the arc-length table.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

template <class T>
class ArcLengthTest : public ::testing::Test {
};
TYPED_TEST_SUITE(ArcLengthTest, Precisions);

TEST(ArcLength, ThreePointArcs)
{
    using V3 = Vec3<double>;
    EXPECT_NEAR(Arc3PntLength(V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0)), VEC_PI, 1e-15);
    EXPECT_EQ(Arc3PntLength(V3(0, 0, 0), V3(1, 0, 0), V3(3, 0, 0)), 3);
    EXPECT_EQ(Arc3PntLength(V3(0, 0, 0), V3(1, 5e-11, 0), V3(2, 0, 0)), 2);
    EXPECT_EQ(Arc3PntLength(V3(1, 1, 1), V3(2, 2, 2), V3(1, 1, 1)), 0);
    // Flat arcs (summed as a series) and bent ones agree with asin(2hs / e) · e / s, the middle
    // point anywhere at the sagitta's height.
    for (double k : {1e-9, 1e-5, 1e-3, 0.03, 0.0316, 0.04, 0.3, 1.0})
        for (double h : {1e-6, 1.0, 1e4}) {
            const long double s = k * h, e = s * s + (long double)h * h;
            const double ref = s < 1e-10 ? 2 * h : double(asinl(2 * h * s / e) * (e / s));
            EXPECT_NEAR(Arc3PntLength(V3(0, 0, 0), V3(0.7 * h, s, 0), V3(2 * h, 0, 0)), ref, 1e-15 * ref)
                << k << " " << h;
        }
}

TYPED_TEST(ArcLengthTest, TwoPointSegment)
{
    using T = TypeParam;
    NurbsSegment<T> s(Vec3<T>(0, 0, 0), Vec3<T>(3, 4, 0));
    EXPECT_EQ(s.CalcLength(), T(5));  // no table needed
    EXPECT_EQ(s.CalcLengthT(T(2.5)), T(0.5));
    s.AllocLength(T(1e-10));
    EXPECT_EQ(s.arcs.Count(), 1);
    EXPECT_TRUE(s.IsLength());
    EXPECT_EQ(s.CalcLength(), T(5));
    EXPECT_EQ(s.CalcLengthT(T(2.5)), T(0.5));
    EXPECT_GT(s.CalcLengthT(T(10)), s.EndT());
    EXPECT_EQ(s.CalcLengthT(T(0)), s.StartT());
    EXPECT_EQ(s.CalcLengthT(T(-1)), s.StartT());
    EXPECT_NEAR(double(s.CalcLength(T(0.2))), 1, Tol<T>());
}

TYPED_TEST(ArcLengthTest, CurveWithoutTable)
{
    using T = TypeParam;
    NurbsSegment<T> s(Net<T>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), Knots<T>(2, {0, 0, 0, 1, 1, 1}), nullptr);
    EXPECT_FALSE(s.IsLength());
    EXPECT_EQ(s.CalcLengthT(T(1)), T(-1));
    EXPECT_EQ(s.CalcLength(T(0.5)), T(0));
    EXPECT_EQ(s.CalcLength(), T(0));
    EXPECT_EQ(s.FindArcSpanT(T(0.5)), -1);
    EXPECT_GT(s.CalcLengthFast(), T(2));
}

// The parameter search as written: 129 narrowings or a collapsed bracket, every inner score fresh,
// the curve evaluated by CalcPnt.
double PlainLengthT(const NurbsSegment<double>& seg, double s)
{
    const NurbsSegArc<double>& e = *seg.arcs[seg.FindArcSpanLength(s)];
    const double d = s - e.startLength;
    auto P = [&](double x) {
        Vec3<double> p;
        seg.CalcPnt(p, x);
        return p;
    };
    auto lambda = [&](double x) { return Arc3PntLength(e.p0, P((e.t0 + x) / 2), P(x)); };
    double a[5], sc[5];
    const double q = (e.t1 - e.t0) * 0.25;
    for (int k = 0; k < 4; ++k) a[k] = e.t0 + q * k;
    a[4] = e.t1;
    sc[0] = std::fabs(d);
    sc[1] = std::fabs(d - lambda(a[1]));
    sc[2] = std::fabs(d - Arc3PntLength(e.p0, P(a[1]), P(a[2])));
    sc[3] = std::fabs(d - lambda(a[3]));
    sc[4] = std::fabs(d - e.length);
    auto best = [&]() {
        int b = 0;
        for (int k = 1; k < 5; ++k)
            if (sc[k] < sc[b]) b = k;
        return b;
    };
    const int lo[5] = {0, 0, 1, 2, 3}, hi[5] = {1, 2, 3, 4, 4};
    for (int pass = -1;;) {
        const int b = best();
        if (a[b] <= a[0] && a[b] >= a[4]) return a[b];
        const double l = a[lo[b]], h = a[hi[b]], sl = sc[lo[b]], sh = sc[hi[b]], step = (h - l) * 0.25;
        a[0] = l;
        a[4] = h;
        sc[0] = sl;
        sc[4] = sh;
        for (int k = 1; k < 4; ++k) {
            a[k] = l + step * k;
            sc[k] = std::fabs(d - lambda(a[k]));
        }
        if (++pass == 128) return a[best()];
    }
}

TEST(ArcLength, ParameterSearchMatchesThePlainLoop)
{
    NurbsSegment<double> s(Net<double>({{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 1, 0}, {4, 0, 2}}, {1, 2, 0.5, 1, 1}),
                           Knots<double>(3, {0, 0, 0, 0, 0.4, 1, 1, 1, 1}), nullptr);
    s.AllocLength(1e-10);
    const double L = s.CalcLength();
    // The search evaluates its entry's span with the basis denominators inverted once: the same
    // answer to rounding.
    for (int k = 1; k < 40; ++k) EXPECT_NEAR(s.CalcLengthT(L * k / 40), PlainLengthT(s, L * k / 40), 1e-14) << k;
}

TEST(ArcLength, QuarterCircleAndInverse)
{
    // One 90-degree piece: 16·p entries leave 1.4e-9 of the length, the refinement up to 2·16·p
    // entries about 8e-11.
    for (double r : {1.0, 2.5, 100.0}) {
        SCOPED_TRACE(r);
        const double w = std::sqrt(0.5);
        NurbsSegment<double> s(Net<double>({{r, 0, 0}, {r, r, 0}, {0, r, 0}}, {1, w, 1}),
                               Knots<double>(2, {0, 0, 0, 1, 1, 1}), nullptr);
        s.AllocLength(1e-10);
        EXPECT_EQ(s.arcs.Count(), 2 * 16 * 2);
        const double L = s.CalcLength();
        EXPECT_NEAR(L, VEC_PI * r / 2, 1e-10 * L);
        for (double f : {0.1, 0.25, 0.5, 0.9}) {
            const double t = s.CalcLengthT(f * L);
            EXPECT_NEAR(s.CalcLength(t), f * L, 1e-9 * L) << f;
        }
        EXPECT_NEAR(s.CalcLengthT(L), s.EndT(), 1e-9);
        EXPECT_NEAR(s.CalcLengthT(2 * L), s.EndT(), 1e-9);
    }
    // Two 45-degree pieces converge before the bound.
    const double r = 2.5, c = std::cos(VEC_PI / 8), q = r * std::tan(VEC_PI / 8), m = r * std::sqrt(0.5);
    NurbsSegment<double> s(Net<double>({{r, 0, 0}, {r, q, 0}, {m, m, 0}, {q, r, 0}, {0, r, 0}}, {1, c, 1, c, 1}),
                           Knots<double>(2, {0, 0, 0, 1, 1, 2, 2, 2}), nullptr);
    s.AllocLength(1e-10);
    EXPECT_NEAR(s.CalcLength(), VEC_PI * r / 2, 1e-10 * s.CalcLength());
    EXPECT_LE(s.arcs.Count(), 2 * 16 * 2 * 3);
    // The table's invariants.
    for (int i = 0; i < s.arcs.Count(); ++i) {
        const NurbsSegArc<double>& e = *s.arcs[i];
        if (i == 0) {
            EXPECT_EQ(e.startLength, 0);
            EXPECT_EQ(e.t0, s.StartT());
        } else {
            EXPECT_EQ(e.t0, s.arcs[i - 1]->t1);
            EXPECT_GE(e.startLength, s.arcs[i - 1]->startLength);
        }
    }
    EXPECT_EQ(s.arcs[s.arcs.Count() - 1]->t1, s.EndT());
}

// A pass that would exceed 2·16·p·c entries halves only the entries whose halves disagree most:
// the table ends exactly at the bound, every entry unsplit in it no worse than any split one.
TEST(ArcLength, TheLastPassHalvesTheWidestGaps)
{
    NurbsSegment<double> s(Net<double>({{0, 0, 0}, {1, 3, 0}, {2, -3, 1}, {3, 1, 0}}, {1, 2, 0.5, 1}),
                           Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
    s.AllocLength(1e-10);
    ASSERT_EQ(s.arcs.Count(), 2 * 16 * 3);
    double sum = 0;
    for (int i = 0; i < s.arcs.Count(); ++i) {
        const NurbsSegArc<double>& e = *s.arcs[i];
        if (i > 0) {
            EXPECT_EQ(e.t0, s.arcs[i - 1]->t1);
        }
        EXPECT_EQ(e.startLength, sum);
        sum += e.length;
    }
    EXPECT_EQ(s.arcs[s.arcs.Count() - 1]->t1, s.EndT());
    // 64 uniform entries, then 32 of them halved: widths 1/64 and 1/128 only.
    int narrow = 0;
    for (int i = 0; i < s.arcs.Count(); ++i) {
        const double wdt = s.arcs[i]->t1 - s.arcs[i]->t0;
        EXPECT_TRUE(wdt == 1.0 / 64 || wdt == 1.0 / 128) << i;
        if (wdt == 1.0 / 128) ++narrow;
    }
    EXPECT_EQ(narrow, 64);
}

TYPED_TEST(ArcLengthTest, PolylineRepeatedKnotsAndTheCap)
{
    using T = TypeParam;
    // Degree 1 over four points: every span converges at once and the length is exact.
    NurbsSegment<T> poly(Net<T>({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 0}}), Knots<T>(1, {0, 0, 1, 2, 3, 3}),
                         nullptr);
    poly.AllocLength(T(1e-10));
    EXPECT_NEAR(double(poly.CalcLength()), 10, Tol<T>(10));
    EXPECT_EQ(poly.arcs.Count(), 6);
    EXPECT_NEAR(double(poly.CalcLength(T(1.5))), 5, Tol<T>(10));

    // A repeated interior knot: its zero-length span converges after one split; the search of the
    // knot value finds the span that starts there.
    NurbsSegment<T> rep(Net<T>({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}}),
                        Knots<T>(2, {0, 0, 0, 1, 1, 2, 2, 2}), nullptr);
    rep.AllocLength(T(1e-10));
    const int i = rep.FindArcSpanT(T(1));
    ASSERT_GE(i, 0);
    EXPECT_EQ(rep.arcs[i]->t0, T(1));
    EXPECT_GT(rep.arcs[i]->t1, T(1));
    EXPECT_LE(rep.arcs.Count(), 2 * 16 * 2 * 3);

    // In single precision the tolerance cannot be met: the table stops at the cap.
    NurbsSegment<T> cub(Net<T>({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 0}}), Knots<T>(3, {0, 0, 0, 0, 1, 1, 1, 1}),
                        nullptr);
    cub.AllocLength(T(1e-10));
    EXPECT_LE(cub.arcs.Count(), 2 * 16 * 3 * 1);
    EXPECT_GT(cub.CalcLength(), T(0));
    const T L = cub.CalcLength();
    const T t = cub.CalcLengthT(L / 3);
    const double tolL = std::is_same_v<T, float> ? 1e-4 : 1e-9;
    EXPECT_NEAR(double(cub.CalcLength(t)), double(L / 3), tolL);

    // A reset empties the table.
    cub.Reset();
    EXPECT_FALSE(cub.IsLength());
}

}  // namespace
