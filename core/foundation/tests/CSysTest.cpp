#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "core/foundation/CSys.h"
#include "core/foundation/MemBlock.h"

namespace {
using V2 = Vec2<double>;
using V3 = Vec3<double>;
using CS = CSys<double>;
using A3 = VectorArray<V3, double>;
constexpr double kPi = 3.141592653589793;

// Compares each component with an absolute tolerance. It serves results that pass through sines,
// square roots or several products; exact cases use EXPECT_EQ.
void ExpectNear(const V3& a, const V3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// The origin starts off zero so that a test can see AllocPAxisLeft reset it.
CS Axis(int a)
{
    CS c;
    c.origin = V3(5, 5, 5);
    c.AllocPAxisLeft(a);
    return c;
}
// K is -Z here, since the system is left-handed. Points with positive world z therefore have
// negative local z.
CS XY()
{  // I = +X, J = +Y at the origin
    return Axis(PAXIS_NZ);
}
A3 Pts(std::initializer_list<V3> p)
{
    A3 a;
    for (const V3& v : p) a.Add(v, 4);
    return a;
}
}  // namespace

TEST(CSysTest, PrincipalSystemsAndTheirFastProjection)
{
    // Each row lists I, J and K. K is +X, +Y, +Z in rows 0 to 2 and the opposite directions in
    // rows 3 to 5.
    const V3 table[6][3] = {
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},   {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };
    for (int a = 0; a < 6; ++a) {
        CS c = Axis(a);
        EXPECT_EQ(c.origin, V3(0, 0, 0));
        EXPECT_EQ(c.I, table[a][0]) << a;
        EXPECT_EQ(c.J, table[a][1]) << a;
        EXPECT_EQ(c.K, table[a][2]) << a;
        EXPECT_EQ(c.J.Cross(c.I), c.K) << a;  // left-handed
        EXPECT_FALSE(c.IsRight());
        EXPECT_EQ(c.RecognizePAxis(1e-10), a);
        // Fast projection equals the general transform, also away from the origin.
        for (CS s : {c, [&] {
                         CS m = c;
                         // The shifted copy catches a fast path that reads off coordinates without
                         // subtracting the origin.
                         m.origin = V3(0.5, -2, 3);
                         return m;
                     }()}) {
            // These coordinates are exact in binary, so the fast and the general result can be
            // compared for equality.
            const V3 p(1.25, -3.5, 7.75);
            V2 fast, general;
            s.IntersectOrthoEventCSysCsFast(fast, p, a);
            s.CalcPntWorldToCs(general, p);
            EXPECT_EQ(fast, general) << a;
            // A ray from p along K meets the plane straight below or above p, so it must give the
            // same local x and y.
            s.IntersectEventCSysCsFast(fast, BRay<double>(p, c.K), a);
            EXPECT_EQ(fast, general) << a;
        }
    }
    CS c = Axis(2);
    c.origin = V3(1, 1, 1);
    c.AllocPAxisLeft(7);  // only the origin moves
    EXPECT_EQ(c.origin, V3(0, 0, 0));
    EXPECT_EQ(c.I, V3(-1, 0, 0));
    // The axes are still principal, but an origin 1e-9 away exceeds the tolerance of 1e-10, so the
    // system is not recognized.
    c.origin = V3(1e-9, 0, 0);
    EXPECT_EQ(c.RecognizePAxis(1e-10), PAXIS_NONE);
}

TEST(CSysTest, BuildingOperations)
{
    CS c;
    EXPECT_TRUE(c.AllocIRight(V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 1)));
    EXPECT_EQ(c.J, V3(0, 1, 0));
    EXPECT_EQ(c.K, V3(0, 0, 1));
    EXPECT_TRUE(c.IsRight());
    EXPECT_TRUE(c.AllocI(V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 1)));
    EXPECT_EQ(c.J, V3(0, -1, 0));
    EXPECT_EQ(c.K, V3(0, 0, 1));
    EXPECT_FALSE(c.IsRight());
    // The second direction is parallel to I, so there is no plane to build J from.
    EXPECT_FALSE(c.AllocI(V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)));

    // J is passed with length 2, yet I = K x J comes out with length 1.
    EXPECT_TRUE(c.AllocJ(V3(1, 2, 3), V3(0, 2, 0), V3(0, 0, 1)));
    EXPECT_EQ(c.I, V3(-1, 0, 0));
    EXPECT_EQ(c.K, V3(0, 0, 1));

    // On failure AllocK clears the whole system, including the origin that was just passed in.
    EXPECT_FALSE(c.AllocK(V3(4, 5, 6), V3(0, 0, 1), V3(0, 0, 2)));
    for (const V3& v : {c.I, c.J, c.K, c.origin}) EXPECT_EQ(v, V3(0, 0, 0));
    // K is normalized from length 3, and I = K x J = -X follows from the port direction, which
    // becomes J.
    EXPECT_TRUE(c.AllocKport(V3(4, 5, 6), V3(0, 0, 3), V3(0, 1, 0)));
    EXPECT_EQ(c.K, V3(0, 0, 1));
    EXPECT_EQ(c.I, V3(-1, 0, 0));
    EXPECT_EQ(c.J, V3(0, 1, 0));

    // Collinear corners fall back to the ground plane at the world origin.
    for (const V3& b : {V3(4, 1, 1), V3(-3, 1, 1)}) {
        // The two third points lie on opposite sides along the same line. Neither spans a plane
        // with the first edge.
        EXPECT_FALSE(c.AllocPol(V3(1, 1, 1), V3(2, 1, 1), b));
        EXPECT_EQ(c.origin, V3(0, 0, 0));
        EXPECT_EQ(c.I, V3(1, 0, 0));
        EXPECT_EQ(c.J, V3(0, 0, 1));
        EXPECT_EQ(c.K, V3(0, 1, 0));
    }
    EXPECT_TRUE(c.AllocPol(V3(1, 1, 1), V3(3, 1, 1), V3(1, 4, 1)));
    EXPECT_EQ(c.origin, V3(1, 1, 1));
    EXPECT_EQ(c.K, V3(0, 0, 1));
    EXPECT_EQ(c.I, V3(1, 0, 0));
    EXPECT_EQ(c.J, V3(0, -1, 0));

    // Orthonormal round trip holds; a 60-degree AllocUV system does not invert.
    const V3 p(0.3, -1.7, 2.9);
    V3 l, w;
    c.CalcPntWorldToCs(l, p);
    c.CalcPntCsToWorld(w, l);
    ExpectNear(w, p);
    EXPECT_TRUE(c.AllocUV(V3(0, 0, 0), V3(1, 0, 0), V3(0.5, std::sqrt(0.75), 0)));
    c.CalcPntWorldToCs(l, p);
    c.CalcPntCsToWorld(w, l);
    EXPECT_GT((w - p).Length(), 0.1);

    EXPECT_TRUE(c.Alloc2PntIK(V3(0, 0, 0), V3(3, 0, 0), V3(0, 0, 2)));
    EXPECT_EQ(c.K, V3(0, 0, 2));  // as passed
    EXPECT_EQ(c.J, V3(0, -1, 0));
    // J and K are given, so I = K x J, a unit vector although K has length 2.
    EXPECT_TRUE(c.Alloc2PntJK(V3(0, 0, 0), V3(0, 3, 0), V3(0, 0, 2)));
    EXPECT_EQ(c.I, V3(-1, 0, 0));
    c.origin = V3(7, 7, 7);
    EXPECT_TRUE(c.SetIJ(V3(2, 0, 0), V3(0, 2, 0)));
    EXPECT_EQ(c.K, V3(0, 0, -1));
    EXPECT_EQ(c.origin, V3(7, 7, 7));

    c.Scale2(V3(2, 0, -1));
    EXPECT_EQ(c.I, V3(4, 0, 0));
    EXPECT_EQ(c.J, V3(0, 2, 0));
    EXPECT_EQ(c.K, V3(0, 0, 1));
    V3 dim;
    c.CalcDim(dim);
    EXPECT_EQ(dim, V3(4, 2, 1));
}

