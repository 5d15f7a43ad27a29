// Rounding sizes turned into face offsets: planar pairs in closed form, NURBS faces by bisection.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/LineSegment.h"
#include "core/curves/tests/SurfaceTestUtil.h"
#include "core/mesh/RoundSurface.h"

namespace {

using RS = RoundSurface<double>;
using V3 = Vec3<double>;
using V2 = Vec2<double>;

const double kSqrtHalf = std::sqrt(0.5);

TEST(RoundSurface, FilletBetweenPlanarFaces)
{
    const double a = 0.0009, b = 0.0011;
    struct Case {
        V3 na, nb;
        double radius, expected;
    };
    const Case cases[] = {
        // r / tan(pi/4) in doubles, not exactly r.
        {{1, 0, 0}, {0, 1, 0}, 1, 1.0000000000000002},
        {{1, 0, 0}, {0, 1, 0}, 2, 2.0000000000000004},
        {{0, 0, 1}, {0, 0, 2}, 1, 0},
        {{1, 0, 0}, {std::cos(a), std::sin(a), 0}, 1, 0},
        {{1, 0, 0}, {std::cos(b), std::sin(b), 0}, 1, std::tan(b / 2)},
        {{1, 0, 0}, {0.5, std::sqrt(0.75), 0}, 3, 3 * std::tan(M_PI / 6)},
        {{1, 0, 0}, {-0.5, std::sqrt(0.75), 0}, 1, std::tan(M_PI / 3)},
        // Faces folded back onto each other, or a normal missing: no offset, nothing infinite.
        {{1, 0, 0}, {-1, 0, 0}, 1, 0},
        {{1, 0, 0}, {-std::cos(a), std::sin(a), 0}, 1, 0},
        {{0, 0, 0}, {0, 1, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        const double got = RS::CalculateFilletFlat(c.na, c.nb, c.radius);
        EXPECT_NEAR(got, c.expected, 1e-12);
        EXPECT_TRUE(std::isfinite(got));
    }
    EXPECT_EQ(RS::CalculateFilletFlat({1, 0, 0}, {0, 1, 0}, 1), 1.0000000000000002);
}

// The plane z = 0 over [0, 1]² with four spans across each direction, u along x and v along y;
// its normal (0, 0, -1) faces away from the solid z >= 0. Beside each side stands a flat face at
// 90 degrees, normal facing out.
class FlatBeside : public ::testing::Test {
protected:
    Points<double> pool;
    NurbsSurface<double> s{pool};
    struct Side {
        BRay<double> plane;
        LineSegment<double> edge;
    };
    Side sides[4] = {
        {{{0, 0, 0}, {0, -1, 0}}, {{0, 0, 0}, {1, 0, 0}, -1}},
        {{{1, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}, -1}},
        {{{0, 1, 0}, {0, 1, 0}}, {{1, 1, 0}, {0, 1, 0}, -1}},
        {{{0, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, 0, 0}, -1}},
    };
    void SetUp() override
    {
        const BKnot<double> K = Knots<double>(1, {0, 0, 0.25, 0.5, 0.75, 1, 1});
        FillNet<double>(s, K, K, 5, 5, [](int i, int j) { return V3(0.25 * i, 0.25 * j, 0); });
    }
    // (u, v) at distance d from side k, at the middle along it.
    static V2 At(int k, double d)
    {
        switch (k) {
            case 0:
                return {0.5, d};
            case 1:
                return {1 - d, 0.5};
            case 2:
                return {0.5, 1 - d};
            default:
                return {d, 0.5};
        }
    }
};

TEST_F(FlatBeside, FilletMeetsBothFacesAtTheRadiusOnEverySide)
{
    // 0.6 lies in the third span from each side: the spans nearer the edge do not bracket it.
    const double r = 0.6;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        V3 centre;
        V2 uv;
        double flatDist = -1;
        ASSERT_TRUE(RS::CalculateFilletIsoFlat(centre, uv, flatDist, s, k, sides[k].plane, sides[k].edge, r, 1e-9));
        const V2 e = At(k, r);
        EXPECT_NEAR(uv.x, e.x, 1e-8);
        EXPECT_NEAR(uv.y, e.y, 1e-8);
        ExpectNear3(centre, {e.x, e.y, r}, 1e-8);
        EXPECT_NEAR(flatDist, r, 1e-8);
    }
}

TEST_F(FlatBeside, ChamferOfLengthOneAt90Degrees)
{
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        V2 uv;
        double flatDist = -1;
        ASSERT_TRUE(RS::CalculateChamferIsoFlat(uv, flatDist, s, k, sides[k].plane, sides[k].edge, 1, 1e-9));
        const V2 e = At(k, 0.7071067811865476);
        EXPECT_NEAR(uv.x, e.x, 1e-8);
        EXPECT_NEAR(uv.y, e.y, 1e-8);
        EXPECT_NEAR(flatDist, 0.7071067811865476, 1e-8);
    }
}

TEST_F(FlatBeside, SizeBeyondTheFaceFindsNothing)
{
    V3 centre(7, 7, 7);
    V2 uv;
    double flatDist = -1;
    EXPECT_FALSE(RS::CalculateFilletIsoFlat(centre, uv, flatDist, s, 0, sides[0].plane, sides[0].edge, 1.5, 1e-9));
    EXPECT_FALSE(RS::CalculateChamferIsoFlat(uv, flatDist, s, 2, sides[2].plane, sides[2].edge, 2, 1e-9));
    EXPECT_EQ(flatDist, -1);
    ExpectNear3(centre, {7, 7, 7}, 0);
}

TEST_F(FlatBeside, CoplanarOrDegenerateNeighboursGiveNoNaN)
{
    // A flat face continuing the patch: the fillet needs no offset.
    const BRay<double> same({0, 0, 0}, {0, 0, -1});
    V3 centre;
    V2 uv;
    double flatDist = -1;
    ASSERT_TRUE(RS::CalculateFilletIsoFlat(centre, uv, flatDist, s, 0, same, sides[0].edge, 0.3, 1e-9));
    EXPECT_EQ(uv.y, 0);
    EXPECT_NEAR(flatDist, 0, 1e-12);
    // No chamfer direction, no plane normal: false, outputs finite.
    flatDist = -1;
    EXPECT_FALSE(RS::CalculateChamferIsoFlat(uv, flatDist, s, 0, same, sides[0].edge, 0.3, 1e-9));
    const BRay<double> none({0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(RS::CalculateFilletIsoFlat(centre, uv, flatDist, s, 0, none, sides[0].edge, 0.3, 1e-9));
    EXPECT_FALSE(RS::CalculateChamferIsoNurbs(uv, uv, s, s, 0, 0, 0.3, 1e-9));
    EXPECT_EQ(flatDist, -1);
    EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z));
    // An invalid side.
    EXPECT_FALSE(RS::CalculateFilletIsoFlat(centre, uv, flatDist, s, 4, sides[0].plane, sides[0].edge, 0.3, 1e-9));
    EXPECT_FALSE(RS::CalculateFilletIsoNurbs(centre, uv, s, -1, s, 0.3, 1e-9));
}

TEST_F(FlatBeside, SizeBelowTheToleranceFailsEverySearch)
{
    const double size = 1e-10, tol = 1e-9;
    const V3 keep(7, 8, 9);
    V3 centre = keep, out = keep;
    V2 uv(-1, -1), uvB(-1, -1);
    double flatDist = -1;
    EXPECT_FALSE(RS::CalculateChamferIsoFlat(uv, flatDist, s, 0, sides[0].plane, sides[0].edge, size, tol));
    EXPECT_FALSE(RS::CalculateFilletIsoFlat(centre, uv, flatDist, s, 0, sides[0].plane, sides[0].edge, size, tol));
    EXPECT_FALSE(RS::CalculateFilletIsoNurbs(out, uv, s, 0, s, size, tol));
    EXPECT_FALSE(RS::CalculateChamferIsoNurbs(uv, uvB, s, s, 0, 1, size, tol));
    EXPECT_EQ(uv.x, -1);
    EXPECT_EQ(uvB.x, -1);
    EXPECT_EQ(flatDist, -1);
    ExpectNear3(centre, {7, 8, 9}, 0);
    ExpectNear3(out, {7, 8, 9}, 0);
}

// Two faces at 90 degrees as NURBS patches: the flat patch above and b, the face y = 0 over
// z in [0, 1] with four spans, normal (0, -1, 0), its v-minimum side on the common edge. The
// rounding between them is the quarter cylinder of the radius about the line (x, r, r).
TEST_F(FlatBeside, NurbsPairAt90DegreesIsAQuarterCylinder)
{
    Points<double> pool2;
    NurbsSurface<double> b(pool2);
    FillNet<double>(b, Clamped<double>(1, 2), Knots<double>(1, {0, 0, 0.25, 0.5, 0.75, 1, 1}), 2, 5,
                    [](int i, int j) { return V3(1 - i, 0, 0.25 * j); });
    for (double r : {0.1, 0.4, 0.6}) {
        SCOPED_TRACE(r);
        V3 out(7, 7, 7);
        V2 uvA;
        ASSERT_TRUE(RS::CalculateFilletIsoNurbs(out, uvA, s, 0, b, r, 1e-9));
        EXPECT_NEAR(uvA.x, 0.5, 1e-12);
        EXPECT_NEAR(uvA.y, r, 1e-7);
        ExpectNear3(out, {7, 7, 7}, 0);  // not written
        // The centre lies r behind both faces.
        V3 P;
        s.CalcPnt(P, uvA.x, uvA.y);
        const V3 c = P + V3(0, 0, r);
        EXPECT_NEAR(c.y, r, 1e-7);
        EXPECT_NEAR(c.z, r, 1e-7);

        V2 a2, b2;
        ASSERT_TRUE(RS::CalculateChamferIsoNurbs(a2, b2, s, b, 0, 0, r, 1e-9));
        EXPECT_NEAR(a2.y, r * kSqrtHalf, 1e-7);
        EXPECT_NEAR(b2.y, r * kSqrtHalf, 1e-7);
        EXPECT_NEAR(b2.x, 0.5, 1e-6);
    }
}

// A cylinder face beside a plane: b is the 90 degree arc of radius sqrt 2 about (y, z) = (1, -1)
// from (0, 0) to (2, 0), swept along x; the plane y = 0 below the edge (z <= 0) closes the solid
// inside the cylinder with y >= 0. The faces meet at 45 degrees between their normals.
class CylinderBeside : public ::testing::Test {
protected:
    Points<double> pool;
    NurbsSurface<double> b{pool};
    Points<double> pool2;
    NurbsSurface<double> a{pool2};  // the plane as a patch: (x, 0, -2v)
    const V3 C{0.5, 1, -1};
    const double R = std::sqrt(2.0);
    const BRay<double> plane{{0, 0, 0}, {0, -1, 0}};
    const LineSegment<double> edge{{0, 0, 0}, {1, 0, 0}, -1};
    void SetUp() override
    {
        const V3 arc[3] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 0}};
        FillNet<double>(
            b, Clamped<double>(1, 2), Clamped<double>(2, 3), 2, 3,
            [&](int i, int j) { return V3(1 - i, arc[j].y, arc[j].z); },
            [](int, int j) { return j == 1 ? kSqrtHalf : 1; });
        FillNet<double>(a, Clamped<double>(1, 2), Knots<double>(1, {0, 0, 0.5, 1, 1}), 2, 3,
                        [](int i, int j) { return V3(i, 0, -1.0 * j); });
    }
    // The height of the fillet centre: at r from the plane (y = r) and R - r from the axis.
    double CentreZ(double r) const { return -1 + std::sqrt((R - r) * (R - r) - (1 - r) * (1 - r)); }
};

