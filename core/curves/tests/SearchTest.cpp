// Nearest-point searches of NURBS segments, against straight segments and dense sampling.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