TEST(CSysTest, AlignKTurnsByTheSmallestRotation)
{
    CS c = XY();
    c.AlignK(V3(1, 0, 0));
    EXPECT_EQ(c.K, V3(1, 0, 0));
    ExpectNear(c.I, V3(0, 0, 1));  // I was perpendicular to the rotation axis (+Y)
    ExpectNear(c.J, V3(0, 1, 0));
    CS d = XY();
    d.AlignK(V3(0, 0, -1) + V3(0, 0.0005, 0));  // within 0.001 of K: unchanged
    EXPECT_EQ(d.K, V3(0, 0, -1));
}

TEST(CSysTest, QueriesSidesQuadrantsOrientation)
{
    CS c = XY();
    // The two plane points differ: the origin itself gives 1, while (3, 4, 0) gives -1.
    EXPECT_EQ(c.CheckPlaneSide(V3(3, 4, 0)), -1.0);
    EXPECT_EQ(c.CheckPlaneSide(V3(0, 0, 0)), 1.0);
    // World z = -0.5 lies on the +K side, as K is -Z.
    EXPECT_EQ(c.CheckPlaneSide(V3(1, 1, -0.5)), 1.0);
    EXPECT_EQ(c.CheckPlaneSide(V3(1, 1, 0.5)), -1.0);
    EXPECT_EQ(c.CheckQuadrant(c.I + c.J), 0);
    EXPECT_EQ(c.CheckQuadrant(c.J - c.I), 1);
    EXPECT_EQ(c.CheckQuadrant(-c.I - c.J), 2);
    EXPECT_EQ(c.CheckQuadrant(c.I - c.J), 3);
    // The zero vector has no direction and counts as quadrant 0.
    EXPECT_EQ(c.CheckQuadrant(V3(0, 0, 0)), 0);

    // No points at all counts as being on the plane. The tolerance below is inclusive and holds on
    // both sides, so 0.01 and -0.01 pass and -0.011 fails.
    EXPECT_TRUE(c.IsPntsOnPlane(A3(), 0));
    EXPECT_TRUE(c.IsPntsOnPlane(Pts({{1, 2, 0.01}, {5, 5, -0.01}}), 0.01));
    EXPECT_FALSE(c.IsPntsOnPlane(Pts({{1, 2, 0.01}, {5, 5, -0.011}}), 0.01));

    // The result is 1 for anticlockwise, 0 for clockwise and -1 for undecided. The third pair is
    // undecided because z lies along K, leaving both vectors on I.
    EXPECT_EQ(c.CalcAcwWorld(V3(1, 0, 0), V3(0, 1, 0)), 1);
    EXPECT_EQ(c.CalcAcwWorld(V3(0, 1, 0), V3(1, 0, 0)), 0);
    EXPECT_EQ(c.CalcAcwWorld(V3(1, 0, 0), V3(2, 0, 5)), -1);
    A3 sq = Pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    A3 rev = Pts({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(c.CalcAcwWorld(sq), 1);
    EXPECT_EQ(c.CalcAcwWorld(rev), 0);
    EXPECT_EQ(c.CalcAcwWorld(Pts({{0, 0, 0}, {1, 0, 0}})), -1);
    EXPECT_EQ(c.CalcAcwWorld(Pts({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}})), -1);  // repeated point adds nothing
    // This static form needs no system and reads world x and y directly.
    EXPECT_EQ(CS::CalcOrient2D(sq), 1);
    EXPECT_EQ(Axis(PAXIS_Z).CalcAcwWorld(sq), 0);  // I = -X flips the sense

    EXPECT_NEAR(c.AngleAcwVectorWorld(-c.J), 3 * kPi / 2, 1e-15);
    // K has no part in the plane, and -1 marks that there is no angle. In the next case the 7
    // along K is ignored, leaving 135 degrees.
    EXPECT_EQ(c.AngleAcwVectorWorld(c.K), -1.0);
    EXPECT_NEAR(c.AngleAcwVectorWorld(V3(-1, 1, 7)), 3 * kPi / 4, 1e-15);
}

TEST(CSysTest, AngleAcwPntWorldContinuesFromTheReference)
{
    CS c = XY();
    c.origin = V3(2, 3, 0);
    // Points at radius 2 around a shifted origin, so neither the origin nor the distance may
    // affect the angle.
    auto at = [&](double a) { return c.origin + V3(std::cos(a), std::sin(a), 0) * 2.0; };
    // Of all angles that differ by full turns, the one closest to the reference is returned. For
    // 270 degrees that is -pi/2 near 0, but 1.5 pi near 3.5.
    EXPECT_NEAR(c.AngleAcwPntWorld(at(1.5 * kPi), 0), -kPi / 2, 1e-12);
    EXPECT_NEAR(c.AngleAcwPntWorld(at(1.5 * kPi), 3.5), 1.5 * kPi, 1e-12);
    EXPECT_NEAR(c.AngleAcwPntWorld(at(0.1), 7.0), 2 * kPi + 0.1, 1e-12);
    EXPECT_NEAR(c.AngleAcwPntWorld(at(0.1), -7.0), 0.1 - 2 * kPi, 1e-12);
    EXPECT_EQ(c.AngleAcwPntWorld(c.origin + V3(1, -1e-11, 0), 0), 0.0);    // snapped to 0
    EXPECT_EQ(c.AngleAcwPntWorld(c.origin + V3(-1, 1e-11, 0), 3.0), kPi);  // snapped to pi
    // Dragging round several turns keeps growing.
    double ref = 0;
    // Each result is the next reference. Steps of 0.5 stay well below half a turn, so the nearest
    // angle is unambiguous, and 40 of them reach 20 radians, a little over three turns.
    for (int k = 1; k <= 40; ++k) {
        double r = c.AngleAcwPntWorld(at(k * 0.5), ref);
        EXPECT_NEAR(r, k * 0.5, 1e-9) << k;
        ref = r;
    }
}

TEST(CSysTest, RotationsAndMirrors)
{
    CS c = Axis(5);
    V3 p(1, 0, 0);
    c.RotatePntACW(p, kPi / 2);
    ExpectNear(p, V3(0, 1, 0));
    V3 v(1, 0, 3);
    // Only the part in the plane turns; the 3 along K is kept.
    c.RotateVectorACW(v, kPi);
    ExpectNear(v, V3(-1, 0, 3));

    CS s = XY();
    s.origin = V3(2, 0, 1);
    CS r = s;
    // Turns the whole system about c: the origin moves from (2, 0, 1) to (0, 2, 1) together with
    // the axes.
    c.RotateCSysACW(r, kPi / 2);
    ExpectNear(r.origin, V3(0, 2, 1));
    ExpectNear(r.I, V3(0, 1, 0));
    ExpectNear(r.J, V3(-1, 0, 0));
    CS l = s;
    // The legacy form turns the axes alone and leaves the origin where it was, so the two cannot
    // be swapped.
    c.RotateCSysACWlegacy(l, kPi / 2);
    EXPECT_EQ(l.origin, s.origin);
    ExpectNear(l.I, V3(0, 1, 0));

    CS t = s;
    t._RotateCSys(kPi / 2);
    ExpectNear(t.I, V3(0, 1, 0));
    ExpectNear(t.J, V3(-1, 0, 0));
    EXPECT_EQ(t.K, s.K);

    CS out = Axis(0);
    out.origin = V3(9, 9, 9);
    // With all angles zero the result is a full copy of s, origin included. With an angle, as in
    // the next call, out keeps the origin it had.
    s._RotateCSysXYZ(out, V3(0, 0, 0));
    EXPECT_EQ(out, s);
    out.origin = V3(9, 9, 9);
    s._RotateCSysXYZ(out, V3(0, 0, kPi / 2));  // Rz rows in s: I' = J, J' = -I
    EXPECT_EQ(out.origin, V3(9, 9, 9));
    ExpectNear(out.I, V3(0, 1, 0));
    ExpectNear(out.J, V3(-1, 0, 0));
    ExpectNear(out.K, V3(0, 0, -1));
    // Rz*Ry*Rx with all three angles: rows stay orthonormal and match a direct product.
    const double a = 0.3, b = -0.7, g = 1.1;
    s._RotateCSysXYZ(out, V3(a, b, g));
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cg = std::cos(g),
                 sg = std::sin(g);
    // The rows are the turned axes in the coordinates of s, so the sine signs are those of the
    // transposed matrix.
    const double Rx[3][3] = {{1, 0, 0}, {0, ca, sa}, {0, -sa, ca}};
    const double Ry[3][3] = {{cb, 0, -sb}, {0, 1, 0}, {sb, 0, cb}};
    const double Rz[3][3] = {{cg, sg, 0}, {-sg, cg, 0}, {0, 0, 1}};
    // The zero start matters, because the loops add into both arrays. T1 becomes Ry * Rx, and M
    // then becomes Rz * T1.
    double T1[3][3] = {}, M[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) T1[i][j] += Ry[i][k] * Rx[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) M[i][j] += Rz[i][k] * T1[k][j];
    V3 row0;
    // Row 0 of M holds the local components of the new I, and turning them into a world vector
    // makes them comparable with out.I. Row 2 does the same for K.
    s.CalcVectorCsToWorld(row0, M[0][0], M[0][1], M[0][2]);
    ExpectNear(out.I, row0);
    V3 row2;
    s.CalcVectorCsToWorld(row2, M[2][0], M[2][1], M[2][2]);
    ExpectNear(out.K, row2);

    // Mirror plane through a along b - a containing K: here the plane x = 1.
    CS m = XY();
    // The first point is 2 beyond the plane x = 1 and lands 2 before it, at x = -1. The second
    // lies on the plane and stays.
    A3 pts = Pts({{3, 2, 5}, {1, 0, 0}});
    m.MirrorPnts(pts, V3(1, 0, 0), V3(1, 4, 0));
    ExpectNear(pts[0], V3(-1, 2, 5));
    ExpectNear(pts[1], V3(1, 0, 0));
    A3 same = Pts({{3, 2, 5}});
    m.MirrorPnts(same, V3(1, 0, 0), V3(1, 0, 0));  // no plane: unchanged
    EXPECT_EQ(same[0], V3(3, 2, 5));
    CS sys = XY();
    sys.origin = V3(3, 0, 0);
    EXPECT_TRUE(m.MirrorCSys(sys, V3(1, 0, 0), V3(1, 4, 0)));
    ExpectNear(sys.origin, V3(-1, 0, 0));
    ExpectNear(sys.I, V3(-1, 0, 0));
    ExpectNear(sys.J, V3(0, 1, 0));
    EXPECT_TRUE(sys.IsRight());  // handedness flips
}

TEST(CSysTest, Events)
{
    CS c = XY();
    c.origin = V3(0, 0, 2);
    V3 out(9, 9, 9);
    // The return value is the ray parameter: from z = 5 down to the plane z = 2 is 3.
    EXPECT_DOUBLE_EQ(c.IntersectEventCSys(out, BRay<double>(V3(1, 1, 5), V3(0, 0, -1))), 3.0);
    EXPECT_EQ(out, V3(1, 1, 2));
    // A ray along the plane drops its origin perpendicularly onto it.
    c.IntersectEventCSys(out, BRay<double>(V3(4, 5, 7), V3(1, 0, 0)));
    EXPECT_EQ(out, V3(4, 5, 2));
    CS z = c;
    // Without a normal there is no plane to hit or to drop onto. The call returns the lowest
    // double and does not write the output, so callers must check the result first.
    z.K = V3(0, 0, 0);
    out = V3(9, 9, 9);
    EXPECT_EQ(z.IntersectEventCSys(out, BRay<double>(V3(4, 5, 7), V3(1, 0, 0))), -1.7976931348623157e308);
    EXPECT_EQ(out, V3(9, 9, 9));
    CSys<float> f;
    f.AllocPAxisLeft(5);
    Vec3<float> fo;
    // The parameter counts lengths of the direction vector: 5 down at length 2 is 2.5.
    EXPECT_FLOAT_EQ(f.IntersectEventCSys(fo, BRay<float>(Vec3<float>(1, 1, 5), Vec3<float>(0, 0, -2))), 2.5f);
    f.origin = Vec3<float>(0, 0, 2);
    f.IntersectEventCSys(fo, BRay<float>(Vec3<float>(4, 5, 7), Vec3<float>(1, 0, 0)));
    EXPECT_EQ(fo, Vec3<float>(4, 5, 2));  // parallel float ray dropped onto the plane too
    V2 o2;
    // The ray falls 3 in one step, so it reaches z = 2 at (1, 1) + (1, 2) = (2, 3).
    c.IntersectPerspEventCSysCsFast(o2, BRay<double>(V3(1, 1, 5), V3(1, 2, -3)));
    EXPECT_EQ(o2, V2(2, 3));
    // With no principal axis named, the call still finds the same point.
    c.IntersectEventCSysCsFast(o2, BRay<double>(V3(1, 1, 5), V3(1, 2, -3)), PAXIS_NONE);
    EXPECT_EQ(o2, V2(2, 3));
}

TEST(CSysTest, DirectionSnapping)
{
    CS c = XY();
    const double d50 = 50 * kPi / 180;
    V3 out;
    // 50 degrees lies nearer to 45 than to 90. The result is a unit direction and not a point, and
    // the mirrored case below snaps to -45.
    c.AngleSnap(out, V3(std::cos(d50), std::sin(d50), 0), V3(0, 0, 0), kPi / 4);
    ExpectNear(out, V3(std::sqrt(0.5), std::sqrt(0.5), 0));
    c.AngleSnap(out, V3(std::cos(d50), -std::sin(d50), 0), V3(0, 0, 0), kPi / 4);
    ExpectNear(out, V3(std::sqrt(0.5), -std::sqrt(0.5), 0));
    c.AngleSnap(out, V3(-3, 0, 0), V3(0, 0, 0), kPi / 4);
    EXPECT_EQ(out, V3(-1, 0, 0));
    // A step that is not positive, not finite, or too small for the multiple to be an int, leaves the
    // direction (an infinite step gave NaN).
    for (double step : {0.0, -0.5, 1e-300, 1e-10, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
        // The base point is off the origin, so the expected direction appears only if it is
        // subtracted first.
        c.AngleSnap(out, V3(std::cos(d50) + 1, std::sin(d50) + 2, 0), V3(1, 2, 0), step);
        ExpectNear(out, V3(std::cos(d50), std::sin(d50), 0));
    }
    // Out of the drawing plane: the snapped direction lies in it.
    c.AngleSnap(out, V3(1, 1, 5), V3(0, 0, 0), kPi / 2);
    EXPECT_NEAR(out.z, 0, 1e-15);

    const V3 quads[4] = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
    for (int q = 0; q < 4; ++q) {
        // CrossSnap picks the diagonal of the quadrant the point lies in. The factor 3 and the
        // shifted base must not show in the unit result.
        c.CrossSnap(out, quads[q] * 3.0 + V3(1, 1, 1), V3(1, 1, 1));
        ExpectNear(out, quads[q] * std::sqrt(0.5));
        // The diagonal follows the shape's proportions: (3, 4) has length 5, giving 0.6 and 0.8
        // with the quadrant's signs. A last argument of 1 swaps the two.
        c.CrossSnapShape(out, quads[q], V3(0, 0, 0), V3(3, 4, 0), 0);
        ExpectNear(out, V3(quads[q].x * 0.6, quads[q].y * 0.8, 0));
        c.CrossSnapShape(out, quads[q], V3(0, 0, 0), V3(3, 4, 0), 1);
        ExpectNear(out, V3(quads[q].x * 0.8, quads[q].y * 0.6, 0));
    }
}

TEST(CSysTest, OffsetOfAPolyline)
{
    CS c = Axis(PAXIS_Z);  // K = +Z
    A3 line = Pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    A3 a, b;
    // The fourth argument picks the side. 1 moves a by the full width to the left of travel and
    // leaves b on the line; 2 moves each by half; 0 keeps a and moves b to the right.
    c.Offset(a, b, line, 1, 0.5);
    ASSERT_EQ(a.Count(), 3);
    ASSERT_EQ(b.Count(), 3);
    // The middle point is where the shifted edges y = 0.5 and x = 0.5 cross. The open ends move
    // straight out from their edge.
    const V3 a1[3] = {{0, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}};
    for (int j = 0; j < 3; ++j) {
        ExpectNear(a[j], a1[j]);
        EXPECT_EQ(b[j], line[j]);
    }
    c.Offset(a, b, line, 2, 0.5);
    const V3 a2[3] = {{0, 0.25, 0}, {0.75, 0.25, 0}, {0.75, 1, 0}};
    const V3 b2[3] = {{0, -0.25, 0}, {1.25, -0.25, 0}, {1.25, 1, 0}};
    for (int j = 0; j < 3; ++j) {
        ExpectNear(a[j], a2[j]);
        ExpectNear(b[j], b2[j]);
    }
    c.Offset(a, b, line, 0, 0.5);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(a[j], line[j]);
    ExpectNear(b[1], V3(1.5, -0.5, 0));

    // Closed square: every corner is mitred, the ends as well.
    A3 sq = Pts({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    // The last point repeats the first, which makes the chain closed. Its first corner is then
    // (-0.5, -0.5), where an open end would give (0, -0.5).
    c.Offset(a, b, sq, 0, 0.5);
    ASSERT_EQ(b.Count(), 5);
    ExpectNear(b[0], V3(-0.5, -0.5, 0));
    ExpectNear(b[2], V3(2.5, 2.5, 0));
    ExpectNear(b[4], V3(-0.5, -0.5, 0));

    // One point (or none) has no side: empty outputs.
    c.Offset(a, b, Pts({{1, 1, 1}}), 1, 0.5);
    // Both arrays held five points from the call before, so they are emptied and not just left
    // alone.
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(b.Count(), 0);
}

// A near reversal mitres its corner far out; a limit caps the factor, so the edges stay within
// that many widths of the chain, and leaves a gentle corner as it is.
TEST(CSysTest, OffsetWithAMitreLimit)
{
    CS c = Axis(PAXIS_Z);
    const double turn = 179.0 * VEC_PI / 180.0;
    A3 hairpin = Pts({{0, 0, 0}, {4, 0, 0}, {4 + 4 * std::cos(turn), 4 * std::sin(turn), 0}});
    A3 a, b;
    // A turn of 179 degrees gives a mitre factor of 1 / cos(89.5 degrees), about 115. Times the
    // half width of 0.5 that is some 57.
    c.Offset(a, b, hairpin, 2, 1.0);
    EXPECT_GT((a[1] - hairpin[1]).Length(), 50.0);
    // The limit of 2 caps the factor, so the corner stays 2 * 0.5 = 1 from the chain on both
    // sides.
    c.Offset(a, b, hairpin, 2, 1.0, 2.0);
    EXPECT_NEAR((a[1] - hairpin[1]).Length(), 1.0, 1e-12);
    EXPECT_NEAR((b[1] - hairpin[1]).Length(), 1.0, 1e-12);

    A3 square = Pts({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    A3 free, capped;
    c.Offset(a, free, square, 0, 0.5);
    // A right angle needs a factor of about 1.41, under the limit of 2, so the outputs must match
    // exactly.
    c.Offset(a, capped, square, 0, 0.5, 2.0);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(capped[j], free[j]) << j;
}

TEST(CSysTest, ArrayBoxAndSystemTransforms)
{
    CS c;
    c.AllocI(V3(1, 2, 3), V3(0, 1, 0), V3(0, 0, 1));  // I = +Y, J = +X, K = +Z
    A3 pts = Pts({{1, 2, 3}, {2, 4, 3}, {0, 2, 5}});
    A3 local;
    c.CalcPntsWorldToCs(local, pts);
    ASSERT_EQ(local.Count(), 3);
    V3 l1;
    c.CalcPntWorldToCs(l1, pts[1]);
    EXPECT_EQ(local[1], l1);
    A3 back = local;
    c.CalcPntsCsToWorld(back);
    for (int k = 0; k < 3; ++k) ExpectNear(back[k], pts[k]);
    A3 inplace = pts;
    c.CalcPntsWorldToCs(inplace);
    EXPECT_EQ(inplace[2], local[2]);
    A3 part = local;
    // The interval includes both ends, so {1, 1} converts the middle point alone.
    c.CalcPntsCsToWorld(part, Interval1D{1, 1});
    EXPECT_EQ(part[0], local[0]);
    ExpectNear(part[1], pts[1]);
    EXPECT_EQ(part[2], local[2]);
    A3 flat;
    // The flat version sets z to 0, where the full transform gives 2 for the last point.
    c.CalculatePntsWorldToCs_XY(flat, pts);
    EXPECT_EQ(flat[2].z, 0);
    EXPECT_EQ(flat[2].x, local[2].x);
    VectorArray<V2, double> l2;
    c.CalcPntsWorldToCs(l2, pts);
    EXPECT_EQ(l2[1], V2(l1.x, l1.y));
    DynamicArray<int> idx;
    // The same index twice yields two output points; duplicates are not merged.
    idx.Add(1, 2);
    idx.Add(1, 2);
    c.CalcPntsWorldToCs(l2, pts, idx);
    ASSERT_EQ(l2.Count(), 2);
    EXPECT_EQ(l2[0], V2(l1.x, l1.y));

    CS s = XY();
    s.origin = V3(5, 6, 7);
    CS ls, ws;
    c.CalcCSysWorldToCs(ls, s);
    c.CalcCSysCsToWorld(ws, ls);
    ExpectNear(ws.origin, s.origin);
    ExpectNear(ws.I, s.I);
    ExpectNear(ws.K, s.K);
    // The overload with one argument overwrites its input and has to give exactly the result of
    // the other form.
    c.CalcCSysCsToWorld(ls);
    EXPECT_EQ(ls, ws);

    StaticArray<V3, 8> corners;
    // The bits of k choose the corner: k = 5 is (1, 0, 1). Adding the system's origin makes the
    // local box the unit cube.
    for (int k = 0; k < 8; ++k) corners[k] = V3(k & 1, (k >> 1) & 1, (k >> 2) & 1) + V3(1, 2, 3);
    BBox<double, false> box;
    c.CalcBoxWorldToCs(box, corners);
    EXPECT_TRUE(box.set);
    EXPECT_EQ(box.min, V3(0, 0, 0));
    EXPECT_EQ(box.max, V3(1, 1, 1));
    // The box was valid before this call, so no points must reset it to an invalid one.
    c.CalcBoxWorldToCs(box, A3());
    EXPECT_FALSE(box.IsValid());
    c.CalcBoxWorldToCs(box, pts);
    EXPECT_EQ(box.max, V3(2, 1, 2));
    BBox<double, false> lb;
    lb.Set2Pnt(V3(0, 0, 0), V3(1, 2, 3));
    A3 outline;
    c.OutlineBOXtop(outline, lb);
    // Four corners and the first one again, so the outline closes. Point 2 of the top is the box's
    // max corner, and point 0 of the bottom is its min.
    ASSERT_EQ(outline.Count(), 5);
    V3 w;
    c.CalcPntCsToWorld(w, 1, 2, 3);
    EXPECT_EQ(outline[2], w);
    EXPECT_EQ(outline[4], outline[0]);
    c.OutlineBOXbottom(outline, lb);
    c.CalcPntCsToWorld(w, 0, 0, 0);
    EXPECT_EQ(outline[0], w);
    StaticArray<V3, 8> lc;
    for (int k = 0; k < 8; ++k) lc[k] = V3(k & 1, (k >> 1) & 1, (k >> 2) & 1);
    c.CalcBoxCsToWorld(box, lc);
    EXPECT_EQ(box.min, V3(1, 2, 3));
    EXPECT_EQ(box.max, V3(2, 3, 4));
}

TEST(CSysTest, StreamRoundTripIsBitExactAnd96Bytes)
{
    CS c;
    c.AllocI(V3(0.1, -2.5e-300, 1e300), V3(0.3, 0.7, -0.2), V3(1e-9, 0.25, 1));
    // -0.0 equals 0.0 under ==, so only the byte comparison below can see that the sign survives.
    c.origin.y = -0.0;
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(c.Export(w));
    // Four vectors of three 8-byte doubles, with nothing stored around them.
    EXPECT_EQ(block.ContentSize(), 96u);
    CS d;
    MemBlockReader r(block);
    ASSERT_TRUE(d.Import(r));
    EXPECT_EQ(std::memcmp(&c, &d, sizeof(CS)), 0);
    EXPECT_EQ(c, d);
    // Clone hands over ownership of a heap object, which the unique_ptr frees.
    std::unique_ptr<CS> clone(c.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(*clone, c);

    // A block that ends after two vectors: false, K and the origin unchanged.
    MemBlock shortBlock;
    MemBlockWriter sw(shortBlock);
    c.I.Export(sw);
    c.J.Export(sw);
    CS e = XY();
    e.origin = V3(4, 4, 4);
    MemBlockReader sr(shortBlock);
    EXPECT_FALSE(e.Import(sr));
    EXPECT_EQ(e.I, c.I);
    EXPECT_EQ(e.J, c.J);
    EXPECT_EQ(e.K, V3(0, 0, -1));
    EXPECT_EQ(e.origin, V3(4, 4, 4));

    CS n = c;
    n.origin.x = std::nan("");
    // A NaN coordinate makes a system unequal even to itself, so == compares numbers, not bytes.
    EXPECT_FALSE(n == n);
}

TEST(CSysTest, FloatInstance)
{
    CSys<float> c;
    EXPECT_TRUE(c.AllocPol(Vec3<float>(1, 1, 1), Vec3<float>(3, 1, 1), Vec3<float>(1, 4, 1)));
    EXPECT_EQ(c.K, Vec3<float>(0, 0, 1));
    Vec3<float> l, w;
    c.CalcPntWorldToCs(l, Vec3<float>(2, 3, 4));
    // The offset from the origin is (1, 2, 3), and y changes sign because J is -Y. Such small
    // integers are exact in float.
    EXPECT_EQ(l, Vec3<float>(1, -2, 3));
    c.CalcPntCsToWorld(w, l);
    EXPECT_EQ(w, Vec3<float>(2, 3, 4));
    // A vector has no position, so the origin (1, 1, 1) must not be subtracted here.
    c.CalcVectorWorldToCs(l, Vec3<float>(0, 1, 0));
    EXPECT_EQ(l, Vec3<float>(0, -1, 0));
    EXPECT_FALSE(c.AllocPol(Vec3<float>(1, 1, 1), Vec3<float>(2, 1, 1), Vec3<float>(3, 1, 1)));
    // Collinear corners give the same ground plane fallback as in double, with J along +Z.
    EXPECT_EQ(c.J, Vec3<float>(0, 0, 1));
}
