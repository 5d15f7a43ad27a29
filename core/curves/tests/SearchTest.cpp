// Nearest-point searches of NURBS segments, against straight segments and dense sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/curves/Iterator.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using V3 = Vec3<double>;

TEST(SegmentSearch, LineAndTwoPointNurbsAgree)
{
    // A search of distances alone would stop about the square root of its precision from the
    // foot: the two-point segment answers as the line does, also with unequal weights.
    const V3 a(0, 0, 0), b(4, 2, 1);
    LineSegment<double> line(a, b, -1);
    NurbsSegment<double> plain(a, b);
    NurbsSegment<double> weighted(Net<double>({{0, 0, 0}, {4, 2, 1}}, {1, 3}), Knots<double>(1, {2, 2, 5, 5}), nullptr);
    const V3 targets[] = {{1, 3, 0}, {6, 2, -1}, {-2, -1, 3}, {2, 1, 0.5}, {1.3, 0.2, 0.1}};
    for (const NurbsSegment<double>* nurbs : {&plain, &weighted}) {
        for (const V3& p : targets) {
            SCOPED_TRACE(p.x);
            DistCut<double> cl, cn;
            ASSERT_TRUE(line.IteratePnt(cl, p, 100, 1e-10));
            ASSERT_TRUE(nurbs->IteratePnt(cn, p, 100, 1e-10));
            EXPECT_NEAR(cn.dist, cl.dist, 1e-15);
            ExpectNear3(*cn.point, *cl.point, 1e-15);
            // The parameter is the foot's on the NURBS segment.
            V3 q;
            nurbs->CalcPnt(q, cn.t);
            ExpectNear3(q, *cl.point, 1e-14);
            if (nurbs == &plain) {
                EXPECT_NEAR(cn.t, cl.t, 1e-15);
            }

            DistCut<double> al, an;
            ASSERT_TRUE(line.IteratePntAxis(al, p, PAXIS_Z, 100, 1e-10));
            ASSERT_TRUE(nurbs->IteratePntAxis(an, p, PAXIS_Z, 100, 1e-10));
            EXPECT_NEAR(an.dist, al.dist, 1e-15);
            ExpectNear3(*an.point, *al.point, 1e-15);

            DistCut<double> far;
            if (cl.dist > 0) {
                EXPECT_FALSE(nurbs->IteratePnt(far, p, cl.dist * 0.5, 1e-10));
                EXPECT_EQ(far.dist, DistCut<double>::kNoDist);
            }
        }
        const BRay<double> ray(V3(1, 5, 0), V3(0, -1, 0.1));
        DistCut<double> rl, rn;
        ASSERT_TRUE(line.IterateRay(rl, ray, 100, 1e-12));
        ASSERT_TRUE(nurbs->IterateRay(rn, ray, 100, 1e-12));
        EXPECT_NEAR(rn.dist, rl.dist, 1e-15);
        ExpectNear3(*rn.point, *rl.point, 1e-15);
    }
}

TEST(SegmentSearch, BoundsAndIntervals)
{
    NurbsSegment<double> s(Net<double>({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 0}}, {1, 1.5, 0.7, 1}),
                           Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
    const V3 p(1.2, 1.5, 0.3);
    DistCut<double> cut;
    ASSERT_TRUE(s.IteratePnt(cut, p, 10, 1e-12));
    // Dense sampling never comes nearer.
    double best = 1e300;
    for (int k = 0; k <= 20000; ++k) {
        V3 q;
        s.CalcPnt(q, k / 20000.0);
        best = std::min(best, std::sqrt((q - p).Length2()));
    }
    EXPECT_LE(cut.dist, best + 1e-9);
    EXPECT_GE(cut.dist, best - 1e-6);

    DistCut<double> none;
    none.t = 0.5;
    EXPECT_FALSE(s.IteratePnt(none, p, cut.dist * 0.5, 1e-10));
    EXPECT_EQ(none.dist, DistCut<double>::kNoDist);
    EXPECT_EQ(none.t, 0.5);

    DistCut<double> in;
    in.dist = 7;
    EXPECT_FALSE(s.IteratePntAxis(in, p, PAXIS_Z, 0.6, 0.6, 10));
    EXPECT_EQ(in.dist, 7);
    EXPECT_FALSE(in.point);
    ASSERT_TRUE(s.IteratePntAxis(in, p, PAXIS_Z, 0.6, 0.9, 10));
    EXPECT_GE(in.t, 0.6);
    EXPECT_LE(in.t, 0.9);
    EXPECT_FALSE(s.IteratePntAxis(in, p, PAXIS_NONE, 10, 1e-10));
}