TEST_F(CylinderBeside, FilletAgainstThePlane)
{
    for (double r : {0.05, 0.2, 0.5}) {
        SCOPED_TRACE(r);
        V3 centre;
        V2 uv;
        double flatDist = -1;
        ASSERT_TRUE(RS::CalculateFilletIsoFlat(centre, uv, flatDist, b, 0, plane, edge, r, 1e-10));
        ExpectNear3(centre, {0.5, r, CentreZ(r)}, 1e-8);
        EXPECT_NEAR(flatDist, -CentreZ(r), 1e-8);
        // The touching point on the cylinder lies on the radial line through the centre.
        V3 P;
        b.CalcPnt(P, uv.x, uv.y);
        ExpectNear3(P, C + (centre - C) * (R / (R - r)), 1e-8);
    }
}

TEST_F(CylinderBeside, FilletAndChamferBetweenTheTwoPatches)
{
    const double r = 0.2;
    V3 out;
    V2 uvA;
    ASSERT_TRUE(RS::CalculateFilletIsoNurbs(out, uvA, a, 0, b, r, 1e-9));
    EXPECT_NEAR(uvA.x, 0.5, 1e-12);
    EXPECT_NEAR(uvA.y, -CentreZ(r) / 2, 1e-7);

    // The chamfer runs from a along dir = unit((0, 1, 1)/sqrt 2 - (0, 0, -1)) to b, the length long.
    const double len = 0.3;
    V2 pa, pb;
    ASSERT_TRUE(RS::CalculateChamferIsoNurbs(pa, pb, a, b, 0, 0, len, 1e-9));
    V3 A, B;
    a.CalcPnt(A, pa.x, pa.y);
    b.CalcPnt(B, pb.x, pb.y);
    EXPECT_NEAR(std::sqrt((B - A).Length2()), len, 1e-8);
    V3 dir(0, kSqrtHalf, kSqrtHalf + 1);
    dir.Normalize();
    EXPECT_NEAR(std::sqrt((B - A).Cross(dir).Length2()), 0, 1e-7);
    EXPECT_NEAR(std::sqrt((B - C).Length2()), R, 1e-9);
}

TEST(RoundSurface, BlendParameterAtArcLengthFromTheSide)
{
    // Quadratic in both directions with the inner control points at 0.1: x(u) = 0.2u + 0.8u²,
    // y(v) likewise, so parameter and length differ; sides 1 and 2 are measured from the far
    // end and the parameter is mirrored.
    Points<double> pool;
    NurbsSurface<double> s(pool);
    const double c[3] = {0, 0.1, 1};
    FillNet<double>(s, Clamped<double>(2, 3), Clamped<double>(2, 3), 3, 3,
                    [&](int i, int j) { return V3(c[i], c[j], 0); });
    auto solve = [](double y) { return (-0.2 + std::sqrt(0.04 + 3.2 * y)) / 1.6; };
    const double d = 0.3;
    const double nearEnd = solve(d), farEnd = 1 - solve(1 - d);
    EXPECT_NEAR(nearEnd, 0.5, 1e-15);
    const double expected[4] = {nearEnd, farEnd, farEnd, nearEnd};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(RS::CalculateBlend(s, k, d), expected[k], 1e-8) << k;
    // Another side gives 0; a distance past the iso line's length ends at its far end.
    EXPECT_EQ(RS::CalculateBlend(s, 4, d), 0);
    EXPECT_EQ(RS::CalculateBlend(s, -1, d), 0);
    EXPECT_NEAR(RS::CalculateBlend(s, 0, 5), 1, 1e-12);
    EXPECT_NEAR(RS::CalculateBlend(s, 2, 5), 1, 1e-12);
    EXPECT_NEAR(RS::CalculateBlend(s, 3, -1), 0, 1e-12);
}

TEST_F(CylinderBeside, BlendAlongTheArc)
{
    // Arc length d from the edge: the angle d / R about the axis.
    for (double d : {0.1, 1.0, 2.0}) {
        const double t = RS::CalculateBlend(b, 0, d);
        V3 P;
        b.CalcPnt(P, 0.5, t);
        const V3 e = V3(0, 0, 0) - V3(0, 1, -1), p = V3(0, P.y, P.z) - V3(0, 1, -1);
        EXPECT_NEAR(e.Angle(p), d / R, 1e-8) << d;
    }
}

}  // namespace