TEST(SegmentSearch, RayPrefersTheCrossingNearItsOrigin)
{
    // A U shape crossed twice by a ray along x.
    NurbsSegment<double> s(Net<double>({{0, 2, 0}, {0, -2, 0}, {4, -2, 0}, {4, 2, 0}}),
                           Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
    DistCut<double> cut;
    ASSERT_TRUE(s.IterateRay(cut, BRay<double>(V3(-5, 0, 0), V3(1, 0, 0)), 0.5, 1e-12));
    EXPECT_LT(cut.point->x, 2);
    EXPECT_NEAR(cut.dist, 0, 1e-9);
    ASSERT_TRUE(s.IterateRay(cut, BRay<double>(V3(9, 0, 0), V3(-1, 0, 0)), 0.5, 1e-12));
    EXPECT_GT(cut.point->x, 2);
}

TEST(SegmentSearch, PerpendicularAndTangentPoints)
{
    NurbsSegment<double> s(Net<double>({{0, 0, 0}, {1, 3, 0}, {3, -3, 0}, {4, 0, 0}}),
                           Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
    const V3 p(2, 0.5, 0);
    Container<DistCut<double>> feet;
    ASSERT_TRUE(s.CalcNearPerp(feet, p, BRay<double>(), PAXIS_NONE));
    EXPECT_LE(feet.Count(), 3);
    for (int k = 0; k < feet.Count(); ++k) {
        V3 tan;
        s.CalcTan(tan, feet[k]->t);
        const V3 v = *feet[k]->point - p;
        EXPECT_LT(std::fabs(tan.Dot(v)) / std::sqrt(v.Length2()), 1e-5) << k;
        EXPECT_EQ(feet[k]->dist, DistCut<double>::kNoDist);
    }
    Container<DistCut<double>> planar;
    ASSERT_TRUE(s.CalcNearPerp(planar, V3(2, 0.5, 9), BRay<double>(), PAXIS_Z));
    EXPECT_EQ(planar.Count(), feet.Count());

    Container<DistCut<double>> tangents;
    ASSERT_TRUE(s.CalcNearTan(tangents, V3(2, 4, 0), BRay<double>(), PAXIS_Z));
    for (int k = 0; k < tangents.Count(); ++k) {
        V3 tan;
        s.CalcTan(tan, tangents[k]->t);
        const V3 v = *tangents[k]->point - V3(2, 4, 0);
        EXPECT_LT(std::fabs(tan.Cross(v).z) / std::sqrt(v.Length2()), 1e-4) << k;
    }

    // A straight segment: from its extension the tangent passes at once, from off its line never.
    NurbsSegment<double> line(V3(0, 0, 0), V3(2, 0, 0));
    DistCut<double> cut;
    EXPECT_TRUE(line.IterateTanPnt(cut, V3(5, 0, 0), 0, 1));
    EXPECT_EQ(cut.t, 0);
    DistCut<double> off;
    EXPECT_FALSE(line.IterateTanPnt(off, V3(1, 1, 0), 0, 1));
    EXPECT_FALSE(off.point);
    EXPECT_FALSE(line.IteratePerpPnt(off, V3(1, 1, 0), 0.5, 0.5));
    EXPECT_TRUE(line.IteratePerpPnt(off, V3(1.5, 1, 0), 0, 1));
    EXPECT_NEAR(off.t, 0.75, 1e-5);
}

// Distance to the nearer of two targets on the x axis; every bracket stays in range.
class TwoWells : public IterPosDistFunctor<double> {
public:
    double a, b;
    int* calls;
    TwoWells(double wa, double wb, int* n) : a(wa), b(wb), calls(n) {}
    void Calculate(double x) override
    {
        ++*calls;
        t = x;
        pos = V3(x, 0, 0);
        dist = std::min(std::fabs(x - a), std::fabs(x - b));
    }
    bool IsInRange(const IterPosDistFunctor<double>&) const override { return true; }
};

Container<Iterator<double>::Samples> Brackets(int n, double a, double b, int* calls)
{
    Container<Iterator<double>::Samples> out;
    for (int k = 0; k < n; ++k) {
        Iterator<double>::Samples* s = new Iterator<double>::Samples();
        for (int j = 0; j < 5; ++j) s->Move(new TwoWells(a, b, calls), 5);
        out.Move(s, n);
    }
    return out;
}

TEST(FivePointMinimiser, BracketsAndTies)
{
    // Equal minima in the first and last bracket: the reduction keeps the last.
    int calls = 0;
    Container<Iterator<double>::Samples> br = Brackets(3, 0.5, 2.5, &calls);
    const DynamicArray<double> ts = Values<double>({0, 1, 2, 3});
    ASSERT_TRUE(Iterator<double>::Iterate5PntMin(br, ts, 64, 1e-12));
    ASSERT_EQ(br.Count(), 1);
    EXPECT_EQ(Iterator<double>::F(*br[0], 2).t, 2.5);
    EXPECT_EQ(Iterator<double>::F(*br[0], 2).dist, 0);

    // One bracket: the minimum at a quarter point stays exact; maxIter bounds the rounds, each
    // costing two fresh samples when the middle one is best.
    Iterator<double>::Samples s;
    calls = 0;
    for (int j = 0; j < 5; ++j) s.Move(new TwoWells(0.75, 9, &calls), 5);
    ASSERT_TRUE(Iterator<double>::Iterate5PntMin(s, 0, 1, 3));
    EXPECT_EQ(Iterator<double>::F(s, 2).t, 0.75);
    EXPECT_EQ(calls, 5 + 3 * 2);
    EXPECT_EQ(Iterator<double>::F(s, 0).t, 0.75 - 0.0625);
    EXPECT_EQ(Iterator<double>::F(s, 4).t, 0.75 + 0.0625);

    // A minimum at the end: the bracket shrinks onto it by quarters until it stops shrinking.
    Iterator<double>::Samples e;
    for (int j = 0; j < 5; ++j) e.Move(new TwoWells(1.5, 9, &calls), 5);
    ASSERT_TRUE(Iterator<double>::Iterate5PntMin(e, 0, 1, 1000));
    EXPECT_EQ(Iterator<double>::F(e, 4).t, 1);
    EXPECT_GT(Iterator<double>::F(e, 2).t, 1 - 1e-15);
}

template <class T>
class SearchPrecision : public ::testing::Test {
};
TYPED_TEST_SUITE(SearchPrecision, Precisions);

TYPED_TEST(SearchPrecision, NearestPointAndIntervals)
{
    using T = TypeParam;
    using P3 = Vec3<T>;
    const double tol = std::is_same_v<T, float> ? 2e-3 : 1e-6;
    // A quarter circle of radius 2: the nearest point to a target is on its ray from the centre.
    NurbsSegment<T> arc(Net<T>({{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, std::sqrt(0.5), 1}),
                        Knots<T>(2, {0, 0, 0, 1, 1, 1}), nullptr);
    const P3 p(T(3), T(3), T(1));
    DistCut<T> cut;
    ASSERT_TRUE(arc.IteratePnt(cut, p, T(10), T(1e-6)));
    EXPECT_NEAR(double(cut.point->x), std::sqrt(2.0), tol);
    EXPECT_NEAR(double(cut.point->y), std::sqrt(2.0), tol);
    EXPECT_NEAR(double(cut.dist), std::sqrt(std::pow(3 * std::sqrt(2.0) - 2, 2) + 1), tol);
    DistCut<T> in;
    ASSERT_TRUE(arc.IteratePntAxis(in, p, PAXIS_Z, T(0), T(1), T(10)));
    EXPECT_NEAR(double(in.dist), 3 * std::sqrt(2.0) - 2, tol);

    // Too small a bound: false, and the distance of no record in both precisions.
    DistCut<T> none;
    EXPECT_FALSE(arc.IteratePnt(none, p, T(1), T(1e-6)));
    EXPECT_EQ(double(none.dist), 3.4028234663852886e38);

    // Parameter intervals that are not numbers find nothing and leave the cut.
    const T nan = std::numeric_limits<T>::quiet_NaN();
    DistCut<T> keep;
    keep.t = T(0.25);
    EXPECT_FALSE(arc.IteratePerpPnt(keep, p, nan, T(1)));
    EXPECT_FALSE(arc.IterateTanPnt(keep, p, T(0), nan));
    EXPECT_FALSE(arc.IteratePerpPntAxis(keep, p, PAXIS_Z, nan, nan));
    EXPECT_FALSE(arc.IterateTanPntAxis(keep, p, PAXIS_Z, nan, T(1)));
    EXPECT_FALSE(keep.point);
    EXPECT_EQ(keep.t, T(0.25));

    // The perpendicular from the centre meets the arc everywhere; from the target at 45 degrees.
    DistCut<T> foot;
    ASSERT_TRUE(arc.IteratePerpPnt(foot, P3(T(3), T(3), T(0)), T(0), T(1)));
    EXPECT_NEAR(double(foot.point->x), std::sqrt(2.0), tol);
    EXPECT_EQ(foot.dist, DistCut<T>::kNoDist);
}

TEST(SegmentSearch, PerpendicularsPerInterval)
{
    // A cubic of four points has three iso intervals; each is searched for one foot.
    NurbsSegment<double> s(Net<double>({{0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 0, 0}}),
                           Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
    struct Case {
        V3 p;
        double inFirst, inSecond, inThird;  // -1: none in that interval
    } cases[] = {
        {{1.5, 2, 0}, 0.27333, -1, 0.81967}, {{1.4, -0.2, 0}, -2, 0.52067, -1},  // -2: either of two feet
    };
    for (const Case& c : cases) {
        Container<DistCut<double>> out;
        ASSERT_TRUE(s.CalcNearPerp(out, c.p, BRay<double>(), PAXIS_NONE));
        const double want[3] = {c.inFirst, c.inSecond, c.inThird};
        int k = 0;
        for (int i = 0; i < 3; ++i) {
            if (want[i] == -1) continue;
            ASSERT_LT(k, out.Count());
            const double t = out[k++]->t;
            EXPECT_GE(t, i / 3.0);
            EXPECT_LE(t, (i + 1) / 3.0);
            if (want[i] >= 0) {
                EXPECT_NEAR(t, want[i], 2e-3);
            }
        }
        EXPECT_EQ(out.Count(), k);
    }
}

// The nearest distance by dense sampling, polished by golden sections around the best sample.
double Oracle(const NurbsSegment<double>& s, const V3& p)
{
    const int n = 4000;
    const double t0 = s.StartT(), t1 = s.EndT();
    auto d = [&](double t) {
        V3 q;
        s.CalcPnt(q, std::min(t1, std::max(t0, t)));
        return std::sqrt((q - p).Length2());
    };
    double best = d(t0), bt = t0;
    for (int k = 1; k <= n; ++k) {
        const double t = t0 + (t1 - t0) * k / n;
        if (d(t) < best) best = d(t), bt = t;
    }
    double lo = std::max(t0, bt - (t1 - t0) / n), hi = std::min(t1, bt + (t1 - t0) / n);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int it = 0; it < 200; ++it) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (d(a) < d(b)) hi = b;
        else lo = a;
    }
    return std::min(best, d((lo + hi) / 2));
}

TEST(SegmentSearch, RandomRationalSegmentsAgainstSampling)
{
    std::mt19937 rng(27);
    std::uniform_real_distribution<double> c(-2, 2), w(0.5, 2), far(-4, 4);
    int checked = 0;
    for (int degree = 2; degree <= 3; ++degree)
        for (int trial = 0; trial < 40; ++trial) {
            const int n = degree + 1 + trial % 3;
            VectorArray<Vec4<double>, double> pw;
            for (int j = 0; j < n; ++j) {
                const double ww = w(rng);
                pw.Add(Vec4<double>{c(rng) * ww, c(rng) * ww, c(rng) * ww, ww}, n);
            }
            BKnot<double> k;
            k.AllocDefKnot(degree, KNOT_CLAMPED, n);
            NurbsSegment<double> s(pw, k, nullptr);
            ASSERT_EQ(s.Count(), n);
            const V3 p{far(rng), far(rng), far(rng)};
            DistCut<double> cut;
            ASSERT_TRUE(s.IteratePnt(cut, p, 100, 1e-12)) << degree << " " << trial;
            const double o = Oracle(s, p);
            EXPECT_NEAR(cut.dist, o, 1e-9) << degree << " " << trial;
            V3 q;
            s.CalcPnt(q, cut.t);
            EXPECT_NEAR(std::sqrt((q - p).Length2()), cut.dist, 1e-12);
            ++checked;
        }
    EXPECT_EQ(checked, 80);
}

}  // namespace
